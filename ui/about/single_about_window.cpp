#include "ui/about/single_about_window.h"

#include <QGuiApplication>

namespace quorvane {

SingleAboutWindow::ShowAgain SingleAboutWindow::PlatformWay() {
    return QGuiApplication::platformName() == QLatin1String("wayland") ? ShowAgain::AsNewSurface
                                                                       : ShowAgain::Restore;
}

SingleAboutWindow::~SingleAboutWindow() {
    // Hidden first, so that a screen reader hears it go before it is gone,
    // rather than asking after a window that no longer exists.
    if (m_window)
        m_window->hide();
    delete m_window.data();
}

frmabout* SingleAboutWindow::Window() const {
    // A closed window lingers until the event loop deletes it; it is unloaded already.
    if (m_window && m_window->isVisible())
        return m_window.data();
    return nullptr;
}

void SingleAboutWindow::ShowAboutWindow() {
    if (!Window()) {
        m_window = new frmabout();
    } else if (m_showAgain == ShowAgain::AsNewSurface) {
        // Under Wayland a client can neither un-minimise, raise nor activate
        // its own window, nor even learn that it is minimised: hidden and
        // shown, the same window comes back as a new surface, which the
        // compositor shows in front with the keyboard, its focus as it was.
        m_window->hide();
    }
    // A minimised window comes back: shown and raised alone, it would stay an icon.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace quorvane
