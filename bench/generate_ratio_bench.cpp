// The Generate command against the least it must do, measured side by side in
// one process: blocks of commands alternate with blocks of bare appends (an
// entry of the game's, the worked example of its line, opened with the same
// flags as the winners log and into the same file), so a busy machine slows
// both alike. `ratio` is the median over the pairs of blocks of command time
// over append time: 1.00 is the bare append. command_us and append_us are the
// means of one of each.
//
// The log takes turns with other copies of the program through an advisory
// lock on the file for each entry, which the bare append leaves out; a third
// block of appends that take the lock as the log does gives `ratio_locked`,
// the command over the least a locked append costs.
//
// Memory runs the command on a board in memory; Labels on the main window's
// own number boxes and banner through LabelBoard, as a Generate button does,
// with the window shown (offscreen) and repainted between pairs.
//
// ClickToPaint is what a user waits for: a click on Generate Lotto 649 and the
// window painted with the new numbers, against a bare window of the same size
// whose one button appends the same entry (open, lock, write, close) and sets
// six labels and a banner, then paints. `ratio` is the median over pairs of
// blocks of the main window's time over the bare one's.
#include "core/generate_command.h"
#include "log/winners_log.h"
#include "platform/system_clock.h"
#include "tests/fakes/memory_board.h"
#include "ui/about/single_about_window.h"
#include "ui/common/message_box.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/label_board.h"
#include "ui/main/quit_sequence.h"
#include "ui/print/print_devices.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::testing::MemoryBoard;

namespace {

// Commands (or appends) per block: long enough for the clock, short enough
// that both blocks of a pair meet the same load.
constexpr int kBlock = 64;
// The log is removed every so many pairs, between them, so it stays small.
constexpr int kRemoveEveryPairs = 128;

class MemoryBanner final : public Banner {
public:
    void SetBannerText(std::string_view text) override { m_text = text; }
    std::string m_text;
};

// The main window, shown offscreen, with real services around it.
struct Window {
    QTemporaryDir Folder;
    SystemClock Clock;
    XoshiroRandomSource Random{Clock};
    WinnersLog Log{Folder.path().toStdString(), {}};
    QtMessageBox Messages;
    ImmediateProcessEnd End;
    SingleAboutWindow About;
    ViewerHelpEngine Help{{}, Messages};
    QtPrintDevices Print;
    Form1 Form{Form1Services{Random, Log, Messages, End, About, Help, Print}};

