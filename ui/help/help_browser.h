#pragma once

#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <cstddef>
#include <filesystem>

namespace quorvane {

// What one page may read for its pictures and stylesheets and hold in decoded
// pictures, all together; past that, the rest are shown as missing. Each one
// also counts kMinHelpResourceCharge, so that a page cannot ask for more than
// a thousand, however small they are.
inline constexpr std::size_t kMaxHelpPageResourceBytes = 64u << 20;
inline constexpr std::size_t kMinHelpResourceCharge = 64u << 10;

// The help viewer's browser. Qt's own loading opens whatever a link names on
// the GUI thread: a pipe never answers, a device never ends. Here every page,
// picture and stylesheet is read by ReadRegularFile under its cap, relative
// links are taken from the page's folder, and anything else is shown as missing.
class HelpBrowser final : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Shows html, read and prepared by the caller, as the page at file.
    void ShowPage(const std::filesystem::path& file, const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

    // What a picture that cannot be shown looks like.
    static QImage MissingImage();

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    QString LoadPage(int type, const QUrl& url);
    QImage LoadImage(const QUrl& url);
    QString LoadStyleSheet(const QUrl& url);
    // Counts bytes against the page's allowance; false once it is spent.
    bool Spend(std::size_t bytes);

    // The page that ShowPage hands over, while the browser takes it.
    QUrl m_givenUrl;
    QString m_givenHtml;
    // The help file's folder, for relative links when no page is shown.
    QUrl m_folder;
    std::size_t m_spent = 0;
};

} // namespace quorvane
