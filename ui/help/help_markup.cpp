#include "ui/help/help_markup.h"

#include "ui/common/translation.h"

#include <QCoreApplication>

#include <QByteArrayView>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace quorvane {
namespace {

constexpr QChar kZeroWidthSpace(0x200B);

bool IsHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Elements that hold no others, or whose end tag may be left out: neither
// makes the page deeper, as Qt's parser closes the latter by itself.
bool Deepens(const std::string& name) {
    static constexpr std::string_view kFlat[] = {
        "area",   "base",  "body", "br",    "caption", "col",   "colgroup", "dd",    "dt", "embed",
        "head",   "hr",    "html", "img",   "input",   "li",    "link",     "meta",  "p",  "param",
        "source", "tbody", "td",   "tfoot", "th",      "thead", "tr",       "track", "wbr"};
    return std::find(std::begin(kFlat), std::end(kFlat), name) == std::end(kFlat);
}

// Elements whose text is not markup, to be kept whole.
bool HoldsRawText(const std::string& name) {
    return name == "style" || name == "script" || name == "title" || name == "textarea";
}

// Past the end of the markup that starts at in[at] == '<'; at itself when the
// '<' starts no markup and is text.
qsizetype MarkupEnd(QStringView in, qsizetype at) {
    const qsizetype size = in.size();
    if (in.sliced(at).startsWith(u"<!--")) {
        const qsizetype close = in.indexOf(u"-->", at + 4);
        return close < 0 ? size : close + 3;
    }
    if (at + 1 >= size)
        return at;
    const QChar next = in[at + 1];
    const bool closing = next == u'/';
    if (next == u'!' || next == u'?') {
        const qsizetype close = in.indexOf(u'>', at);
        return close < 0 ? size : close + 1;
    }
    if (!IsAsciiLetter(closing ? (at + 2 < size ? in[at + 2] : QChar()) : next))
        return at;
    // A '>' inside a quoted attribute value does not end the tag.
    for (qsizetype i = at + 1; i < size; ++i) {
        if (in[i] == u'>')
            return i + 1;
        if (in[i] != u'=')
            continue;
        qsizetype j = i + 1;
        while (j < size && IsHtmlSpace(in[j]))
            ++j;
        if (j < size && (in[j] == u'"' || in[j] == u'\'')) {
            const qsizetype close = in.indexOf(in[j], j + 1);
            if (close < 0)
                return size;
            i = close;
        } else {
            i = j - 1; // an unquoted value: look at its first character again
        }
    }
    return size;
}

// Past the end of the entity that starts at in[at] == '&'; at + 1 when it is a
// lone ampersand.
qsizetype EntityEnd(QStringView in, qsizetype at) {
    constexpr qsizetype kLongestName = 32;
    for (qsizetype i = at + 1; i < in.size() && i <= at + kLongestName; ++i) {
        if (in[i] == u';')
            return i > at + 1 ? i + 1 : at + 1;
        if (!(in[i].isLetterOrNumber() || in[i] == u'#'))
            break;
    }
    return at + 1;
}

std::string LowerName(QStringView tag) {
    std::string name;
    for (qsizetype i = tag.startsWith(u"</") ? 2 : 1; i < tag.size(); ++i) {
        const QChar c = tag[i];
        if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9'))
            break;
        name += static_cast<char>(c.toLower().unicode());
    }
    return name;
}

} // namespace

HelpMarkup PrepareHelpMarkup(QStringView in) {
    HelpMarkup page;
    QString& out = page.Html;
    out.reserve(in.size() + in.size() / kMaxUnbrokenRun + 1);
    std::vector<std::string> open; // the elements open now, outermost first
    int tables = 0;
    int cells = 0;
    int run = 0; // characters of text since the last place to break

    // One character of text, or one entity: breaks the run when it is long.
    const auto text = [&](QStringView chars) {
        const QChar first = chars.front();
        if (IsHtmlSpace(first) || first == kZeroWidthSpace) {
            run = 0;
        } else {
            // Never between the halves of a surrogate pair or before a combining mark.
            if (run >= kMaxUnbrokenRun && !first.isLowSurrogate() && !first.isMark()) {
                out += kZeroWidthSpace;
                run = 0;
            }
            ++run;
        }
        out += chars;
    };
    const auto refuse = [&](const char* why) {
        page.Html.clear();
        page.Refusal = QCoreApplication::translate("quorvane::HelpMarkup", why);
        return page;
    };

    for (qsizetype at = 0; at < in.size();) {
        if (in[at] == u'&') {
            const qsizetype end = EntityEnd(in, at);
            text(in.sliced(at, end - at));
            at = end;
            continue;
        }
        const qsizetype end = in[at] == u'<' ? MarkupEnd(in, at) : at;
        if (end == at) {
            text(in.sliced(at, 1));
            ++at;
            continue;
        }
        const QStringView tag = in.sliced(at, end - at);
        out += tag;
        at = end;
        if (tag.startsWith(u"<!") || tag.startsWith(u"<?"))
            continue;
        const std::string name = LowerName(tag);
        if (tag.startsWith(u"</")) {
            // An end tag closes its element and whatever was left open inside it.
            const auto it = std::find(open.rbegin(), open.rend(), name);
            if (it != open.rend()) {
                const auto first = it.base() - 1;
                tables -= static_cast<int>(std::count(first, open.end(), "table"));
                open.erase(first, open.end());
            }
            continue;
        }
        if (HoldsRawText(name) && !tag.endsWith(u"/>")) {
            const qsizetype close =
                in.indexOf(QString::fromStdString("</" + name), at, Qt::CaseInsensitive);
            const qsizetype stop = close < 0 ? in.size() : close;
            out += in.sliced(at, stop - at);
            at = stop;
            continue;
        }
        if ((name == "td" || name == "th") && ++cells > kMaxHelpTableCells)
            return refuse(QT_TRANSLATE_NOOP("quorvane::HelpMarkup", "it has too many table cells"));
        if (!Deepens(name) || tag.endsWith(u"/>"))
            continue;
        open.push_back(name);
        if (static_cast<int>(open.size()) > kMaxHelpNesting)
            return refuse(
                QT_TRANSLATE_NOOP("quorvane::HelpMarkup", "its elements are nested too deeply"));
        if (name == "table" && ++tables > kMaxHelpTableNesting)
            return refuse(
                QT_TRANSLATE_NOOP("quorvane::HelpMarkup", "its tables are nested too deeply"));
    }
    return page;
}

QString DecodeHtml(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder(
        QStringConverter::encodingForHtml(view).value_or(QStringConverter::Utf8));
    return decoder.decode(view);
}

HelpMarkup PrepareHelpPage(const FileRead& read) {
    if (!read.Refusal.empty())
        return {{}, DisplayText(read.Refusal)};
    return PrepareHelpMarkup(DecodeHtml(read.Bytes));
}

} // namespace quorvane
