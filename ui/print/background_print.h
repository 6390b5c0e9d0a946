#pragma once

#include "print/print_monitor.h"
#include "ui/print/print_progress_window.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class QWidget;

namespace quorvane {

class PrintDevices;
class TextFilePrint;

// The Print command with the printing itself on a thread of its own, so the
// window keeps painting and answering through a long file. The dialogs come
// first, on the GUI thread; from the confirmed printer dialog on, the lines
// are printed on the thread, and nothing else touches the printer until the
// print has ended. One print at a time.
class BackgroundPrint final : public QObject {
    Q_OBJECT

public:
    // The window is the one the progress window is modal to. The devices
    // must outlive this object.
    BackgroundPrint(QWidget& window, PrintDevices& devices);
    // Stops a print still running and waits for it, as CancelAndWait, but
    // tells no one.
    ~BackgroundPrint() override;
    BackgroundPrint(const BackgroundPrint&) = delete;
    BackgroundPrint& operator=(const BackgroundPrint&) = delete;

    // The Print button: the Open dialog, the printer dialog, then the print
    // starts and this returns. Does nothing while a print runs.
    void PrintCommand();

    bool Busy() const { return m_print != nullptr; }

    // Stops a running print and returns once its thread has ended and its
    // document is abandoned: nothing reaches a queue and no PDF is left.
    void CancelAndWait();

    // How long a print runs before its progress window shows.
    void SetProgressDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // The progress window while it is shown, else nullptr.
    PrintProgressWindow* ProgressWindow() const { return m_progress; }

signals:
    // A print has begun (true) or ended (false).
    void busyChanged(bool busy);
    // A print has ended: printed whole, or not (cancelled or failed).
    void finished(bool printed);

private:
    void ShowProgress();
    void Finish();

    QWidget& m_window;
    PrintDevices& m_devices;
    std::chrono::milliseconds m_delay{500};

    std::unique_ptr<TextFilePrint> m_print;
    std::unique_ptr<PrintMonitor> m_monitor;
    QString m_destination;
    unsigned m_serial = 0; // which print a delayed progress window is for
    std::atomic<bool> m_printed{false};
    std::thread m_thread;
    QPointer<PrintProgressWindow> m_progress;
};

} // namespace quorvane
