#pragma once

#include "platform/regular_file.h"

#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <cstddef>
#include <filesystem>

namespace quorvane {

// Pictures larger than this are shown as missing.
inline constexpr std::size_t kMaxHelpImageBytes = 4u << 20;
// What one page may read for its pictures and hold in them decoded, all
// together; past that, the rest are shown as missing. Each one also counts
// kMinHelpResourceCharge, so that a page cannot ask for more than a few
// hundred, however small they are.
inline constexpr std::size_t kMaxHelpPageResourceBytes = 32u << 20;
inline constexpr std::size_t kMinHelpResourceCharge = 64u << 10;

// The help viewer's browser. Qt's own loading opens whatever a link names on
// the GUI thread: a pipe never answers, a device never ends. Here every page
// and picture is read by ReadRegularFile under its cap, only from the help
// file's folder or below it, relative links are taken from the page's folder,
// and anything else is shown as missing. A picture is decoded only when its
// content is PNG, JPEG or GIF and its size, read from its header, fits what
// the page has left. Pages are shown as PrepareHelpMarkup converts them, in
// the look of HelpStyleSheet; stylesheets are never read.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows html, read and prepared by the caller, as the page at file; the
    // file's folder becomes the one that links may reach into.
    void ShowPage(const std::filesystem::path& file, const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

    // What a picture that cannot be shown looks like.
    static QImage MissingImage();

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    // Read through the same checks as the help file, if it lies in its folder.
    FileRead ReadLinked(const QUrl& url, std::size_t maxBytes) const;
    QString LoadPage(int type, const QUrl& url);
    QImage LoadImage(const QUrl& url);
    // Counts bytes against the page's allowance; false once it is spent.
    bool Spend(std::size_t bytes);

    // The page that ShowPage hands over, while the browser takes it.
    QUrl m_givenUrl;
    QString m_givenHtml;
    // The help file's folder, for relative links when no page is shown.
    QUrl m_folder;
    // The same, with every link resolved: what links must lie in.
    std::filesystem::path m_root;
    std::size_t m_spent = 0;
};

} // namespace quorvane
