#pragma once

#include "ui/help/help_browser.h"

#include <QByteArray>
#include <QMainWindow>

#include <filesystem>

namespace quorvane {

// The help engine's own window: a help file shown as a page with links.
// Back, Forward and Contents buttons above the page, and Alt+Left, Alt+Right
// and Alt+Up for them wherever the focus is. A main window, so that screen
// readers announce it as a window of its own.
class HelpViewer final : public QMainWindow {
    Q_OBJECT

public:
    // How the viewer, when it is open already, comes back in front: restored,
    // raised and activated where the platform lets a client do so (X11);
    // hidden and shown again as a new surface where it does not (Wayland).
    enum class ShowAgain { Restore, AsNewSurface };
    // The way of the platform the program runs on.
    static ShowAgain PlatformWay();

    explicit HelpViewer(ShowAgain showAgain);

    // Shows the help file's contents page, its top, in front: html is the
    // file as the engine read it.
    void ShowContents(const std::filesystem::path& file, const QByteArray& html);

private:
    ShowAgain m_showAgain;
    HelpBrowser* m_browser;
};

} // namespace quorvane
