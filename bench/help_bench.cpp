// Help > Contents over hostile help files: pages that a general HTML engine
// takes seconds or gigabytes to lay out, and pages as large as the viewer
// takes in the shapes that cost the most. Each iteration is the whole of
// Help > Contents up to a finished layout: the longest the window can be kept
// busy by a help file. peak_MB is how far the process's resident memory ever
// rose above where it stood before it opened its first help file: run one
// benchmark alone (--benchmark_filter) to read that benchmark's own.
#include "ui/common/message_box.h"
#include "ui/help/help_engine.h"
#include "ui/help/help_markup.h"
#include "ui/help/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

using namespace quorvane;

namespace {

class SilentMessages final : public MessageBox {
public:
    void ShowMessage(QWidget*, MessageIcon, const QString&, const QString&) override { ++Shown; }
    int Shown = 0;
};

// A line of /proc/self/status in KiB, such as "VmRSS:".
double StatusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::stod(line.substr(key.size()));
    }
    return 0;
}

std::string Repeated(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() + unit.size() <= bytes)
        text += unit;
    return text;
}

std::string Times(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

std::string Letters(std::size_t bytes) {
    std::string word(bytes, 'a');
    for (std::size_t i = 0; i < bytes; ++i)
        word[i] = static_cast<char>('a' + i % 26);
    return word;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An icon whose directory says 16x16 but whose one entry is a PNG of
// 5600x5600 pixels: 125 MB once decoded, a few KiB on disk.
std::string LyingIcon() {
    static const std::string icon = [] {
        QImage blank(5600, 5600, QImage::Format_Mono);
        blank.fill(0);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        blank.save(&buffer, "PNG");
        const auto le32 = [](std::uint32_t v) {
            return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        };
        std::string ico("\0\0\1\0\1\0", 6);
        ico +=
            std::string("\x10\x10\0\0\1\0\x20\0", 8) + le32(std::uint32_t(png.size())) + le32(22);
        return ico + png.toStdString();
    }();
    return icon;
}

// A help file's body, written into its folder beside what it links to.
using Page = std::function<std::string(const std::filesystem::path& folder)>;

void OpenHelp(benchmark::State& state, const Page& page) {
    static const double before = StatusKiB("VmRSS:");
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path file = folder / "lotto.hlp";
    WriteFile(file, page(folder));
    SilentMessages messages;
    ViewerHelpEngine engine({folder}, messages);
    bool shown = false;
    for (auto _ : state) {
        shown = engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0) != 0;
        if (shown)
            benchmark::DoNotOptimize(
                engine.Viewer()->Browser()->document()->documentLayout()->documentSize());
    }
    state.counters["peak_MB"] = (StatusKiB("VmHWM:") - before) / 1024;
    state.counters["shown"] = shown;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024;
}

std::string Html(const std::string& body) {
    return "<html><body>" + body + "</body></html>";
}

constexpr std::size_t kCap = kMaxHelpFileBytes - 100;

// What the issue measured: each took seconds or hundreds of megabytes before.
const Page kLineHeight = [](const auto&) {
    return Html(Times("<p style=\"line-height:1000000px\">x</p>", 10));
};
const Page kMargins = [](const auto&) {
    return Html(Times("<p style=\"margin:1000000px; padding:1000000px\">x</p>"
                      "<table cellpadding=1000000 cellspacing=1000000 style=\"margin:1000000px\">"
                      "<tr><td style=\"padding:1000000px\">y</td></tr></table>",
                      10));
};
const Page kTextareaTables = [](const auto&) {
    return Html("<textarea>" + Times("<table><tr><td>", 20) + "x</textarea>");
};
const Page kPseudoTags = [](const auto&) { return Html(Times("<1>", 87000)); };
const Page kTitleFlood = [](const auto&) { return Html(Repeated("<title>x</title>", kCap)); };
const Page kStyleFlood = [](const auto&) {
    return Html(Repeated("<style>p{color:red}</style>", kCap));
};
const Page kScriptFlood = [](const auto&) {
    return Html(Repeated("<script>var x=1;</script>", kCap));
};
const Page kImages = [](const auto&) {
    std::string images;
    for (int i = 0; i < 15000; ++i)
        images += "<img src=" + std::to_string(i) + ">";
    return Html(images);
};
const Page kColspan = [](const auto&) {
    return Html("<table>" + Times("<tr><td colspan=1000 rowspan=1000>x</td></tr>", 1000) +
                "</table>");
};
const Page kSelectors = [](const auto&) {
    return "<html><head><style>" + Repeated("p.a > b.c ~ i + u, ", 100u << 10) +
           "q {color:red}</style></head><body>" + Times("<p class=a><b class=c>x</b></p>", 100) +
           "</body></html>";
};
const Page kCombiningMarks = [](const auto&) { return Html("a" + Times("\xcc\x81", 131000)); };
const Page kLyingIcons = [](const std::filesystem::path& folder) {
    std::string images;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "bomb" + std::to_string(i) + ".ico";
        WriteFile(folder / name, LyingIcon());
        images += "<img src=\"" + name + "\">";
    }
    return Html(images);
};

