// Showing the main window against a bare window of the same client size and
// menu bar: what Form1's controls, fonts and wiring add to the start.
#include "about_window.h"
#include "form1.h"
#include "help_engine.h"
#include "quit_sequence.h"
#include "random_source.h"
#include "system_clock.h"
#include "twips.h"
#include "winners_log.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace quorvane;

namespace {

long long HeapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

// Shows the window, waits until it is exposed and painted, then closes it;
// gives the heap the shown window holds.
long long ShowAndClose(QMainWindow& window, long long heapBefore) {
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const long long held = HeapInUse() - heapBefore;
    window.close();
    return held;
}

struct Services {
    QTemporaryDir Folder;
    SystemClock Clock;
    XoshiroRandomSource Random{Clock};
    WinnersLog Log{Folder.path().toStdString(), Folder.path().toStdString()};
    QtStopMessageBox MessageBox;
    ImmediateProcessEnd End;
    AboutWindow About;
    ModalHelpMessageBox HelpMessages;
    ViewerHelpEngine Help{{}, HelpMessages};
};

class BareWindow final : public QMainWindow {
public:
    BareWindow() {
        auto* client = new QWidget(this);
        client->setFixedSize(TwipsRect(0, 0, 6720, 5760).size());
        setCentralWidget(client);
        menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
        menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&Contents"));
        menuBar()->addAction(QStringLiteral("&About"));
    }
};

template <typename MakeWindow> void ShowWindow(benchmark::State& state, MakeWindow make) {
    { // fonts, style and platform caches are the same for both; warm them first
        auto window = make();
        ShowAndClose(*window, HeapInUse());
    }
    double heldTotal = 0;
    for (auto _ : state) {
        const long long before = HeapInUse();
        auto window = make();
        heldTotal += static_cast<double>(ShowAndClose(*window, before));
    }
    state.counters["heap_bytes"] =
        benchmark::Counter(heldTotal, benchmark::Counter::kAvgIterations);
}

void BM_ShowMainWindow(benchmark::State& state) {
    Services services;
    ShowWindow(state, [&] {
        return std::make_unique<Form1>(Form1Services{services.Random, services.Log,
                                                     services.MessageBox, services.End,
                                                     services.About, services.Help});
    });
}

void BM_ShowBareWindow(benchmark::State& state) {
    ShowWindow(state, [] { return std::make_unique<BareWindow>(); });
}

} // namespace

BENCHMARK(BM_ShowBareWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMainWindow)->Unit(benchmark::kMicrosecond);
