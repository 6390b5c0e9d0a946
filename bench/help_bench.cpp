// Opening a help file as large as the viewer takes, in the shapes that cost Qt
// the most to lay out, and one past each limit, which must be refused at once.
// Each iteration is the whole of Help > Contents up to a finished layout: the
// longest the window can be kept busy by a help file.
#include "ui/common/message_box.h"
#include "ui/help/help_engine.h"
#include "ui/help/help_markup.h"
#include "ui/help/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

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

std::string Repeated(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() + unit.size() <= bytes)
        text += unit;
    return text;
}

std::string Letters(std::size_t bytes) {
    std::string word(bytes, 'a');
    for (std::size_t i = 0; i < bytes; ++i)
        word[i] = static_cast<char>('a' + i % 26);
    return word;
}

// The body of a page of about the given size.
using Shape = std::function<std::string(std::size_t bytes)>;

void OpenHelp(benchmark::State& state, const Shape& shape, std::size_t bytes) {
    QTemporaryDir folder;
    const std::filesystem::path file = folder.path().toStdString() + "/lotto.hlp";
    std::ofstream(file, std::ios::binary) << "<html><body>" << shape(bytes) << "</body></html>";
    SilentMessages messages;
    ViewerHelpEngine engine({folder.path().toStdString()}, messages);
    bool shown = false;
    for (auto _ : state) {
        shown = engine.WinHelpA(0, "lotto.hlp", HELP_CONTENTS, 0) != 0;
        if (shown)
            benchmark::DoNotOptimize(
                engine.Viewer()->Browser()->document()->documentLayout()->documentSize());
    }
    state.counters["shown"] = shown;
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024;
}

const Shape kOneWord = [](std::size_t bytes) { return "<p>" + Letters(bytes) + "</p>"; };
const Shape kOneParagraph = [](std::size_t bytes) {
    return "<p>" + Repeated("lorem ipsum ", bytes) + "</p>";
};
const Shape kParagraphs = [](std::size_t bytes) { return Repeated("<p>lorem ipsum</p>", bytes); };
const Shape kBigTable = [](std::size_t) {
    std::string rows;
    for (int i = 0; i < kMaxHelpTableCells / 2; ++i)
        rows += "<tr><td>lorem</td><td>ipsum</td></tr>";
    return "<table>" + rows + "</table>";
};
const Shape kNestedTables = [](std::size_t) {
    std::string tables;
    for (int i = 0; i < kMaxHelpTableNesting; ++i)
        tables += "<table border=1 cellpadding=4><tr><td>lorem</td><td>";
    return tables + "ipsum";
};
const Shape kNestedElements = [](std::size_t bytes) {
    std::string divs;
    for (int i = 0; i < kMaxHelpNesting; ++i)
        divs += "<div style=\"margin-left: 2px\">x";
    return divs + Repeated("<p>lorem ipsum</p>", bytes - divs.size());
};

constexpr std::size_t kCap = kMaxHelpFileBytes - 100;

BENCHMARK_CAPTURE(OpenHelp, one_word_at_cap, kOneWord, kCap);
BENCHMARK_CAPTURE(OpenHelp, one_paragraph_at_cap, kOneParagraph, kCap);
BENCHMARK_CAPTURE(OpenHelp, paragraphs_at_cap, kParagraphs, kCap);
BENCHMARK_CAPTURE(OpenHelp, table_at_cell_limit, kBigTable, 0);
BENCHMARK_CAPTURE(OpenHelp, tables_nested_to_limit, kNestedTables, 0);
BENCHMARK_CAPTURE(OpenHelp, elements_nested_to_limit, kNestedElements, kCap);
// Past the cap: refused before anything is read.
BENCHMARK_CAPTURE(OpenHelp, one_word_1MiB, kOneWord, 1u << 20);
BENCHMARK_CAPTURE(OpenHelp, one_word_4MiB, kOneWord, 4u << 20);

} // namespace