    Window() {
        Form.show();
        while (!Form.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QList<QLabel*> Boxes(const GameSpec& game) {
        QList<QLabel*> boxes;
        for (int i = 0; i < game.BoxCount; ++i)
            boxes << Form.findChild<QLabel*>(Form1::BoxName(game.Board, i));
        return boxes;
    }
    QLabel* Label3() { return Form.findChild<QLabel*>(QStringLiteral("Label3")); }
};

// The bare append: what AppendWinnersLine does with the file, nothing more.
bool BareAppend(const std::string& file, const std::string& entry) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    return ::close(fd) == 0 && written;
}

// The bare append with the log's lock around its write.
bool LockedAppend(const std::string& file, const std::string& entry) {
    const int fd = ::open(
        file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool written =
        ::write(fd, entry.data(), entry.size()) == static_cast<ssize_t>(entry.size());
    return ::close(fd) == 0 && locked && written;
}

template <typename Body> double BlockSeconds(Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i)
        body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Alternates blocks of `command` with blocks of bare appends of `entry` to
// `file`, which the command appends to as well; `between` runs after each
// pair, untimed.
template <typename Command, typename Between>
void RunPairs(benchmark::State& state, const std::string& file, const std::string& entry,
              Command command, Between between) {
    std::vector<double> ratios;
    std::vector<double> lockedRatios;
    double commandSeconds = 0;
    double appendSeconds = 0;
    bool failed = false;
    for (auto _ : state) {
        // Which block goes first alternates, so neither always meets the
        // caches the other left behind.
        const bool commandsFirst = ratios.size() % 2 == 0;
        const auto appends = [&] {
            return BlockSeconds([&] { failed |= !BareAppend(file, entry); });
        };
        double appendTime = commandsFirst ? 0 : appends();
        const double commandTime = BlockSeconds(command);
        if (commandsFirst)
            appendTime = appends();
        const double lockedTime = BlockSeconds([&] { failed |= !LockedAppend(file, entry); });
        commandSeconds += commandTime;
        appendSeconds += appendTime;
        ratios.push_back(commandTime / appendTime);
        lockedRatios.push_back(commandTime / lockedTime);

        state.PauseTiming();
        between();
        if (ratios.size() % kRemoveEveryPairs == 0)
            ::unlink(file.c_str());
        state.ResumeTiming();
    }
    if (failed) {
        state.SkipWithError("cannot append");
        return;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const double pairs = static_cast<double>(ratios.size());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    std::nth_element(lockedRatios.begin(), lockedRatios.begin() + lockedRatios.size() / 2,
                     lockedRatios.end());
    state.counters["ratio_locked"] = lockedRatios[lockedRatios.size() / 2];
    state.counters["command_us"] = commandSeconds / pairs / kBlock * 1e6;
    state.counters["append_us"] = appendSeconds / pairs / kBlock * 1e6;
}

// What the game's line most often looks like: the worked examples, 60 and 62 bytes.
std::string TypicalEntry(const GameSpec& game) {
    MemoryBoard board(game.BoxCount);
    const char* const lotto649[] = {"3", "12", "19", "27", "38", "45"};
    const char* const super7[] = {"2", "9", "15", "21", "33", "40", "47"};
    for (int i = 0; i < game.BoxCount; ++i)
        board.SetBoxText(i, game.BoxCount == 6 ? lotto649[i] : super7[i]);
    return WinnersEntry(game, board);
}

void BM_GenerateRatioMemory(benchmark::State& state, const GameSpec& game) {
    QTemporaryDir folder;
    SystemClock clock;
    XoshiroRandomSource random(clock);
    MemoryBoard board(game.BoxCount);
    MemoryBanner banner;
    WinnersLog log(folder.path().toStdString(), {});
    RunPairs(
        state, log.Path().native(), TypicalEntry(game),
        [&] { GenerateCommand(game, board, banner, log, random); }, [] {});
    benchmark::DoNotOptimize(banner.m_text);
}

void BM_GenerateRatioLabels(benchmark::State& state, const GameSpec& game) {
    Window window;
    LabelBoard board(window.Boxes(game));
    LabelBanner banner(window.Label3());
    RunPairs(
        state, window.Log.Path().native(), TypicalEntry(game),
        [&] { GenerateCommand(game, board, banner, window.Log, window.Random); },
        // The window repaints after each click; between blocks is as near as
        // a block of clicks gets to that.
        [] { QCoreApplication::processEvents(); });
}

// The bare window of ClickToPaint: a banner, six boxes in the numbers' font
// and a button that appends the entry and sets them.
struct BareWindow {
    QWidget Form;
    QLabel* Banner = new QLabel(&Form);
    QList<QLabel*> Boxes;
    QPushButton* Button = new QPushButton(QStringLiteral("Generate"), &Form);
    int Clicks = 0;
    bool Failed = false;

    BareWindow(const std::string& file, const std::string& entry, const QFont& boxFont) {
        Form.resize(448, 384);
        Banner->setGeometry(8, 8, 433, 25);
        for (int i = 0; i < 6; ++i) {
            auto* box = new QLabel(&Form);
            box->setGeometry(40 + 64 * i, 72, 49, 33);
            box->setFont(boxFont);
            box->setFrameStyle(QFrame::Box | QFrame::Plain);
            box->setAlignment(Qt::AlignCenter);
            Boxes << box;
        }
        Button->setGeometry(140, 120, 169, 33);
        QObject::connect(Button, &QPushButton::clicked, [this, file, entry] {
            Failed |= !LockedAppend(file, entry);
            ++Clicks;
            for (int i = 0; i < Boxes.size(); ++i)
                Boxes[i]->setText(QString::number(1 + (Clicks + 7 * i) % 49));
            Banner->setText(Clicks % 2 == 0 ? QStringLiteral("Even") : QStringLiteral("Odd"));
        });
        Form.show();
        while (!Form.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

void BM_ClickToPaint(benchmark::State& state) {
    Window window;
    auto* generate = window.Form.findChild<QPushButton*>(QStringLiteral("CmdLotto649"));
    const std::string file = window.Log.Path().native();
    BareWindow bare(file + ".bare", TypicalEntry(kLotto649), window.Boxes(kLotto649)[0]->font());
    // A click, then the event loop's turn that paints what it changed.
    const auto clickAndPaint = [](QPushButton* button) {
        return [button] {
            button->click();
            QCoreApplication::processEvents();
        };
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool formFirst = ratios.size() % 2 == 0;
        double bareTime = formFirst ? 0 : BlockSeconds(clickAndPaint(bare.Button));
        const double formTime = BlockSeconds(clickAndPaint(generate));
        if (formFirst)
            bareTime = BlockSeconds(clickAndPaint(bare.Button));
        ratios.push_back(formTime / bareTime);
        if (ratios.size() % kRemoveEveryPairs == 0) {
            state.PauseTiming();
            ::unlink(file.c_str());
            ::unlink((file + ".bare").c_str());
            state.ResumeTiming();
        }
    }
    if (bare.Failed) {
        state.SkipWithError("cannot append");
        return;
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

} // namespace

BENCHMARK_CAPTURE(BM_GenerateRatioMemory, Lotto649, kLotto649)
    ->Name("BM_GenerateRatio/Lotto649/Memory");
BENCHMARK_CAPTURE(BM_GenerateRatioMemory, Super7, kSuper7)->Name("BM_GenerateRatio/Super7/Memory");
BENCHMARK_CAPTURE(BM_GenerateRatioLabels, Lotto649, kLotto649)
    ->Name("BM_GenerateRatio/Lotto649/Labels");
BENCHMARK_CAPTURE(BM_GenerateRatioLabels, Super7, kSuper7)->Name("BM_GenerateRatio/Super7/Labels");
BENCHMARK(BM_ClickToPaint);
