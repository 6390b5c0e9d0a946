/*
 * Feeds arbitrary bytes through the help page converter, bounds how much the result may grow, then
 * scans its markup once from left to right. The scan accepts a small strict grammar, so whatever
 * the tag pattern cannot match shows up as a leftover less-than sign. A stack of open elements
 * checks the nesting, while counters track depth and totals. The first broken rule comes back as a
 * message; an empty string means that none was found.
 */
#include "fuzz/help_page_target.h"

#include "ui/help/help_markup.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace quorvane::fuzz {
namespace {

// The elements that a converted page may hold, each with the attributes it may have.
const std::map<QString, QStringList>& Allowed() {
    // An empty list means that the element may carry no attribute; an element missing from the map
    // is refused outright.
    static const std::map<QString, QStringList> allowed = {
        {"html", {}},        {"head", {}},
        {"title", {}},       {"body", {}},
        {"h1", {}},          {"h2", {}},
        {"h3", {}},          {"h4", {}},
        {"h5", {}},          {"h6", {}},
        {"p", {}},           {"pre", {}},
        {"br", {}},          {"hr", {}},
        {"b", {}},           {"i", {}},
        {"u", {}},           {"code", {}},
        {"kbd", {}},         {"sub", {}},
        {"sup", {}},         {"s", {}},
        {"ul", {}},          {"ol", {}},
        {"li", {}},          {"dl", {}},
        {"dt", {}},          {"dd", {}},
        {"tr", {}},          {"a", {"href", "name"}},
        {"img", {"src"}},    {"table", {"border", "cellspacing", "cellpadding"}},
        {"td", {"colspan"}}, {"th", {"colspan"}}};
    return allowed;
}

bool IsList(const QString& name) {
    return name == "ul" || name == "ol" || name == "dl";
}

} // namespace

std::string UnsoundHelpPage(const QString& page) {
    // Names match in lower case only and values need double quotes. A td with colspan="2" gives an
    // empty first capture, then td, then the attribute with its leading space.
    static const QRegularExpression tag(R"re(<(/?)([a-z0-9]+)((?: [a-z]+="[^"<>]*")*)>)re");
    static const QRegularExpression attribute(R"re( ([a-z]+)="([^"]*)")re");
    std::vector<QString> open;
    int lists = 0, tables = 0, items = 0, cells = 0, images = 0;
    qsizetype at = 0;
    for (const auto& match : tag.globalMatch(page)) {
        // The matching skips whatever it cannot read, so the gap since the previous tag is
        // searched: a malformed tag leaves its less-than sign there.
        if (page.mid(at, match.capturedStart() - at).contains(u'<'))
            return "a stray < before " + match.captured().toStdString();
        at = match.capturedEnd();
        const QString name = match.captured(2);
        const auto allowed = Allowed().find(name);
        if (allowed == Allowed().end())
            return "element " + name.toStdString();
        for (const auto& a : attribute.globalMatch(match.captured(3))) {
            if (!allowed->second.contains(a.captured(1)))
                return "attribute " + a.captured(1).toStdString() + " on " + name.toStdString();
            if (a.captured(1) == "colspan" && a.captured(2).toInt() > kMaxCellSpan)
                return "colspan " + a.captured(2).toStdString();
        }
        if (match.captured(1).isEmpty()) {
            images += name == "img";
            items += name == "li" || name == "dt" || name == "dd";
            cells += name == "td" || name == "th";
        }
        // These have no end tag to pop them, so on the stack they would be reported as left open.
        if (name == "br" || name == "hr" || name == "img")
            continue;
        if (match.captured(1).isEmpty()) {
            open.push_back(name);
            if ((lists += IsList(name)) > kMaxListDepth)
                return "lists nested too deep";
            if ((tables += name == "table") > 1)
                return "a table inside a table";
        } else if (open.empty() || open.back() != name) {
            return "</" + name.toStdString() + "> out of turn";
        } else {
            // Reached only when the innermost element matches, so both counts stay equal to the
            // lists and tables on the stack.
            lists -= IsList(name);
            tables -= name == "table";
            open.pop_back();
        }
    }
    if (page.mid(at).contains(u'<'))
        return "a stray < at the end";
    if (!open.empty())
        return "<" + open.back().toStdString() + "> left open";
    // Unlike the nesting counts, these are totals for the whole page and never go down.
    if (items > kMaxListItems || cells > kMaxHelpTableCells || images > kMaxHelpImages)
        return "more items, cells or pictures than allowed";
    return "";
}

std::string CheckHelpPage(const std::uint8_t* data, std::size_t size) {
    const QString in = DecodeHtml(std::string_view(reinterpret_cast<const char*>(data), size));
    const QString page = PrepareHelpMarkup(in).Html;
    // Every piece of text grows by at most an escape, every tag by the few
    // ends it implies, and formatting is reopened a bounded number of times.
    if (page.size() > 16 * in.size() + 64 * kMaxFormatRuns + 1024)
        return "the page grew from " + std::to_string(in.size()) + " to " +
               std::to_string(page.size()) + " characters";
    return UnsoundHelpPage(page);
}

} // namespace quorvane::fuzz
