// A signal that ends the program during a print: the print is cancelled as
// Quit cancels it and nothing of it is left, in a child process that the
// signal ends as it would end the program.
#include "app/program.h"
#include "tests/fakes/pdf_print_devices.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/support/open_files.h"
#include "tests/support/temp_folder.h"
#include "ui/print/background_print.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quorvane;
using namespace quorvane::testing;
namespace fs = std::filesystem;

namespace {

bool HasHiddenFile(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with('.'))
            return true;
    return false;
}

// A winners log of `lines` Lotto 649 entries in `folder`, long enough to print a while.
fs::path LongFile(const fs::path& folder, int lines) {
    const fs::path text = folder / "long.txt";
    std::ofstream out(text, std::ios::binary);
    for (int i = 0; i < lines; ++i)
        out << "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45   line " << i << "\r\n";
    return text;
}

// The Print command of `text` into `pdf` on its thread, with the program's stopper.
struct StoppablePrint {
    StoppablePrint(const fs::path& text, const fs::path& pdf)
        : devices(QString::fromStdString(pdf.string())) {
        devices.Open.Name = text.string();
    }
    QWidget window;
    PdfPrintDevices devices;
    RecordingMessageBox messages;
    BackgroundPrint printing{window, devices, messages};
    const PrintStopper stopper{printing};
};

TEST(PrintStopper, AnEndingSignalDuringAPrintCancelsItAndLeavesNothing) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        // The child runs this test afresh: a folder that it finds again, in
        // the temporary home that it takes from its parent.
        const fs::path folder =
            MadeFolder(fs::path(std::getenv("HOME")) / ("signal-" + std::to_string(number)));
        const fs::path text = LongFile(folder, 400000);
        const fs::path pdf = folder / "long.pdf";
        EXPECT_EXIT(
            {
                // As a desktop starts the program; a run under nohup ignores SIGHUP.
                std::signal(number, SIG_DFL);
                StoppablePrint print(text, pdf);
                BackgroundPrint& printing = print.printing;
                printing.PrintCommand();
                // Once the print is painting its nameless file in the folder.
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    if (HasNamelessFileIn(folder)) {
                        poll.stop();
                        ::kill(::getpid(), number);
                    }
                });
                poll.start(10);
                const int status = QApplication::exec();
                std::_Exit(printing.Busy() ? 1 : status);
            },
            ::testing::ExitedWithCode(128 + number), "");
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path());
        EXPECT_EQ(left, std::vector<fs::path>{text}) << "no PDF and no partial file";
        fs::remove_all(folder);
    }
}

TEST(PrintStopper, ASignalTheCallerIgnoresStaysIgnoredAndThePrintGoesOn) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const fs::path folder = MadeFolder(fs::path(std::getenv("HOME")) / "nohup");
    const fs::path text = LongFile(folder, 10000);
    const fs::path pdf = folder / "long.pdf";
    EXPECT_EXIT(
        {
            // As nohup starts a program.
            std::signal(SIGHUP, SIG_IGN);
            StoppablePrint print(text, pdf);
            BackgroundPrint& printing = print.printing;
            QObject::connect(&printing, &BackgroundPrint::busyChanged, [&](bool busy) {
                if (busy)
                    ::kill(::getpid(), SIGHUP); // as the terminal that started it closes
                else
                    QApplication::exit(fs::exists(pdf) && !HasHiddenFile(folder) ? 0 : 2);
            });
            printing.PrintCommand();
            std::_Exit(QApplication::exec());
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove_all(folder);
}

} // namespace
