/*
 * Checks how PrepareHelpMarkup turns HTML into the reduced markup of a help page, and how
 * DecodeHtml turns a page's bytes into text. Tables of named inputs go through Body, which cuts
 * out what lies between the body tags. The result is compared with exact markup, or handed to a
 * check of its own where it is too long to write out. Inputs that test a limit are built from the
 * kMax constants, so they follow when a limit changes. Two further tests give shuffled fragments
 * and the stored corpus to CheckHelpPage and expect an empty string back.
 */
#include "fuzz/help_page_target.h"
#include "tests/support/temp_folder.h"
#include "ui/help/help_markup.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace quorvane;
namespace fs = std::filesystem;

namespace {

// U+200B, the zero-width space: it shows nothing but lets a line wrap, and it is what the
// converter is expected to put into a run that is too long.
const QString kBreak(QChar(0x200B));

// The unit may be longer than one character, such as "&amp;" or a whole table row, so times counts
// units and not characters. Zero gives an empty text.
QString Repeated(const QString& unit, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// The converted page's body, which is all that a page decides.
QString Body(const QString& html) {
    const QString page = PrepareHelpMarkup(html).Html;
    // Six is the length of "<body>", so start is the first character after the tag. The end is
    // searched from the back, so that the page's own closing tag is the one found.
    const qsizetype start = page.indexOf("<body>") + 6;
    return page.mid(start, page.lastIndexOf("</body>") - start);
}

// Matches exact text: "<td>" leaves out cells that carry a colspan, while "<table" without its
// bracket also finds tables with attributes. The cast lets the result be compared with the int
// limits.
int Count(const QString& text, const QString& what) {
    return static_cast<int>(text.count(what));
}

TEST(PrepareHelpMarkup, KeepsWhatAHelpPageNeedsWithoutItsAttributes) {
    struct Case {
        const char* name;
        QString in, out;
    };
    // The output is rebuilt rather than copied. Neighbouring runs of the same format merge, so
    // <b>b</b> <strong>c</strong> gives one <b>b c</b>, and tt becomes code. Tags left open are
    // closed, and crossed ones are reopened: in <b><i>x</b>y</i> the i ends with the b and starts
    // again for y. Any border but 0 becomes border="1".
    const Case cases[] = {
        {"headings and paragraphs", "<h1>T</h1><p>a</p><h6>b</h6>", "<h1>T</h1><p>a</p><h6>b</h6>"},
        {"emphasis and code",
         "<p>a <b>b</b> <strong>c</strong> <i>d</i> <em>e</em> <code>f</code> "
         "<kbd>g</kbd> <tt>h</tt> <u>i</u> <sub>j</sub><sup>k</sup> <s>l</s>",
         "<p>a <b>b c</b> <i>d e</i> <code>f</code> <kbd>g</kbd> <code>h</code> "
         "<u>i</u> <sub>j</sub><sup>k</sup> <s>l</s></p>"},
        {"line breaks and rules", "a<br>b<hr>c", "a<br>b<hr>c"},
        {"preformatted text keeps its spaces", "<pre>\n a  b\n\tc</pre>", "<pre> a  b\n\tc</pre>"},
        {"lists, their items closed", "<ul><li>a<li>b</ul><ol><li>c</ol><dl><dt>d<dd>e</dl>",
         "<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol><dl><dt>d</dt><dd>e</dd></dl>"},
        {"a link's target only", R"(<a href="x.html#y" onclick="go" style="color:red">go</a>)",
         R"(<a href="x.html#y">go</a>)"},
        {"an anchor", R"(<h2><a name="n"></a>T</h2><p id=m>x)",
         R"(<h2><a name="n"></a>T</h2><p>x</p>)"},
        {"a picture's source only", R"(<img src="p.png" width="99999" style="height:9in" alt=a>)",
         R"(<img src="p.png">)"},
        {"a table, its border ours",
         R"(<table border=5 cellpadding=999 width=100000><tr><th>a<td colspan=2>b</table>)",
         R"(<table border="1" cellspacing="0" cellpadding="3"><tr><th>a</th>)"
         R"(<td colspan="2">b</td></tr></table>)"},
        {"a table without a border", "<table border=0><tr><td>a</td></tr></table>",
         R"(<table cellspacing="0" cellpadding="3"><tr><td>a</td></tr></table>)"},
        {"white space collapsed", "<p>  a \n\t b  </p>", "<p>a b</p>"},
        {"entities read, markup escaped", "<p>&lt;&amp;&gt; &#65;&#x42; &quot; &nbsp;&eacute;",
         QString::fromUtf8("<p>&lt;&amp;&gt; AB \" \xc2\xa0&eacute;</p>")},
        {"emphasis across paragraphs", "<b><p>a<p>b</b>c", "<p><b>a</b></p><p><b>b</b>c</p>"},
        {"misnested emphasis", "<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
        {"links do not nest", R"(<a href="1">a<a href="2">b</a>c)",
         R"(<a href="1">a</a><a href="2">b</a>c)"},
        {"quotes in attributes", R"(<a href='a"b&amp;c>d'>x</a>)",
         R"(<a href="a&quot;b&amp;c&gt;d">x</a>)"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all cases share one EXPECT line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Body(c.in).toStdString(), c.out.toStdString());
    }
}

TEST(PrepareHelpMarkup, MakesTextOfWhatOnlyLooksLikeMarkupAndDropsTheRest) {
    struct Case {
        const char* name;
        QString in, out;
    };
    // An entity without its semicolon is plain text, so "&amp &#65" has its ampersands escaped. A
    // block ends its line once: two divs in a row give a<br>b<br>, with no blank line between
    // them. The control character and the lone surrogate together leave a single U+FFFD, while
    // &#x110000; and &#0; give one each. That expected string is split before "b" because a hex
    // escape would otherwise take the b as another digit.
    const Case cases[] = {
        {"text that looks like a tag", "<1> <&x> < b> </ b> <>",
         "&lt;1&gt; &lt;&amp;x&gt; "
         "&lt; b&gt; &lt;/ b&gt; &lt;&gt;"},
        {"an unfinished tag", "a <b c=\"d", "a &lt;b c=\"d"},
        {"an unfinished entity", "&amp &#65 &#; &", "&amp;amp &amp;#65 &amp;#; &amp;"},
        {"a text field's markup", "<textarea><table><tr><td>x</textarea>y",
         "&lt;table&gt;&lt;tr&gt;&lt;td&gt;x<br>y"},
        {"style, script and comments", "<style>p{}</style><script>x(1)</script><!-- c -->a", "a"},
        {"an unclosed script hides the rest", "a<script>b<p>c", "a"},
        {"the title", "<title>T</title>a", "a"},
        {"style attributes", R"(<p style="line-height:1000000px">x</p>)", "<p>x</p>"},
        {"unknown elements, their text kept", R"(<span style="x">a</span><font size=7>b</font>)",
         "ab"},
        {"blocks end a line", "<div>a</div><div>b</div><section>c</section>", "a<br>b<br>c<br>"},
        {"forms", R"(<form><input value="v"><select><option>o</option></select></form>)", "o<br>"},
        {"a doctype and processing", "<!DOCTYPE html><?xml x?>a", "a"},
        {"controls and lone surrogates", QString("a") + QChar(1) + QChar(0xD800) + "b",
         QString::fromUtf8("a\xef\xbf\xbd"
                           "b")},
        {"a numeric entity past Unicode", "&#x110000;&#0;",
         QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Body(c.in).toStdString(), c.out.toStdString());
    }
}

TEST(PrepareHelpMarkup, TheTitleIsThePagesFirstClampedAndPlain) {
    const auto title = [](const QString& html) {
        const QString page = PrepareHelpMarkup(html).Html;
        // Seven is the length of "<title>". The first "</title>" is the right end because a
        // title's own < is escaped, as the &lt;b&gt; case shows.
        const qsizetype start = page.indexOf("<title>") + 7;
        return page.mid(start, page.indexOf("</title>") - start).toStdString();
    };
    EXPECT_EQ(title("<title> Quorvane\n Help </title><title>Other</title>"), "Quorvane Help");
    EXPECT_EQ(title("<title>a &amp; &lt;b&gt;</title>"), "a &amp; &lt;b&gt;");
    // This title is never closed, so the clamp has to work on a title that runs to the end of the
    // input. The expected length holds as long as kMaxHelpTitle is at most 5000.
    EXPECT_EQ(title("<title>" + QString(5000, 'x')), std::string(kMaxHelpTitle, 'x'));
    EXPECT_EQ(title("<p>none"), "");
}

TEST(PrepareHelpMarkup, BreaksLongRunsOfTextOnly) {
    const int n = kMaxUnbrokenRun;
    // Exactly as long as a run may be without a break; one more character must bring one.
    const QString a = Repeated("a", n);
    const QString smile = QString::fromUtf8("\U0001F600"); // two UTF-16 units
    struct Case {
        const char* name;
        QString in, out;
    };
    // Runs are counted in characters shown, not in source text or UTF-16 units: "&amp;" counts as
    // one, and so does a surrogate pair. The long word has 2n + 2 letters, so breaks come after n
    // and after 2n, and "aa" is left. A tag does not restart the count, so in a<b>b</b> the break
    // lands inside the b element, just before the character that goes over.
    const Case cases[] = {
        {"short words", "short words", "short words"},
        {"a long word", a + a + "aa", a + kBreak + a + kBreak + "aa"},
        {"spaces end a run", a + " " + a, a + " " + a},
        {"a tag does not end a run", a + "<b>b</b>", a + "<b>" + kBreak + "b</b>"},
        {"an entity is one character", Repeated("&amp;", n + 1),
         Repeated("&amp;", n) + kBreak + "&amp;"},
        {"a named entity is one character", Repeated("&eacute;", n + 1),
         Repeated("&eacute;", n) + kBreak + "&eacute;"},
        {"surrogate pairs stay whole", Repeated(smile, n + 1), Repeated(smile, n) + kBreak + smile},
        {"a < that starts no tag", Repeated("<", n + 1), Repeated("&lt;", n) + kBreak + "&lt;"},
        {"an empty script holds no text", "<script/>" + a + "a", a + kBreak + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Body(c.in).toStdString(), c.out.toStdString());
    }
}

TEST(PrepareHelpMarkup, ClampsWhatQtWouldTakeLongToLayOutAndKeepsTheText) {
    // U+0301, the combining acute accent, in UTF-8.
    const QString mark = QString::fromUtf8("\xcc\x81");
    QString cells;
    // The <= makes one cell more than the limit. Each cell's text carries its number, so the one
    // that must fall outside the table can be told from the others.
    for (int i = 0; i <= kMaxHelpTableCells; ++i)
        cells += QString("<td>c%1</td>").arg(i);
    QString images;
    // Again one too many. A single arg call fills both %1 marks, so picture 7 has the source 7 and
    // the alternative text i7.
    for (int i = 0; i <= kMaxHelpImages; ++i)
        images += QString("<img src=%1 alt=i%1>").arg(i);
    struct Case {
        const char* name;
        QString in;
        // Looks at the converted body by itself, since these outputs depend on the limits and can
        // be very long.
        std::function<void(const QString& out)> check;
    };
    const Case cases[] = {
        {"combining marks on one letter", "a" + Repeated(mark, 1000) + "b",
         [&](const QString& out) {
             EXPECT_EQ(out, "a" + Repeated(mark, kMaxCombiningMarks) + "b");
         }},
        {"marks after a space start again", Repeated("a" + Repeated(mark, 20) + " ", 3),
         [&](const QString& out) {
             // Builds the three marked letters joined by spaces: each a becomes " a", and mid(1)
             // drops the first space. The input's last space is expected to vanish. All 20 marks
             // stay on each letter, so the count must start again after a space.
             EXPECT_EQ(out, Repeated("a" + Repeated(mark, 20), 3).replace("a", " a").mid(1));
         }},
        {"spans", "<table><tr><td colspan=99999999999 rowspan=9>x</td><td colspan=0>y",
         [](const QString& out) {
             // The span asked for does not fit in 32 bits and must still end at the limit. The
             // bracket right after the colspan shows that the rowspan is gone, and a colspan of 0
             // leaves no attribute.
             EXPECT_TRUE(out.contains(QString("<td colspan=\"%1\">x").arg(kMaxCellSpan)));
             EXPECT_TRUE(out.contains("<td>y"));
         }},
        {"list items past the limit are lines",
         "<ol><li>a<ul>" + Repeated("<li>x", kMaxListItems) + "</ul><li>b</ol>after",
         [](const QString& out) {
             // The outer item takes one place, so the last inner x is already past the limit. It
             // and b then follow the closed lists as lines of their own.
             EXPECT_EQ(Count(out, "<li>"), kMaxListItems);
             EXPECT_TRUE(out.endsWith("</li></ol>x<br>b<br>after"));
         }},
        {"lines past the limit run on", Repeated("x<br>", kMaxHelpLines + 5) + "<hr><p>y<h1>z",
         [](const QString& out) {
             // Five breaks too many leave five x's joined by spaces. The rule, the paragraph and
             // the heading would each start a line too, so y and z run on as well.
             EXPECT_EQ(Count(out, "<br>"), kMaxHelpLines);
             EXPECT_TRUE(out.endsWith("<br>x x x x x y z"));
         }},
        {"formatting past the limit stays as it is",
         "<p>" + Repeated("<b>b</b> <i>i</i> ", kMaxFormatRuns) + "</p><p><b>plain",
         [](const QString& out) {
             EXPECT_EQ(Count(out, "<b>") + Count(out, "<i>"), kMaxFormatRuns);
             // Each <b> and </b> holds a letter b of its own; taking those away leaves the b's of
             // the text, none of which may be lost.
             EXPECT_EQ(Count(out, "b") - Count(out, "<b>") - Count(out, "</b>"), kMaxFormatRuns);
             EXPECT_TRUE(out.endsWith("<p>plain</p>"));
         }},
        {"lists nested deep", Repeated("<ul><li>x", 10) + Repeated("</ul>", 10) + "after",
         [](const QString& out) {
             // The lists beyond the depth limit vanish but their ten x's stay, and the surplus end
             // tags must not swallow the text that follows.
             EXPECT_EQ(Count(out, "<ul>"), kMaxListDepth);
             EXPECT_EQ(Count(out, "x"), 10);
             EXPECT_TRUE(out.endsWith("</ul>after"));
         }},
        {"tables inside tables are lines of text",
         Repeated("<table><tr><td>a</td><td>b</td></tr><tr><td>c", 20) + "x",
         [](const QString& out) {
             EXPECT_EQ(Count(out, "<table"), 1);
             // Only the outer table's a, b and c are cells. In the inner ones a space parts the
             // cells and a break ends the row, which gives "a b<br>".
             EXPECT_EQ(Count(out, "<td>"), 3);
             EXPECT_TRUE(out.contains("c<br>a b<br>c<br>a b<br>"));
             EXPECT_TRUE(out.endsWith("<br>cx</td></tr></table>"));
         }},
        {"cells past the limit are text", "<table><tr>" + cells + "</tr></table>after",
         [&](const QString& out) {
             EXPECT_EQ(Count(out, "<td>"), kMaxHelpTableCells);
             // The cell numbered with the limit itself is the first one too many, and its text
             // comes right after the closed table.
             EXPECT_TRUE(out.contains(QString("</table>c%1").arg(kMaxHelpTableCells)));
             EXPECT_TRUE(out.endsWith("after"));
         }},
        {"a long row goes on in the next",
         "<table><tr>" + Repeated("<td>x</td>", kMaxTableColumns + 1),
         [](const QString& out) {
             // The extra cell moves to a second row, so no cell is lost.
             EXPECT_EQ(Count(out, "<tr>"), 2);
             EXPECT_EQ(Count(out, "<td>"), kMaxTableColumns + 1);
         }},
        {"pictures past the limit are their text", images,
         [](const QString& out) {
             EXPECT_EQ(Count(out, "<img"), kMaxHelpImages);
             EXPECT_TRUE(out.endsWith(QString("i%1").arg(kMaxHelpImages)));
         }},
        {"a tag longer than the limit is text",
         "<a href=\"" + QString(kMaxTagLength, 'x') + "\">y</a>",
         [](const QString& out) {
             // The address alone is as long as the limit, so the whole tag exceeds it. It is then
             // shown as escaped text and no link is opened.
             EXPECT_TRUE(out.startsWith("&lt;a href="));
             EXPECT_FALSE(out.contains("<a"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Body(c.in));
    }
}

TEST(PrepareHelpMarkup, WhateverThePageTheResultIsSoundAndWithinTheLimits) {
    // Fragments of markup, shuffled together: every start and end in every order.
    const QStringList pieces = {"<p>",
                                "</p>",
                                "<h2>",
                                "</h2>",
                                "<pre>",
                                "</pre>",
                                "<b>",
                                "</b>",
                                "<i>",
                                "</i>",
                                "<a href=x>",
                                "<a name=y>",
                                "</a>",
                                "<ul>",
                                "</ul>",
                                "<ol>",
                                "<li>",
                                "</li>",
                                "<dl>",
                                "<dt>",
                                "<dd>",
                                "</dl>",
                                "<table border>",
                                "</table>",
                                "<tr>",
                                "</tr>",
                                "<td colspan=3>",
                                "</td>",
                                "<th>",
                                "<img src=z>",
                                "<br>",
                                "<hr>",
                                "<div>",
                                "</div>",
                                "text ",
                                "<1>",
                                "&amp;",
                                "<title>t</title>",
                                "<textarea>",
                                "</textarea>",
                                "<!--",
                                "-->",
                                "<style>",
                                "</style>",
                                "<b",
                                "\"",
                                "'",
                                "&#x301;",
                                "\n",
                                "<tbody>",
                                "<caption>",
                                "</html>",
                                "<body>"};
    // A fixed seed gives the same 300 pages on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int page = 0; page < 300; ++page) {
        QString html;
        for (int i = 0; i < 200; ++i) {
            // A linear congruential step; the unsigned product wraps modulo 2^32, which is well
            // defined.
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a short cycle, so they are shifted out
            // before the remainder picks a piece.
            html += pieces[static_cast<qsizetype>((seed >> 8) % pieces.size())];
        }
        // Puts the whole page into the failure message, since a shuffled page has no name to find
        // it by.
        SCOPED_TRACE(html.toStdString());
        const QByteArray bytes = html.toUtf8();
        // Stops at the first page that fails, whereas the corpus test below goes on and reports
        // every failing file.
        ASSERT_EQ(quorvane::fuzz::CheckHelpPage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                static_cast<std::size_t>(bytes.size())),
                  "");
    }
}

TEST(PrepareHelpMarkup, EveryInputTheFuzzerKeptKeepsThePromises) {
    const fs::path corpus = fs::path(QUORVANE_FUZZ_CORPUS) / "help_page";
    int inputs = 0;
    // Throws when the folder does not exist, which fails the test.
    for (const auto& file : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(file.path().filename().string());
        const std::string input = quorvane::testing::ReadBytes(file.path());
        EXPECT_EQ(quorvane::fuzz::CheckHelpPage(reinterpret_cast<const std::uint8_t*>(input.data()),
                                                input.size()),
                  "");
        ++inputs;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(inputs, 0) << "no corpus in " << corpus;
}

TEST(DecodeHtml, TakesTheDeclaredEncodingElseUtf8) {
    EXPECT_EQ(DecodeHtml("<p>caf\xc3\xa9</p>"), QString::fromUtf8("<p>caf\xc3\xa9</p>"));
    // A lone E9 byte is é in ISO 8859-1 but malformed in UTF-8, so the result shows that the
    // declaration was followed. The meta tag itself stays in the decoded text.
    EXPECT_EQ(DecodeHtml("<meta charset=\"iso-8859-1\"><p>caf\xe9"),
              QString::fromUtf8("<meta charset=\"iso-8859-1\"><p>caf\xc3\xa9"));
}

} // namespace
