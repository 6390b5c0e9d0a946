#pragma once

#include "print/print_monitor.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <memory>
#include <thread>

class QProgressBar;
class QTimer;
class QWidget;

namespace quorvane {

class MessageBox;
class PrintDevices;
class TextFilePrint;

// The Print command with the printing itself on a thread of its own, so the
// window keeps painting and answering through a long file. The dialogs come
// first, on the GUI thread; from the confirmed printer dialog on, the lines
// are printed on the thread, and nothing else touches the printer until the
// print has ended. One print at a time.
//
// A print that looks like lasting more than half a second shows Qt's
// progress dialog: the file, where it goes, the pages and lines done and the
// share of the file, with Cancel, which Escape and the title bar's close box
// also press. It is not modal: it stays above the window it is given, which
// meanwhile takes clicks and keys as ever, and sits below that window (or
// above it) rather than over its controls; it is minimised and restored with
// that window.
//
// A print that fails once under way (a full disk, a folder gone, a server
// that refuses it) is told in a message box when it ends, beside the window
// and clear of it; a cancelled one is not.
class BackgroundPrint final : public QObject {
    Q_OBJECT

public:
    // The window is the one the progress dialog stays above. The devices
    // and the message box must outlive this object.
    BackgroundPrint(QWidget& window, PrintDevices& devices, MessageBox& messages);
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

signals:
    // A print has begun (true) or ended (false).
    void busyChanged(bool busy);

private:
    void MakeProgress();
    // Reads the monitor afresh into the progress dialog.
    void Refresh();
    void Finish();
    void TellFailure(const QString& file, const QString& reason);
    // A cancelled print that the printer had whole already.
    void TellTooLate(QProgressDialog* progress);

    QWidget& m_window;
    PrintDevices& m_devices;
    MessageBox& m_messages;

    std::unique_ptr<TextFilePrint> m_print;
    std::unique_ptr<PrintMonitor> m_monitor;
    std::thread m_thread;
    QString m_heading; // the file and where it goes
    QPointer<QProgressDialog> m_progress;
    QProgressBar* m_bar = nullptr; // the progress dialog's
    QTimer* m_refresh;
};

} // namespace quorvane
