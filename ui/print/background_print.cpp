#include "ui/print/background_print.h"

#include "print/print_text_file.h"
#include "ui/print/print_devices.h"
#include "ui/print/print_progress_window.h"

#include <QFile>
#include <QTimer>
#include <QWidget>

namespace quorvane {

BackgroundPrint::BackgroundPrint(QWidget& window, PrintDevices& devices)
    : QObject(&window), m_window(window), m_devices(devices) {}

BackgroundPrint::~BackgroundPrint() {
    // Quietly: the window that would hear of it is going.
    if (!Busy())
        return;
    m_monitor->Cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundPrint::PrintCommand() {
    if (Busy())
        return;
    Printer& printer = m_devices.PrinterObject();
    std::unique_ptr<TextFilePrint> print = OpenChosenFile(m_devices.Getfile(), printer);
    if (!print || !print->ShowPrinterDialog(m_devices.CdlPrint()))
        return;

    m_print = std::move(print);
    m_monitor = std::make_unique<PrintMonitor>();
    m_destination = m_devices.Destination();
    m_printed = false;
    emit busyChanged(true);
    // The thread has the printer and the file to itself until it ends.
    m_thread = std::thread([this, print = m_print.get(), monitor = m_monitor.get()] {
        m_printed = print->Print(monitor);
        QMetaObject::invokeMethod(this, &BackgroundPrint::Finish, Qt::QueuedConnection);
    });
    QTimer::singleShot(m_delay, this, [this, serial = ++m_serial] {
        if (m_serial == serial)
            ShowProgress();
    });
}

void BackgroundPrint::ShowProgress() {
    if (!Busy() || m_progress)
        return;
    const QString file = QFile::decodeName(m_print->Path().filename().c_str());
    m_progress = new PrintProgressWindow(&m_window, file, m_destination, *m_monitor);
    connect(m_progress, &PrintProgressWindow::cancelRequested, this,
            [this] { m_monitor->Cancel = true; });
    m_progress->show();
}

void BackgroundPrint::CancelAndWait() {
    if (!Busy())
        return;
    m_monitor->Cancel = true;
    Finish();
}

void BackgroundPrint::Finish() {
    if (!Busy())
        return; // already finished by CancelAndWait
    if (m_thread.joinable())
        m_thread.join();
    delete m_progress;
    m_print.reset();
    m_monitor.reset();
    const bool printed = m_printed;
    emit busyChanged(false);
    emit finished(printed);
}

} // namespace quorvane
