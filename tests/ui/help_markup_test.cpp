#include "platform/regular_file.h"
#include "tests/support/temp_folder.h"
#include "ui/help/help_markup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

using namespace quorvane;
using quorvane::testing::TempFolder;
using quorvane::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

const QString kBreak(QChar(0x200B));

QString Repeated(const QString& unit, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

TEST(PrepareHelpMarkup, BreaksLongRunsOfTextOnlyAndKeepsTheMarkup) {
    const int n = kMaxUnbrokenRun;
    const QString a = Repeated("a", n);
    const QString smile = QString::fromUtf8("\U0001F600"); // two UTF-16 units
    struct Case {
        const char* name;
        QString in, out;
    };
    const Case cases[] = {
        {"short words", "<p>short words</p>", "<p>short words</p>"},
        {"a long word", "<p>" + a + a + "aa</p>", "<p>" + a + kBreak + a + kBreak + "aa</p>"},
        {"spaces end a run", "<p>" + a + " " + a + "</p>", "<p>" + a + " " + a + "</p>"},
        {"a tag does not end a run", a + "<b>b</b>", a + "<b>" + kBreak + "b</b>"},
        {"attributes", "<a href=\"" + a + a + "\" title='x>y'>z</a>",
         "<a href=\"" + a + a + "\" title='x>y'>z</a>"},
        {"an entity is one character", Repeated("&amp;", n + 1),
         Repeated("&amp;", n) + kBreak + "&amp;"},
        {"a lone ampersand", Repeated("&", n + 1), Repeated("&", n) + kBreak + "&"},
        {"a comment", "<!--" + a + a + "-->", "<!--" + a + a + "-->"},
        {"title and style", "<title>" + a + a + "</title><style>" + a + a + "</style>",
         "<title>" + a + a + "</title><style>" + a + a + "</style>"},
        {"surrogate pairs stay whole", Repeated(smile, n / 2 + 1),
         Repeated(smile, n / 2) + kBreak + smile},
        {"a < that starts no tag", Repeated("<", n + 1), Repeated("<", n) + kBreak + "<"},
        {"an empty script holds no text", "<script/>" + a + "a", "<script/>" + a + kBreak + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpMarkup page = PrepareHelpMarkup(c.in);
        EXPECT_EQ(page.Refusal, "");
        EXPECT_EQ(page.Html.toStdString(), c.out.toStdString());
    }
}

TEST(PrepareHelpMarkup, RefusesMarkupThatQtWouldTakeTooLongToLayOut) {
    struct Case {
        const char* name;
        QString html;
        QString refusal; // empty when the page is shown
    };
    const QString cell = "<td>x</td>";
    const Case cases[] = {
        {"tables at the limit", Repeated("<table><tr><td>", kMaxHelpTableNesting), ""},
        {"tables past it", Repeated("<table><tr><td>", kMaxHelpTableNesting + 1),
         "its tables are nested too deeply"},
        {"closed tables side by side",
         Repeated("<table><tr><td>x</td></tr></table>", kMaxHelpTableNesting + 1), ""},
        {"elements at the limit", Repeated("<div>", kMaxHelpNesting), ""},
        {"elements past it", Repeated("<div>", kMaxHelpNesting + 1),
         "its elements are nested too deeply"},
        {"an end tag closes what was left open inside",
         Repeated("<div><b><i>x</div>", kMaxHelpNesting), ""},
        {"paragraphs and items need no end tag", Repeated("<p>x<li>y<br>", 1000), ""},
        {"cells at the limit", "<table><tr>" + Repeated(cell, kMaxHelpTableCells), ""},
        {"cells past it", "<table><tr>" + Repeated(cell, kMaxHelpTableCells + 1),
         "it has too many table cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpMarkup page = PrepareHelpMarkup(c.html);
        EXPECT_EQ(page.Refusal, c.refusal);
        EXPECT_EQ(page.Html.isEmpty(), !c.refusal.isEmpty());
    }
}

TEST(DecodeHtml, TakesTheDeclaredEncodingElseUtf8) {
    EXPECT_EQ(DecodeHtml("<p>caf\xc3\xa9</p>"), QString::fromUtf8("<p>caf\xc3\xa9</p>"));
    EXPECT_EQ(DecodeHtml("<meta charset=\"iso-8859-1\"><p>caf\xe9"),
              QString::fromUtf8("<meta charset=\"iso-8859-1\"><p>caf\xc3\xa9"));
}

TEST(ReadRegularFile, ReadsOnlyARegularFileUnderTheCap) {
    TempFolder folder;
    const fs::path path = folder.Path() / "file";
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        std::string refusal; // empty when read
    };
    const Case cases[] = {
        {"at the cap",
         [&] {
             WriteBytes(path, std::string(100, 'x'));
             return path;
         },
         ""},
        {"empty",
         [&] {
             WriteBytes(path, "");
             return path;
         },
         ""},
        {"past the cap",
         [&] {
             WriteBytes(path, std::string(101, 'x'));
             return path;
         },
         "it is larger than 100 bytes"},
        {"a pipe",
         [&] {
             ::mkfifo((folder.Path() / "pipe").c_str(), 0600);
             return folder.Path() / "pipe";
         },
         "it is not a regular file"},
        {"a device", [] { return fs::path("/dev/zero"); }, "it is not a regular file"},
        {"a folder", [&] { return folder.Path(); }, "it is not a regular file"},
        {"nothing", [&] { return folder.Path() / "none"; }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.make();
        const FileRead read = ReadRegularFile(file, 100);
        EXPECT_EQ(read.Refusal, c.refusal);
        if (c.refusal.empty()) {
            EXPECT_EQ(read.Bytes.size(), fs::file_size(file));
        }
    }
}

} // namespace