// The largest pages the viewer takes, in the shapes that cost Qt the most.
const Page kShipped = [](const auto&) {
    std::ifstream in(QUORVANE_HELP_FILE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
};
const Page kOneWord = [](const auto&) { return Html("<p>" + Letters(kCap) + "</p>"); };
const Page kOneParagraph = [](const auto&) {
    return Html("<p>" + Repeated("lorem ipsum ", kCap) + "</p>");
};
const Page kParagraphs = [](const auto&) { return Html(Repeated("<p>lorem ipsum</p>", kCap)); };
const Page kLineBreaks = [](const auto&) { return Html(Repeated("x<br>", kCap)); };
const Page kRules = [](const auto&) { return Html(Repeated("<hr>", kCap)); };
const Page kBigTable = [](const auto&) {
    return Html("<table>" + Times("<tr><td>lorem</td><td>ipsum</td></tr>", kMaxHelpTableCells) +
                "</table>");
};
const Page kNested = [](const auto&) {
    return Html(Repeated("<div style=\"margin-left: 2px\"><ul><li><table><tr><td><b>x", kCap));
};
// Formatting that the page opens and closes out of turn, so that every word
// closes and reopens all the rest.
const Page kFormattingChurn = [](const auto&) {
    const std::string kinds[] = {"b", "i", "u", "s", "code", "kbd", "sub", "sup"};
    std::string units;
    for (const auto& kind : kinds)
        units += "</" + kind + ">x<" + kind + ">";
    return Html("<a href=l><b><i><u><s><code><kbd><sub><sup>" + Repeated(units, kCap - 100));
};
// Past the cap: refused before anything is read.
const Page kOneWord1MiB = [](const auto&) { return Html("<p>" + Letters(1u << 20) + "</p>"); };

BENCHMARK_CAPTURE(OpenHelp, line_height, kLineHeight)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, margins_and_paddings, kMargins)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, textarea_hiding_tables, kTextareaTables)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, pseudo_tags_87000, kPseudoTags)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, title_flood, kTitleFlood)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, style_flood, kStyleFlood)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, script_flood, kScriptFlood)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, images_15000, kImages)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, colspan_1000_rows, kColspan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, css_selectors_100KiB, kSelectors)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, combining_marks_131000, kCombiningMarks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, lying_icons_8, kLyingIcons)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, shipped_help, kShipped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, one_word_at_cap, kOneWord)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, one_paragraph_at_cap, kOneParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, paragraphs_at_cap, kParagraphs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, line_breaks_at_cap, kLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, rules_at_cap, kRules)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, table_at_cell_limit, kBigTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, nesting_at_cap, kNested)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, formatting_churn, kFormattingChurn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHelp, one_word_1MiB, kOneWord1MiB)->Unit(benchmark::kMillisecond);

} // namespace
