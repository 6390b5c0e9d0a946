#pragma once

#include <QString>
#include <QStringView>

#include "platform/regular_file.h"

#include <string_view>

namespace quorvane {

// Longest run of text without a place to break the line that a page keeps.
// Qt lays out an unbroken word in time that grows with its square.
inline constexpr int kMaxUnbrokenRun = 64;
// Elements open inside one another. Qt's parser and layout slow down with the
// square of the depth.
inline constexpr int kMaxHelpNesting = 48;
// Tables inside one another: Qt's layout doubles its work with each level.
inline constexpr int kMaxHelpTableNesting = 6;
// Table cells in one page, each costing Qt's layout about 0.1 ms.
inline constexpr int kMaxHelpTableCells = 2000;

// A help page as the viewer shows it.
struct HelpMarkup {
    QString Html;    // the page, with a zero-width space in every long run of text
    QString Refusal; // why the page is not shown; empty when it is
};

// Checks a page against the limits above and breaks its long runs of text.
// Tags, attributes, entities, comments and the text of style, script and title
// elements are kept as they are.
HelpMarkup PrepareHelpMarkup(QStringView html);

// A page as read: its bytes decoded and prepared, or why it is not shown,
// whether the read or the markup refused it.
HelpMarkup PrepareHelpPage(const FileRead& read);

// A page's bytes as text: the encoding its own markup declares, UTF-8 otherwise.
QString DecodeHtml(std::string_view bytes);

} // namespace quorvane
