#include "ui/print/background_print.h"

#include "print/print_text_file.h"
#include "ui/common/message_box.h"
#include "ui/common/translation.h"
#include "ui/print/print_devices.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace quorvane {

namespace {

// Tenths of a percent, so that the bar moves on a long file.
constexpr int kShareSteps = 1000;
// How long a print must look like lasting for its progress dialog to show
// (QProgressDialog's own rule).
constexpr int kProgressDelayMs = 500;

// Below the window, or above it where the screen has no room below, so that
// it covers none of the window's controls; where neither fits, Qt centres it
// over the window. The dialog's frame is taken to be the window's.
void PlaceBeside(QWidget& dialog, const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QRect screen = window.screen()->availableGeometry();
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSize()) +
                       QSize(outer.width() - inner.width(), outer.height() - inner.height());
    int top = outer.bottom() + 1;
    if (top + size.height() > screen.bottom() + 1)
        top = outer.top() - size.height();
    if (top < screen.top())
        return;
    const int left = std::clamp(outer.center().x() - size.width() / 2, screen.left(),
                                std::max(screen.left(), screen.right() + 1 - size.width()));
    dialog.move(left, top);
}

int Share(std::uint64_t part, std::uint64_t whole) {
    return whole == 0
               ? 0
               : static_cast<int>(std::min<std::uint64_t>(part, whole) * kShareSteps / whole);
}

} // namespace

BackgroundPrint::BackgroundPrint(QWidget& window, PrintDevices& devices, MessageBox& messages)
    : QObject(&window), m_window(window), m_devices(devices), m_messages(messages),
      m_refresh(new QTimer(this)) {
    connect(m_refresh, &QTimer::timeout, this, &BackgroundPrint::Refresh);
}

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
    // Read now: from here on the printer is the thread's.
    const QString file = QFile::decodeName(m_print->Path().filename().c_str());
    const PrintTarget target = m_devices.Destination();
    if (target.PdfFile)
        //: %1 is the file printed, %2 the PDF file's full path.
        m_heading = tr("Printing %1 to the PDF file %2").arg(file, target.Name);
    else
        //: %1 is the file printed, %2 the print queue's name.
        m_heading = tr("Printing %1 on the printer %2").arg(file, target.Name);
    MakeProgress();
    emit busyChanged(true);
    // The thread has the printer and the file to itself until it ends.
    m_thread = std::thread([this, print = m_print.get(), monitor = m_monitor.get()] {
        print->Print(monitor);
        QMetaObject::invokeMethod(this, &BackgroundPrint::Finish, Qt::QueuedConnection);
    });
    m_refresh->start(100);
}

void BackgroundPrint::MakeProgress() {
    // Shown by QProgressDialog itself once the print looks like outlasting
    // the delay; hidden at once by Cancel, while the thread winds down.
    auto* progress = new QProgressDialog(&m_window);
    progress->setObjectName(QStringLiteral("PrintProgress"));
    progress->setWindowModality(Qt::NonModal);
    progress->setWindowTitle(tr("Printing"));
    progress->setCancelButtonText(tr("Cancel"));
    // Names as they are, never read as markup; the path can be copied.
    auto* label = new QLabel(progress);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progress->setLabel(label);
    m_bar = new QProgressBar(progress);
    m_bar->setObjectName(QStringLiteral("PrintShare"));
    progress->setBar(m_bar);
    progress->setRange(0, kShareSteps);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumWidth(420);
    progress->setMinimumDuration(kProgressDelayMs);
    // The delay counts from here, as the value is the minimum.
    progress->setValue(0);
    connect(progress, &QProgressDialog::canceled, this,
            [monitor = m_monitor.get()] { monitor->Cancel = true; });
    m_progress = progress;
    Refresh();
    PlaceBeside(*progress, m_window);
}

void BackgroundPrint::Refresh() {
    if (!m_progress || m_progress->wasCanceled())
        return;
    const auto get = [](const auto& value) { return value.load(std::memory_order_relaxed); };
    const PrintMonitor& monitor = *m_monitor;
    // The page and lines below the heading, once the first page is on its
    // way, then how far a queue's job has come.
    QString text = m_heading + QStringLiteral("\n\n");
    if (const std::uint64_t pages = get(monitor.Pages); pages > 0)
        text += tr("Page %L1: %L2 lines printed").arg(pages).arg(get(monitor.LinesPrinted));
    switch (get(monitor.Phase)) {
    case PrintPhase::Painting:
        break;
    case PrintPhase::Sending:
        text += u'\n' + tr("Sending the document to the printer.");
        break;
    case PrintPhase::ServerHasAll:
        text += u'\n' + tr("The printer has the whole document.");
        break;
    }
    const int share = Share(get(monitor.BytesPrinted), get(monitor.Bytes));
    m_progress->setLabelText(text);
    m_bar->setFormat(tr("%1% of the file printed").arg(share / 10));
    // Back at the minimum, a dialog not yet shown would start its delay again.
    m_progress->setValue(std::max(share, 1));
}

void BackgroundPrint::TellTooLate(QProgressDialog* progress) {
    // The progress window stays, saying so, until the user closes it.
    m_progress = nullptr;
    disconnect(progress, &QProgressDialog::canceled, nullptr, nullptr);
    connect(progress, &QProgressDialog::canceled, progress, &QObject::deleteLater);
    progress->setLabelText(m_heading + QStringLiteral("\n\n") +
                           tr("Cancel came too late: the printer has the whole document"));
    progress->setCancelButtonText(tr("Close"));
    m_bar->hide();
    progress->show();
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
    m_refresh->stop();
    if (m_monitor->CancelTooLate && m_progress)
        TellTooLate(m_progress);
    else
        delete m_progress;
    // After a Cancel (Quit and an ending signal among them) a failure is not
    // told: the user is leaving the print, and a box would hold them up.
    const std::optional<PrintFailure> failure =
        m_monitor->Cancelled() ? std::nullopt : m_print->Failure();
    const QString file = QFile::decodeName(m_print->Path().filename().c_str());
    m_print.reset();
    m_monitor.reset();
    emit busyChanged(false);
    if (failure)
        TellFailure(file, failure->Error != 0 ? SystemReason(failure->Error)
                                              : tr("the printing system answered: %1")
                                                    .arg(QString::fromStdString(failure->Reason)));
}

void BackgroundPrint::TellFailure(const QString& file, const QString& reason) {
    // Standard error has it in English; the box in the window's language,
    // beside the window, so the numbers it shows stay in view.
    m_messages.ShowMessageClearOf(&m_window, MessageIcon::Warning, tr("Not printed"),
                                  //: %1 is the file's name; %2 the print queue or the PDF's full
                                  //: path; %3 says why, as a clause: "the disk is full".
                                  tr("The file %1 could not be printed to:\n%2\n\nReason: %3.")
                                      .arg(file, m_devices.Destination().Name, reason),
                                  m_window.frameGeometry());
}

} // namespace quorvane
