#pragma once

#include "ui/help/help_browser.h"

#include <QString>
#include <QWidget>

#include <filesystem>

namespace quorvane {

// The help engine's own window: a help file shown as a page with links.
class HelpViewer final : public QWidget {
public:
    HelpViewer();

    // Shows the help file's contents page, its top, in front: html is the
    // file as the engine read and prepared it.
    void ShowContents(const std::filesystem::path& file, const QString& html);

    HelpBrowser* Browser() const { return m_browser; }

private:
    HelpBrowser* m_browser;
};

} // namespace quorvane
