#include "ui/help/help_viewer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace quorvane {

HelpViewer::HelpViewer() : m_browser(new HelpBrowser(this)) {
    setObjectName("HelpViewer");
    setWindowTitle(QCoreApplication::translate("quorvane::HelpViewer", "Help"));
    resize(640, 560);
    // Centred on the screen when first shown; later it stays where the user put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    m_browser->setObjectName("HelpBrowser");
    m_browser->document()->setDocumentMargin(12);
    // Links within the file and to files beside it only; nothing leaves the machine.
    m_browser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QCoreApplication::translate("quorvane::HelpViewer", "Help")
                                       : title);
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::ShowContents(const std::filesystem::path& file, const QString& html) {
    m_browser->ShowPage(file, html);
    // The contents page becomes where Back ends and Home (Alt+Up) goes.
    m_browser->clearHistory();
    m_browser->verticalScrollBar()->setValue(0);
    m_browser->horizontalScrollBar()->setValue(0);

    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace quorvane
