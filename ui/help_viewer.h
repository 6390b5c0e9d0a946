#pragma once

#include <QWidget>

#include <filesystem>

class QTextBrowser;

namespace quorvane {

// The help engine's own window: a help file shown as a page with links.
class HelpViewer final : public QWidget {
public:
    HelpViewer();

    // Loads the file and shows its contents page, its top, in front.
    void ShowContents(const std::filesystem::path& file);

    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace quorvane
