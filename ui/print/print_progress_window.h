#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quorvane {

struct PrintMonitor;

// How far a long print has come: the file, where it goes, the pages and lines
// done and the share of the file read, with Cancel, which Escape and the
// title bar's close box also press. Modal to the window it is given.
class PrintProgressWindow final : public QDialog {
    Q_OBJECT

public:
    // The monitor must outlive the window.
    PrintProgressWindow(QWidget* window, const QString& fileName, const QString& destination,
                        const PrintMonitor& monitor);

    // Reads the monitor afresh; a timer does it while the window is shown.
    void Refresh();

    // Pressing Cancel, Escape or the close box.
    void reject() override;

signals:
    void cancelRequested();

private:
    const PrintMonitor& m_monitor;
    QLabel* m_status;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer* m_timer;
};

} // namespace quorvane
