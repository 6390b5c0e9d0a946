#include "ui/help/help_browser.h"

#include "platform/regular_file.h"
#include "ui/help/help_markup.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>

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

// Read through the same checks as the help file, or why not.
FileRead ReadLinked(const QUrl& url, std::size_t maxBytes) {
    const std::filesystem::path file = LocalFile(url);
    if (file.empty())
        // Shown as the reader's refusals are, in translation.
        return {{}, QT_TRANSLATE_NOOP("quorvane::CoreText", "it is not a file on this computer")};
    return ReadRegularFile(file, maxBytes);
}

QString MissingPage(const QUrl& url, const QString& why) {
    // Plain words, so that they read the same as HTML and as Markdown.
    return QCoreApplication::translate("quorvane::HelpBrowser",
                                       "The page \"%1\" cannot be shown: %2.")
        .arg(url.fileName().toHtmlEscaped(), why.toHtmlEscaped());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

void HelpBrowser::ShowPage(const std::filesystem::path& file, const QString& html) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    const QUrl url = LocalUrl(error ? file : absolute);
    m_folder = url.adjusted(QUrl::RemoveFilename);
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
        return LoadStyleSheet(url);
    default:
        return QByteArray();
    }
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
    QByteArray bytes = QByteArray::fromRawData(read.Bytes.data(), qsizetype(read.Bytes.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && !Spend(std::size_t(size.width()) * std::size_t(size.height()) * 4))
        return MissingImage();
    const QImage image = reader.read();
    if (image.isNull() || (!size.isValid() && !Spend(std::size_t(image.sizeInBytes()))))
        return MissingImage();
    return image;
}

QString HelpBrowser::LoadStyleSheet(const QUrl& url) {
    if (!Spend(kMinHelpResourceCharge))
        return QString(""); // no rules, but a value
    const FileRead read = ReadLinked(url, kMaxHelpFileBytes);
    if (!read.Refusal.empty() || !Spend(read.Bytes.size()))
        return QString(""); // no rules, but a value
    return QString::fromUtf8(read.Bytes);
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
