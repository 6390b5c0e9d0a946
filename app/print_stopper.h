#pragma once

#include <QObject>

#include <csignal>
#include <iterator>
#include <memory>

class QSocketNotifier;

namespace quorvane {

class BackgroundPrint;

// Stops a running print before the process goes, whichever way it goes. On
// SIGTERM, SIGINT, SIGHUP or SIGQUIT, the same cancel as Quit's, then the
// event loop ends with 128 + the signal's number, as any end other than Quit
// does (the winners log stays): the handler only writes to a pipe that the
// event loop reads. A signal that the caller ignores (SIGHUP under nohup)
// stays ignored. On exit() from within Qt (its X11 plugin's answer to a lost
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
    // SIGQUIT too, whose default core dump would leave a print's partial file.
    static constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    struct sigaction m_old[std::size(kEndingSignals)] = {};

    BackgroundPrint& m_printing;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace quorvane
