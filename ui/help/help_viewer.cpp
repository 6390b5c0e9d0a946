#include "ui/help/help_viewer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace quorvane {

namespace {

QPushButton* NavigationButton(QWidget* parent, const char* name, const QString& caption,
                              QKeySequence keys) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setToolTip(keys.toString(QKeySequence::NativeText));
    // The window's keys, whether the page or a button has the focus.
    auto* shortcut = new QShortcut(keys, parent);
    // The button is the connection's context, so the lambda cannot run after the button it
    // captured is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    return button;
}

} // namespace

HelpViewer::ShowAgain HelpViewer::PlatformWay() {
    return QGuiApplication::platformName() == QLatin1String("wayland") ? ShowAgain::AsNewSurface
                                                                       : ShowAgain::Restore;
}

HelpViewer::HelpViewer(ShowAgain showAgain)
    : m_showAgain(showAgain), m_browser(new HelpBrowser(this)) {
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
    QPushButton* back =
        NavigationButton(this, "HelpBack", tr("Back"), QKeySequence(Qt::ALT | Qt::Key_Left));
    QPushButton* forward =
        NavigationButton(this, "HelpForward", tr("Forward"), QKeySequence(Qt::ALT | Qt::Key_Right));
    QPushButton* contents =
        NavigationButton(this, "HelpContents", tr("Contents"), QKeySequence(Qt::ALT | Qt::Key_Up));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 0);
    for (QPushButton* button : {back, forward, contents})
        buttons->addWidget(button);
    buttons->addStretch();
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);

    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    setCentralWidget(page);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QCoreApplication::translate("quorvane::HelpViewer", "Help")
                                       : title);
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::ShowContents(const std::filesystem::path& file, const QByteArray& html) {
    if (isVisible() && m_showAgain == ShowAgain::AsNewSurface) {
        // Under Wayland a client can neither un-minimise, raise nor activate
        // its own window, nor even learn that it is minimised: hidden and
        // shown, the same window comes back as a new surface, which the
        // compositor shows in front with the keyboard, its focus as it was.
        hide();
    }
    m_browser->ShowPage(file, html);
    // A minimised window comes back: shown and raised alone, it would stay an icon.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace quorvane
