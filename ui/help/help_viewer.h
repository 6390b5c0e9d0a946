#pragma once

#include "ui/help/help_browser.h"

#include <QByteArray>
#include <QMainWindow>

class QPushButton;

#include <filesystem>

namespace quorvane {

// The help engine's own window: a help file shown as a page with links.
// Back, Forward and Contents buttons above the page, and Alt+Left, Alt+Right
// and Alt+Up for them wherever the focus is. A main window, so that screen
// readers announce it as a window of its own.
class HelpViewer final : public QMainWindow {
    Q_OBJECT

public:
    HelpViewer();

    // Shows the help file's contents page, its top, in front: html is the
    // file as the engine read it.
    void ShowContents(const std::filesystem::path& file, const QByteArray& html);

    HelpBrowser* Browser() const { return m_browser; }

    QPushButton* BackButton() const { return m_back; }
    QPushButton* ForwardButton() const { return m_forward; }
    QPushButton* ContentsButton() const { return m_contents; }

private:
    HelpBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_contents;
};

} // namespace quorvane
