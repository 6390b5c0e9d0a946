/*
 * Shows a running print's progress and passes on a wish to cancel it. A timer polls counters in a
 * shared monitor that this code only reads, and each poll rewrites the status line and the bar.
 * Cancelling only emits a signal and leaves the window open, so closing it falls to whoever owns
 * it. The Cancel button's enabled state doubles as the record that a cancel was asked for.
 */
#include "ui/print/print_progress_window.h"

#include "print/print_monitor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvane {

namespace {

// Plain text keeps a file name holding something like <b> from being shown as markup.
QLabel* Selectable(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// Thousandths of the whole, 0 while the whole is still unknown. The clamp keeps the result within
// the bar's 0 to 1000: 512 of 2048 gives 250, and 3000 of 2048 gives 1000.
int Share(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(part, whole) * 1000 / whole);
}

} // namespace

PrintProgressWindow::PrintProgressWindow(QWidget* window, const QString& fileName,
                                         const QString& destination, const PrintMonitor& monitor)
    : QDialog(window), m_monitor(monitor), m_status(new QLabel(this)),
      m_bar(new QProgressBar(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("PrintProgress"));
    setWindowTitle(tr("Printing"));
    setWindowModality(Qt::WindowModal);

    auto* details = new QFormLayout;
    QLabel* file = Selectable(fileName, this);
    file->setObjectName(QStringLiteral("PrintFile"));
    QLabel* to = Selectable(destination, this);
    to->setObjectName(QStringLiteral("PrintDestination"));
    details->addRow(tr("File:"), file);
    details->addRow(tr("To:"), to);

    m_status->setObjectName(QStringLiteral("PrintStatus"));
    m_bar->setObjectName(QStringLiteral("PrintShare"));
    m_bar->setRange(0, 1000);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("PrintCancel"));
    m_cancel->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintProgressWindow::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(details);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_timer, &QTimer::timeout, this, &PrintProgressWindow::Refresh);
    m_timer->start(100);
    // Fills the labels before the first tick; it reads m_cancel, so the button must exist by now.
    Refresh();
}

void PrintProgressWindow::Refresh() {
    // After a cancel the counters may still move, but they must not overwrite the cancelling
    // message.
    if (!m_cancel->isEnabled())
        return;
    // Each counter is loaded on its own, so a set of them may be from slightly different moments,
    // which is enough for display.
    const auto get = [](const auto& value) { return value.load(std::memory_order_relaxed); };
    const std::uint64_t bytes = get(m_monitor.Bytes);
    // Zero here selects the reading display; once it is nonzero it becomes the whole that printed
    // bytes are measured against.
    if (bytes == 0) {
        const std::uint64_t lines = get(m_monitor.LinesRead);
        m_status->setText(tr("Reading the file: %L1 lines").arg(lines));
        m_bar->setValue(Share(get(m_monitor.BytesRead), get(m_monitor.FileBytes)));
        m_bar->setFormat(tr("%1% of the file read").arg(m_bar->value() / 10));
    } else {
        m_status->setText(tr("Page %L1: %L2 of %L3 lines printed")
                              .arg(get(m_monitor.Pages))
                              .arg(get(m_monitor.LinesPrinted))
                              .arg(get(m_monitor.LinesRead)));
        m_bar->setValue(Share(get(m_monitor.BytesPrinted), bytes));
        m_bar->setFormat(tr("%1% of the file printed").arg(m_bar->value() / 10));
    }
}

void PrintProgressWindow::reject() {
    // The window closes once the print has stopped, which its owner hears of.
    if (!m_cancel->isEnabled())
        return;
    // Disabled before the signal goes out, so a repeated Escape, even from within a connected
    // slot, emits nothing more.
    m_cancel->setEnabled(false);
    m_status->setText(tr("Cancelling…"));
    emit cancelRequested();
}

} // namespace quorvane
