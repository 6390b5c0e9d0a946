#include "ui/help/help_browser.h"

#include "platform/regular_file.h"
#include "ui/common/translation.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <system_error>

namespace quorvane {
namespace {

// Whether path, with every link resolved, is folder or lies below it.
bool LiesIn(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

QString MissingPage(const QUrl& url, const QString& why) {
    return QCoreApplication::translate("quorvane::HelpBrowser",
                                       "The page \"%1\" cannot be shown: %2.")
        .arg(url.fileName().toHtmlEscaped(), why.toHtmlEscaped());
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // Help pages are longer than the window: a scroll bar that came only once
    // the page had been laid out would make Qt lay it out again, narrower.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HelpBrowser::ShowPage(const std::filesystem::path& file, const QByteArray& html) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        absolute = file;
    m_root = std::filesystem::canonical(absolute.parent_path(), error);
    if (error)
        m_root.clear(); // then no link reaches anything
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(absolute.native()));
    m_givenUrl = url;
    m_givenHtml = html;
    // Cleared first, so that Qt reads the page again even when it shows it,
    // maybe at an anchor, already.
    clear();
    setSource(url, QTextDocument::HtmlResource);
    m_givenUrl.clear();
    m_givenHtml.clear();
    // The page becomes where Back ends and Home goes.
    clearHistory();
    m_places.assign(1, QPoint());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QUrl url = name;
    if (url.isRelative())
        url = (source().isLocalFile() ? source() : document()->baseUrl()).resolved(name);
    // Every answer is a value: for a null one, Qt's text document would open
    // the file by its name itself.
    const QVariant loaded = Load(type, url);
    if (loaded.isValid())
        return loaded;
    switch (type) {
    case QTextDocument::ImageResource:
        return MissingImage();
    case QTextDocument::StyleSheetResource:
        return QString(""); // no rules, but a value
    default:
        return QByteArray();
    }
}

// The resource, or an invalid value when it cannot be shown; a page that
// cannot be shown is a page that says why.
QVariant HelpBrowser::Load(int type, const QUrl& url) const {
    const bool page =
        type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
    if (page && !m_givenUrl.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_givenUrl)
        return m_givenHtml;
    if (type == QTextDocument::MarkdownResource)
        return MissingPage(
            url, QCoreApplication::translate("quorvane::HelpBrowser", "help pages are HTML"));
    FileRead read;
    if (!url.isLocalFile()) {
        // Shown as the reader's refusals are, in translation.
        read.Refusal = QT_TRANSLATE_NOOP("quorvane::CoreText", "it is not a file on this computer");
    } else {
        std::error_code error;
        const auto file = std::filesystem::weakly_canonical(url.toLocalFile().toStdString(), error);
        if (error || m_root.empty() || !LiesIn(file, m_root))
            read.Refusal =
                QT_TRANSLATE_NOOP("quorvane::CoreText", "it lies outside the help file's folder");
        else
            read = ReadRegularFile(file, type == QTextDocument::ImageResource ? kMaxHelpImageBytes
                                                                              : kMaxHelpFileBytes);
    }
    if (!read.Refusal.empty())
        return page ? QVariant(MissingPage(url, DisplayText(read.Refusal))) : QVariant();
    QByteArray bytes(read.Bytes.data(), qsizetype(read.Bytes.size()));
    if (type != QTextDocument::ImageResource)
        return bytes;
    const QImage image = QImage::fromData(bytes);
    return image.isNull() ? QVariant() : QVariant(image);
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    SavePlace();
    QTextBrowser::doSetSource(name, type);
    // A new page takes the place after the current one and drops what lay
    // ahead, unless it is the page ahead, as Qt's history does.
    m_places.resize(std::size_t(backwardHistoryCount() + 1 + forwardHistoryCount()));
}

void HelpBrowser::backward() {
    SavePlace();
    QTextBrowser::backward();
    RestorePlace();
}

void HelpBrowser::forward() {
    SavePlace();
    QTextBrowser::forward();
    RestorePlace();
}

// Each page's place is kept at its index in the history: the number of pages
// behind it.
void HelpBrowser::SavePlace() {
    if (backwardHistoryCount() < 0)
        return; // no page yet
    const auto at = std::size_t(backwardHistoryCount());
    if (m_places.size() <= at)
        m_places.resize(at + 1);
    m_places[at] = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void HelpBrowser::RestorePlace() {
    const auto at = std::size_t(backwardHistoryCount());
    if (backwardHistoryCount() < 0 || at >= m_places.size())
        return;
    horizontalScrollBar()->setValue(m_places[at].x());
    verticalScrollBar()->setValue(m_places[at].y());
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
