#pragma once

#include "ui/about/frmabout.h"

#include <QPointer>

namespace quorvane {

// The About menu item's service: shows the About window without blocking the
// caller's window.
class AboutWindowOpener {
public:
    virtual ~AboutWindowOpener() = default;
    virtual void ShowAboutWindow() = 0;
};

// Keeps the program to one About window: opens it when it is not loaded and
// shows the same one again while it is, restored if it was minimised, raised
// and active.
class SingleAboutWindow final : public AboutWindowOpener {
public:
    // How the open window is brought back: restored, raised and activated
    // where the platform lets a client do so (X11); hidden and shown again as
    // a new surface where it does not (Wayland).
    enum class ShowAgain { Restore, AsNewSurface };
    // The way of the platform the program runs on.
    static ShowAgain PlatformWay();

    explicit SingleAboutWindow(ShowAgain showAgain = PlatformWay()) : m_showAgain(showAgain) {}
    SingleAboutWindow(const SingleAboutWindow&) = delete;
    SingleAboutWindow& operator=(const SingleAboutWindow&) = delete;
    // A window still open when the program ends goes with it.
    ~SingleAboutWindow() override;

    void ShowAboutWindow() override;

private:
    // The window while it is loaded; null once it has been closed.
    frmabout* Window() const;

    ShowAgain m_showAgain;
    QPointer<frmabout> m_window;
};

} // namespace quorvane
