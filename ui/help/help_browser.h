#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QTextBrowser>
#include <QUrl>

#include <cstddef>
#include <filesystem>
#include <vector>

namespace quorvane {

// Help pages and stylesheets larger than this are refused: Qt lays a page out
// on the GUI thread in one go.
inline constexpr std::size_t kMaxHelpFileBytes = 256u << 10;
// Pictures larger than this are shown as missing.
inline constexpr std::size_t kMaxHelpImageBytes = 4u << 20;

// The help viewer's browser, showing pages as Qt renders HTML. Qt's own
// loading would open whatever a link names on the GUI thread, where a pipe
// never answers and a device never ends: here every page, picture and
// stylesheet is read by ReadRegularFile under its cap, only from the help
// file's folder or below it, and anything else is shown as missing. Back and
// Forward return to the place the page was left at.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows html, read by the caller, as the page at file, at its top, with
    // no history before it; the file's folder becomes the one that links may
    // reach into.
    void ShowPage(const std::filesystem::path& file, const QByteArray& html);

    QVariant loadResource(int type, const QUrl& name) override;

    void backward() override;
    void forward() override;

    // What a picture that cannot be shown looks like.
    static QImage MissingImage();

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    QVariant Load(int type, const QUrl& url) const;
    void SavePlace();
    void RestorePlace();

    // The page that ShowPage hands over, while the browser takes it.
    QUrl m_givenUrl;
    QByteArray m_givenHtml;
    // The help file's folder, with every link resolved: what links must lie in.
    std::filesystem::path m_root;
    // Where each page of the history was scrolled to, oldest first. Qt keeps
    // its own, but on Back and Forward it then brings a link that had the
    // keyboard's focus back into view, far from where the page was left.
    std::vector<QPoint> m_places;
};

} // namespace quorvane
