#include "ui/about/single_about_window.h"

namespace quorvane {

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
    if (!Window())
        m_window = new frmabout();
    // A minimised window comes back: shown and raised alone, it would stay an icon.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace quorvane
