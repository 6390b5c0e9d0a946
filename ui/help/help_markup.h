#pragma once

#include <QString>
#include <QStringView>

#include "platform/regular_file.h"

#include <cstddef>
#include <string_view>

namespace quorvane {

// Help pages larger than this are refused: Qt lays a page out on the GUI
// thread in one go, about 1.3 s for each MiB of plain text.
inline constexpr std::size_t kMaxHelpFileBytes = 256u << 10;

// What a converted page holds at most. Past each limit the page's text is
// still shown, as plain text in the place where it stood.
//
// Longest run of text without a place to break the line: Qt lays out an
// unbroken word in time that grows with its square.
inline constexpr int kMaxUnbrokenRun = 64;
// Combining marks on one letter, as many as Unicode's stream-safe text allows;
// the rest are dropped. Qt shapes one cluster in time that grows with its square.
inline constexpr int kMaxCombiningMarks = 30;
// Paragraphs, headings, line breaks and rules in one page: past them the text
// runs on in one paragraph. Qt lays out each line in about 12 us.
inline constexpr int kMaxHelpLines = 10000;
// Lists inside one another; deeper ones continue the deepest.
inline constexpr int kMaxListDepth = 4;
// List items in one page: past them items are lines of text. Qt numbers each
// item in time that grows with the items before it.
inline constexpr int kMaxListItems = 1000;
// Pieces of emphasis, code and links in one page: past them the formatting
// no longer changes within a paragraph and is dropped after it.
inline constexpr int kMaxFormatRuns = 4000;
// Table cells in one page: past them a table's rows become lines of text.
// Tables inside tables are lines of text at once.
inline constexpr int kMaxHelpTableCells = 1000;
// Columns in one table row: a longer row goes on in the next.
inline constexpr int kMaxTableColumns = 16;
// Columns that one cell may span. Cells span no rows: Qt's layout of
// overlapping row spans costs many times that of the same cells without.
inline constexpr int kMaxCellSpan = 8;
// Pictures in one page: past them a picture is its alternative text.
inline constexpr int kMaxHelpImages = 100;
// Characters of a page's title kept for the window's title.
inline constexpr int kMaxHelpTitle = 200;
// Characters of one tag with its attributes; a longer one is text.
inline constexpr int kMaxTagLength = 2048;

// A help page as the viewer shows it.
struct HelpMarkup {
    QString Html;    // the page as converted; empty when refused
    QString Refusal; // why the page is not shown; empty when it is
};

// Converts a page, in one pass, into HTML made only of what a help page needs:
// headings, paragraphs, line breaks, emphasis, code and preformatted text,
// lists, links and anchors, simple tables and pictures, with no attribute
// but a link's target, an anchor's name, a picture's source, a table's border
// and a cell's column span. Every other element is dropped and its text kept;
// the text of style and script is dropped, the title's becomes the title only,
// and whatever only looks like markup is text. Every long run of text gets a
// zero-width space. The result is well-formed whatever the page was, and
// within the limits above, so that Qt lays it out in time linear in its size.
HelpMarkup PrepareHelpMarkup(QStringView html);

// A page as read: its bytes decoded and converted, or why it is not shown.
HelpMarkup PrepareHelpPage(const FileRead& read);

// A page's bytes as text: the encoding its own markup declares, UTF-8 otherwise.
QString DecodeHtml(std::string_view bytes);

// The look of every help page, since a page's own style is dropped.
QString HelpStyleSheet();

} // namespace quorvane
