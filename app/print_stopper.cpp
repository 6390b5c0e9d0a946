#include "app/print_stopper.h"

#include "ui/print/background_print.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane {

namespace {

std::atomic<int> g_signalPipe{-1};
std::atomic<BackgroundPrint*> g_printing{nullptr};

void OnSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe.load(), &byte, 1);
    errno = saved;
}

// Runs at exit() before every static object made after it was registered:
// registered as a print starts, so after those that printing needs.
void StopPrintAtExit() {
    BackgroundPrint* printing = g_printing.load();
    if (printing && QThread::currentThread() == QCoreApplication::instance()->thread())
        printing->CancelAndWait();
}

} // namespace

PrintStopper::PrintStopper(BackgroundPrint& printing) : m_printing(printing) {
    g_printing = &printing;
    connect(&printing, &BackgroundPrint::busyChanged, this, [](bool busy) {
        static std::once_flag registered;
        if (busy)
            std::call_once(registered, [] { std::atexit(StopPrintAtExit); });
    });
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals then end the process as they would anyway
    g_signalPipe = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PrintStopper::Stop);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        ::sigaction(kEndingSignals[i], nullptr, &m_old[i]);
        // One that the caller ignores, as nohup ignores SIGHUP, stays ignored.
        if (m_old[i].sa_handler != SIG_IGN)
            ::sigaction(kEndingSignals[i], &action, nullptr);
    }
}

PrintStopper::~PrintStopper() {
    g_printing = nullptr;
    if (m_pipe[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        ::sigaction(kEndingSignals[i], &m_old[i], nullptr);
    g_signalPipe = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void PrintStopper::Stop() {
    unsigned char number = 0;
    if (::read(m_pipe[0], &number, 1) != 1)
        return;
    m_printing.CancelAndWait();
    QCoreApplication::exit(128 + number);
}

} // namespace quorvane
