#include "ui/help/help_browser.h"

#include "ui/help/help_markup.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>

namespace quorvane {
namespace {

QUrl LocalUrl(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path.native()));
}

// The file a link names; empty for anything that is not a local file.
std::filesystem::path LocalFile(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    return std::filesystem::path(url.toLocalFile().toStdString());
}

// Whether path, with every link resolved, is folder or lies below it.
bool LiesIn(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

QString MissingPage(const QUrl& url, const QString& why) {
    // Plain words, so that they read the same as HTML and as Markdown.
    return QCoreApplication::translate("quorvane::HelpBrowser",
                                       "The page \"%1\" cannot be shown: %2.")
        .arg(url.fileName().toHtmlEscaped(), why.toHtmlEscaped());
}

// A picture's size in pixels as its file declares it, all of its frames
// included; nothing for a format other than PNG, JPEG and GIF, told by content.
struct Picture {
    const char* Format;
    QSize Size;
};

std::uint32_t Little16(std::string_view bytes, std::size_t at) {
    return std::uint8_t(bytes[at]) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
}

// A GIF's size: its screen, and every frame wherever it stands, since the
// decoder draws each frame on a canvas that takes in all of them.
std::optional<QSize> GifSize(std::string_view bytes) {
    if (bytes.size() < 13)
        return std::nullopt;
    std::uint32_t width = Little16(bytes, 6);
    std::uint32_t height = Little16(bytes, 8);
    std::size_t at = 13;
    if (std::uint8_t(bytes[10]) & 0x80)
        at += 3u << ((std::uint8_t(bytes[10]) & 7) + 1);
    // Sub-blocks until the empty one; false when the file ends first.
    const auto skipBlocks = [&] {
        while (at < bytes.size()) {
            const std::size_t length = std::uint8_t(bytes[at]);
            ++at;
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    int frames = 0;
    while (at < bytes.size()) {
        const std::uint8_t kind = std::uint8_t(bytes[at++]);
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            ++at; // the extension's label
            if (!skipBlocks())
                break;
        } else if (kind == 0x2C) {
            if (at + 9 > bytes.size())
                break;
            width = std::max(width, Little16(bytes, at) + Little16(bytes, at + 4));
            height = std::max(height, Little16(bytes, at + 2) + Little16(bytes, at + 6));
            const std::uint8_t flags = std::uint8_t(bytes[at + 8]);
            at += 9;
            if (flags & 0x80)
                at += 3u << ((flags & 7) + 1);
            ++at; // the code size
            ++frames;
            if (!skipBlocks())
                break;
        } else {
            break;
        }
    }
    if (frames == 0 || width == 0 || height == 0)
        return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<Picture> DeclaredPicture(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return Picture{"png", {}};
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return Picture{"jpeg", {}};
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
        if (const auto size = GifSize(bytes))
            return Picture{"gif", *size};
    }
    return std::nullopt;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // The page's own style is dropped when it is converted: this is its look.
    document()->setDefaultStyleSheet(HelpStyleSheet());
}

void HelpBrowser::ShowPage(const std::filesystem::path& file, const QString& html) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    const QUrl url = LocalUrl(error ? file : absolute);
    m_folder = url.adjusted(QUrl::RemoveFilename);
    m_root = std::filesystem::canonical((error ? file : absolute).parent_path(), error);
    if (error)
        m_root.clear(); // then no link reaches anything
    m_givenUrl = url;
    m_givenHtml = html;
    if (source() == url)
        reload();
    else
        setSource(url, QTextDocument::HtmlResource);
    m_givenUrl.clear();
    m_givenHtml.clear();
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    m_spent = 0;
    QTextBrowser::doSetSource(name, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QUrl url = name;
    if (url.isRelative()) {
        const QUrl page = source();
        const bool fromPage = page.isLocalFile() && QDir::isAbsolutePath(page.toLocalFile());
        url = (fromPage ? page : m_folder).resolved(name);
    }
    // Every answer is a value: for a null one, Qt's text document would open
    // the file by its name itself.
    switch (type) {
    case QTextDocument::HtmlResource:
    case QTextDocument::MarkdownResource:
        return LoadPage(type, url);
    case QTextDocument::ImageResource:
        return LoadImage(url);
    case QTextDocument::StyleSheetResource:
        return QString(""); // no rules, but a value
    default:
        return QByteArray();
    }
}

FileRead HelpBrowser::ReadLinked(const QUrl& url, std::size_t maxBytes) const {
    const std::filesystem::path file = LocalFile(url);
    if (file.empty())
        // Shown as the reader's refusals are, in translation.
        return {{}, QT_TRANSLATE_NOOP("quorvane::CoreText", "it is not a file on this computer")};
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    if (error || m_root.empty() || !LiesIn(resolved, m_root))
        return {{},
                QT_TRANSLATE_NOOP("quorvane::CoreText", "it lies outside the help file's folder")};
    return ReadRegularFile(resolved, maxBytes);
}

QString HelpBrowser::LoadPage(int type, const QUrl& url) {
    if (!m_givenUrl.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_givenUrl)
        return m_givenHtml;
    if (type != QTextDocument::HtmlResource)
        return MissingPage(
            url, QCoreApplication::translate("quorvane::HelpBrowser", "help pages are HTML"));
    HelpMarkup page = PrepareHelpPage(ReadLinked(url, kMaxHelpFileBytes));
    if (!page.Refusal.isEmpty())
        return MissingPage(url, page.Refusal);
    return std::move(page.Html);
}

QImage HelpBrowser::LoadImage(const QUrl& url) {
    if (!Spend(kMinHelpResourceCharge))
        return MissingImage();
    const FileRead read = ReadLinked(url, kMaxHelpImageBytes);
    if (!read.Refusal.empty() || !Spend(read.Bytes.size()))
        return MissingImage();
    const auto picture = DeclaredPicture(read.Bytes);
    if (!picture)
        return MissingImage();
    QByteArray bytes = QByteArray::fromRawData(read.Bytes.data(), qsizetype(read.Bytes.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, picture->Format);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(int(kMaxHelpPageResourceBytes >> 20));
    QSize size = reader.size();
    if (picture->Size.isValid())
        size = size.expandedTo(picture->Size);
    // Charged before anything is decoded: a decoded pixel takes at most eight
    // bytes, as for a PNG of 16-bit channels.
    const std::size_t charge = std::size_t(size.width()) * std::size_t(size.height()) * 8;
    if (!size.isValid() || size.isEmpty() || !Spend(charge))
        return MissingImage();
    const QImage image = reader.read();
    if (image.isNull() || image.width() > size.width() || image.height() > size.height() ||
        std::size_t(image.sizeInBytes()) > charge)
        return MissingImage();
    return image;
}

bool HelpBrowser::Spend(std::size_t bytes) {
    if (bytes > kMaxHelpPageResourceBytes - m_spent)
        return false;
    m_spent += bytes;
    return true;
}

QImage HelpBrowser::MissingImage() {
    static const QImage image = [] {
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(0, 0, 15, 15);
        painter.drawLine(4, 4, 11, 11);
        painter.drawLine(11, 4, 4, 11);
        return picture;
    }();
    return image;
}

} // namespace quorvane
