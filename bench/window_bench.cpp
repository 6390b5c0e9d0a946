// Showing the main window against a bare window of the same client size and
// menu bar: what Form1's controls, fonts and wiring add to the start. A third
// window, the bare one with Form1's two group boxes and nothing else, shows
// how much of that is the style painting their frames.
//
// heap_bytes is the heap the shown window holds. On the offscreen platform it
// includes the backing store's image, about 0.7 MB and the same for all three
// windows; under X that image lives in shared memory, off the heap.
#include "core/random_source.h"
#include "log/winners_log.h"
#include "platform/system_clock.h"
#include "ui/about/single_about_window.h"
#include "ui/common/message_box.h"
#include "ui/common/twips.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/quit_sequence.h"
#include "ui/print/print_devices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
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
    QtMessageBox Messages;
    ImmediateProcessEnd End;
    SingleAboutWindow About;
    ViewerHelpEngine Help{{}, Messages};
    QtPrintDevices Print;
};

class BareWindow final : public QMainWindow {
public:
    enum GroupBoxes { NoGroupBoxes, GameGroupBoxes };

    explicit BareWindow(GroupBoxes boxes) {
        auto* client = new QWidget(this);
        client->setFixedSize(TwipsRect(0, 0, 6720, 5760).size());
        setCentralWidget(client);
        if (boxes == GameGroupBoxes) {
            (new QGroupBox(QStringLiteral("Lotto 649"), client))
                ->setGeometry(TwipsRect(120, 600, 6495, 1935));
            (new QGroupBox(QStringLiteral("Super 7"), client))
                ->setGeometry(TwipsRect(120, 2880, 6495, 1935));
        }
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
        return std::make_unique<Form1>(
            Form1Services{services.Random, services.Log, services.Messages, services.End,
                          services.About, services.Help, services.Print});
    });
}

// On a dark desktop the designed colours are shaded, each shade tried as drawn.
void BM_ShowMainWindowOnDarkPalette(benchmark::State& state) {
    const QPalette light = QApplication::palette();
    QPalette dark(QColor(0x32, 0x32, 0x32), QColor(0x32, 0x32, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    QApplication::setPalette(dark);
    BM_ShowMainWindow(state);
    QApplication::setPalette(light);
}

void BM_ShowBareWindow(benchmark::State& state) {
    ShowWindow(state, [] { return std::make_unique<BareWindow>(BareWindow::NoGroupBoxes); });
}

void BM_ShowBareWindowWithGroupBoxes(benchmark::State& state) {
    ShowWindow(state, [] { return std::make_unique<BareWindow>(BareWindow::GameGroupBoxes); });
}

} // namespace

BENCHMARK(BM_ShowBareWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowBareWindowWithGroupBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMainWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowMainWindowOnDarkPalette)->Unit(benchmark::kMicrosecond);
