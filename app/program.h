#pragma once

#include "core/random_source.h"
#include "log/winners_log.h"
#include "platform/system_clock.h"
#include "ui/about/single_about_window.h"
#include "ui/common/message_box.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/quit_sequence.h"
#include "ui/print/print_devices.h"

#include <QObject>
#include <QString>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <memory>

class QSocketNotifier;

namespace quorvane {

class BackgroundPrint;

// Stops a running print before the process goes, whichever way it goes. On
// SIGTERM, SIGINT or SIGHUP, the same cancel as Quit's, then the event loop
// ends with 128 + the signal's number, as any end other than Quit does (the
// winners log stays): the handler only writes to a pipe that the event loop
// reads. On exit() from within Qt (its X11 plugin's answer to a lost
// display), before the static objects that the print thread uses are gone.
// One at a time.
class PrintStopper final : public QObject {
public:
    explicit PrintStopper(BackgroundPrint& printing);
    ~PrintStopper() override;
    PrintStopper(const PrintStopper&) = delete;
    PrintStopper& operator=(const PrintStopper&) = delete;

private:
    void Stop();

    // The signals that end the program, and what they did before.
    static constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction m_old[std::size(kEndingSignals)] = {};

    BackgroundPrint& m_printing;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// The program's services wired to its main window, apart from main() so that
// a test can build the program as it ships. main() gives it the program's own
// folders; a test, folders of its own.
class Program {
public:
    // The winners log is kept in programFolder, or in userFolder where that
    // cannot be written. The help is looked for in `language` first.
    Program(const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
            const QString& language);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Form1& Window() { return m_form; }
    const WinnersLog& Log() const { return m_log; }

private:
    SystemClock m_clock;
    XoshiroRandomSource m_random{m_clock};
    WinnersLog m_log;
    QtMessageBox m_messages;
    ImmediateProcessEnd m_end;
    SingleAboutWindow m_about;
    ViewerHelpEngine m_help;
    // The Open dialog starts in the winners log's folder, wherever the log went.
    QtPrintDevices m_print{[this] { return m_log.Path().parent_path(); }};
    Form1 m_form;
    PrintStopper m_stopper{m_form.Printing()};
};

} // namespace quorvane
