#pragma once

#include "ui/frmabout.h"

#include <QPointer>

namespace quorvane {

// Keeps the program to one About window: opens it when it is not loaded and
// shows the same one again while it is.
class AboutWindow final {
public:
    AboutWindow() = default;
    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;
    // A window still open when the program ends goes with it.
    ~AboutWindow();

    // The About menu item: shows the window without blocking the caller's window.
    void ShowAboutWindow();

    // The window while it is loaded; null once it has been closed.
    frmabout* Window() const;

private:
    QPointer<frmabout> m_window;
};

} // namespace quorvane
