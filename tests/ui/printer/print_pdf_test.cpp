// The printer layer on a real QPrinter, printing to PDF files read back with poppler's tools.
#include "print/print_text_file.h"
#include "tests/support/built_plugins.h"
#include "tests/support/open_files.h"
#include "tests/support/print_modal_answer.h"
#include "tests/support/print_steps.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiny_tmpfs.h"
#include "ui/print/print_devices.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/qt_printer.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/stat.h>

using namespace quorvane;
using quorvane::testing::BuiltPrinterPlugin;
using quorvane::testing::PrintTextFile;

static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Stands in for the user's choices in the printer dialog.
class ChoosingDialog final : public PrinterDialog {
public:
    explicit ChoosingDialog(std::function<void()> choose) : m_choose(std::move(choose)) {}
    void ShowPrinter() override {
        if (m_choose)
            m_choose();
    }

private:
    std::function<void()> m_choose;
};

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PrintPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_pdf);
    }

    std::string Write(const std::string& bytes) {
        const std::string path = m_folder.filePath("file.txt").toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    void Print(const std::string& bytes, std::function<void()> choose = {}) {
        ChoosingDialog dialog(std::move(choose));
        PrintTextFile(Write(bytes), dialog, m_qtPrinter);
    }

    // The printed text page by page, each line with its runs of spaces made one
    // (the layout's guess at spacing is not exact) and its empty lines dropped.
    std::vector<std::string> Pages() {
        std::vector<std::string> pages;
        const QString text = RunTool("pdftotext", {"-layout", m_pdf, "-"});
        for (const QString& page : text.split('\f', Qt::SkipEmptyParts)) {
            QStringList lines;
            for (const QString& line : page.split('\n', Qt::SkipEmptyParts))
                lines << line.simplified();
            pages.push_back(lines.join('\n').toStdString());
        }
        return pages;
    }

    QString Info(const QString& field) {
        for (const QString& line : RunTool("pdfinfo", {m_pdf}).split('\n'))
            if (line.startsWith(field + ':'))
                return line.mid(field.size() + 1).trimmed();
        return {};
    }

    QTemporaryDir m_folder;
    QString m_pdf = m_folder.filePath("out.pdf");
    QPrinter m_printer{QPrinter::HighResolution};
    QtPrinter m_qtPrinter{m_printer};
};

TEST_F(PrintPdfTest, PrintsTheFilesLinesInPortraitEvenWhenLandscapeWasChosen) {
    Print("          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\r\n\r\n"
          "          SUPER 7 WINNERS:  2,  9,  15,  21,  33,  40,  47\r\n\r\n",
          [this] { m_printer.setPageOrientation(QPageLayout::Landscape); });

    ASSERT_TRUE(QFile::exists(m_pdf));
    EXPECT_EQ(Pages(), std::vector<std::string>{"LOTTO 649 WINNERS: 3, 12, 19, 27, 38, 45\n"
                                                "SUPER 7 WINNERS: 2, 9, 15, 21, 33, 40, 47"});
    EXPECT_EQ(Info("Page size"), "595 x 842 pts (A4)"); // landscape would be 842 x 595
    EXPECT_EQ(Info("Page rot"), "0");
}

TEST(PaperOfSize, TakesTheLocalesMillimetresAsTheStandardPaperTheyName) {
    struct Case {
        int width, height;
        QSize points;
        QPageSize::PageSizeId id;
    };
    const Case cases[]{
        {216, 279, {612, 792}, QPageSize::Letter}, // Canada, the United States
        {210, 297, {595, 842}, QPageSize::A4},     // France and most others
        {216, 356, {612, 1008}, QPageSize::Legal}, // the Philippines
        {0, 0, {595, 842}, QPageSize::A4},         // a locale that names none
        {100, 150, {283, 425}, QPageSize::Custom},
    };
    for (const Case& c : cases) {
        const QPageSize paper = PaperOfSize(c.width, c.height);
        EXPECT_EQ(paper.id(), c.id) << c.width << " x " << c.height;
        EXPECT_EQ(paper.sizePoints(), c.points) << c.width << " x " << c.height;
    }
}

// The leak checker's switches, where the build has one.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

// The locales the paper cases print under, compiled from the C library's
// sources into a folder of the test's own, as a machine may have none
// installed. Empty where they cannot be made, with the reason in `why`.
class TestLocales {
public:
    TestLocales() {
        const QString sources = QStringLiteral("/usr/share/i18n/locales");
        if (!QFile::exists(sources + QStringLiteral("/en_CA"))) {
            m_why = "the C library's locale sources are missing (Debian's locales package)";
            return;
        }
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const char* name : {"en_CA", "fr_CA", "en_US", "fr_FR"}) {
            auto& run = runs.emplace_back(std::make_unique<QProcess>());
            run->start("localedef",
                       {"-i", name, "-f", "UTF-8", m_folder.filePath(QString(name) + ".UTF-8")});
        }
        for (auto& run : runs)
            run->waitForFinished(60000);
        if (!QFile::exists(m_folder.filePath("fr_FR.UTF-8/LC_PAPER")))
            m_why = "localedef could not compile the locales";
    }
    const std::string& Why() const { return m_why; }
    // The locale of that name for paper, or nullptr.
    locale_t Paper(const std::string& name) const {
        const QByteArray folder = QFile::encodeName(m_folder.path());
        const char* before = std::getenv("LOCPATH");
        const std::string saved = before ? before : "";
        setenv("LOCPATH", folder.constData(), 1);
        // The C library keeps what it read of LOCPATH for good: not a leak of ours.
        if (__lsan_disable)
            __lsan_disable();
        locale_t locale = newlocale(LC_PAPER_MASK, name.c_str(), nullptr);
        if (__lsan_enable)
            __lsan_enable();
        if (before)
            setenv("LOCPATH", saved.c_str(), 1);
        else
            unsetenv("LOCPATH");
        return locale;
    }

private:
    QTemporaryDir m_folder;
    std::string m_why;
};

struct LocalePaperCase {
    const char* locale;
    QPageSize::PageSizeId paper;
    const char* pageSize; // as pdfinfo reads it
    friend void PrintTo(const LocalePaperCase& c, std::ostream* os) { *os << c.locale; }
};

class LocalePaperTest : public PrintPdfTest, public ::testing::WithParamInterface<LocalePaperCase> {
protected:
    static void SetUpTestSuite() { s_locales = new TestLocales; }
    static void TearDownTestSuite() {
        delete s_locales;
        s_locales = nullptr;
    }
    void SetUp() override {
        PrintPdfTest::SetUp();
        if (!s_locales->Why().empty())
            GTEST_SKIP() << s_locales->Why();
        m_locale = s_locales->Paper(std::string(GetParam().locale) + ".UTF-8");
        ASSERT_NE(m_locale, nullptr) << GetParam().locale;
        m_before = uselocale(m_locale);
    }
    void TearDown() override {
        if (m_locale) {
            uselocale(m_before);
            freelocale(m_locale);
        }
    }

    static TestLocales* s_locales;
    // A paper other than the locale's, as a user might pick in the dialog.
    QPageSize::PageSizeId m_picked =
        GetParam().paper == QPageSize::A4 ? QPageSize::A5 : QPageSize::A4;
    locale_t m_locale = nullptr;
    locale_t m_before = nullptr;
};
TestLocales* LocalePaperTest::s_locales = nullptr;

TEST_P(LocalePaperTest, APdfComesOnTheLocalesPaper) {
    UseDestinationPaper(m_printer);
    Print("          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\r\n");
    EXPECT_EQ(Info("Page size"), GetParam().pageSize);
}

// The program's own devices and printer dialog: each dialog starts on the
// locale's paper, a paper picked in one holds for its print only, and
// whatever the dialog's orientation the page is portrait.
TEST_P(LocalePaperTest, EachDialogStartsOnItAndAPickHoldsForItsPrintOnly) {
    QtPrintDevices devices({}, nullptr, BuiltPrinterPlugin());
    std::vector<QString> shown;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        shown.push_back(dialog.printer()->pageLayout().pageSize().name());
        dialog.findChild<QLineEdit*>("filename")->setText(m_pdf);
        dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        if (shown.size() == 1)
            dialog.printer()->setPageSize(QPageSize(m_picked));
        dialog.accept();
    });
    const std::string file = Write("line\n");
    PrintTextFile(file, devices.CdlPrint(), devices.PrinterObject());
    EXPECT_EQ(Info("Page size"),
              m_picked == QPageSize::A4 ? "595 x 842 pts (A4)" : "420 x 595 pts (A5)");
    PrintTextFile(file, devices.CdlPrint(), devices.PrinterObject());
    EXPECT_EQ(Info("Page size"), GetParam().pageSize);
    EXPECT_EQ(shown, (std::vector<QString>{QPageSize(GetParam().paper).name(),
                                           QPageSize(GetParam().paper).name()}));
}

INSTANTIATE_TEST_SUITE_P(
    Paper, LocalePaperTest,
    ::testing::Values(LocalePaperCase{"en_CA", QPageSize::Letter, "612 x 792 pts (letter)"},
                      LocalePaperCase{"fr_CA", QPageSize::Letter, "612 x 792 pts (letter)"},
                      LocalePaperCase{"en_US", QPageSize::Letter, "612 x 792 pts (letter)"},
                      LocalePaperCase{"fr_FR", QPageSize::A4, "595 x 842 pts (A4)"}),
    [](const auto& info) { return std::string(info.param.locale); });

TEST_F(PrintPdfTest, LongFileRunsOntoFurtherPagesInOrder) {
    std::string bytes;
    std::string expected;
    for (int i = 1; i <= 200; ++i) {
        bytes += "line " + std::to_string(i) + "\n";
        expected += "line " + std::to_string(i) + "\n";
    }
    Print(bytes);

    const std::vector<std::string> pages = Pages();
    EXPECT_EQ(Info("Pages").toInt(), static_cast<int>(pages.size()));
    ASSERT_GT(pages.size(), 1u);
    std::string printed;
    for (const std::string& page : pages)
        printed += page + "\n";
    EXPECT_EQ(printed, expected);
}

TEST_F(PrintPdfTest, KeepsToThePageRangeChosenInTheDialog) {
    std::string bytes;
    for (int i = 1; i <= 200; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    Print(bytes, [this] {
        m_printer.setPrintRange(QPrinter::PageRange);
        m_printer.setFromTo(2, 2);
    });

    const std::vector<std::string> pages = Pages();
    EXPECT_EQ(Info("Pages"), "1");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].starts_with("line 1\n")) << pages[0];
    EXPECT_NE(pages[0].find("line 100\n"), std::string::npos) << pages[0];
}

TEST_F(PrintPdfTest, BytesThatAreNotUtf8StillPrint) {
    Print(std::string("caf\xe9 \xff\n"
                      "a\0b\x01z\n"
                      "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\n",
                      22));
    // The control bytes print as U+FFFD, which poppler shows as the font has it.
    const std::vector<std::string> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].starts_with("caf\xc3\xa9 \xc3\xbf\na")) << pages[0];
    EXPECT_TRUE(pages[0].ends_with("z\n\xc3\xa9t\xc3\xa9 \xe2\x82\xac")) << pages[0];
}

// The words of each printed line in the order they stand on the page, left
// to right, from poppler's boxes (its text output would put right-to-left
// letters back into an order of its own).
std::vector<std::string> LinesAsPlaced(const QString& pdf) {
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::map<int, std::map<double, QString>> lines; // by height, then by left edge
    auto match = word.globalMatch(RunTool("pdftotext", {"-bbox", pdf, "-"}));
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        QString text = found.captured(3);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        lines[qRound(found.captured(2).toDouble())][found.captured(1).toDouble()] = text;
    }
    std::vector<std::string> placed;
    for (const auto& [height, words] : lines) {
        QStringList line;
        for (const auto& [left, text] : words)
            line << text;
        placed.push_back(line.join(' ').toStdString());
    }
    return placed;
}

TEST_F(PrintPdfTest, EveryCharacterStandsInItsPlaceLeftToRight) {
    // Characters a page would not show, and characters that would reorder the line.
    Print("a\u200Bb\u00ADc\uFEFFd\u2060e\n"
          "f\u2066g\u2067h\u2068i\u2069j\n"
          "x\u202Eyz 1 2\n"
          "\u05D0 \u05D1 \u05D2 3 \u0627 \u0628 \u062A\n");
    EXPECT_EQ(LinesAsPlaced(m_pdf),
              (std::vector<std::string>{"a<U+200B>b<U+00AD>c<U+FEFF>d<U+2060>e",
                                        "f<U+2066>g<U+2067>h<U+2068>i<U+2069>j", "x<U+202E>yz 1 2",
                                        "\u05D0 \u05D1 \u05D2 3 \u0627 \u0628 \u062A"}));
}

TEST_F(PrintPdfTest, DocumentIsTitledWithTheFilesName) {
    Print("x\n");
    EXPECT_EQ(Info("Title"), "file.txt");
}

struct WrapCase {
    const char* name;
    std::string line;
    int minRows;
    int minPages;
    bool wholeWords;     // broken at spaces only
    std::string printed; // the line as UTF-8, when it is not
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class WrapTest : public PrintPdfTest, public ::testing::WithParamInterface<WrapCase> {};

std::string WithoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// A line too wide for the page goes on in further rows, on further pages
// when it must: nothing of it is lost, nothing reordered.
TEST_P(WrapTest, PrintsAWideLineWholeInRows) {
    Print(GetParam().line + "\n");
    const std::vector<std::string> pages = Pages();
    std::string printed;
    for (const std::string& page : pages)
        printed += page + "\n";
    const std::string& expected = GetParam().printed.empty() ? GetParam().line : GetParam().printed;
    EXPECT_EQ(WithoutSpaces(printed), WithoutSpaces(expected));
    EXPECT_GE(std::count(printed.begin(), printed.end(), '\n'), GetParam().minRows) << printed;
    EXPECT_GE(static_cast<int>(pages.size()), GetParam().minPages);
    if (GetParam().wholeWords) {
        std::istringstream words(printed);
        for (std::string word; words >> word;)
            EXPECT_TRUE(word.size() == 5 && word.starts_with('w')) << word;
    }
}

std::string Words(int count) {
    std::string line;
    for (int i = 0; i < count; ++i)
        line += (i ? " w" : "w") + std::to_string(1000 + i);
    return line;
}

std::string Digits(int count) {
    std::string line;
    for (int i = 0; i < count; ++i)
        line += static_cast<char>('0' + i % 10);
    return line;
}

std::string Degrees(int count) {
    std::string line;
    for (int i = 0; i < count; ++i)
        line += "\xc2\xb0";
    return line;
}

// About ninety characters fit across a portrait A4 page.
INSTANTIATE_TEST_SUITE_P(
    Lines, WrapTest,
    ::testing::Values(WrapCase{"AtSpaces", Words(50), 3, 1, true, {}},
                      WrapCase{"AtTheEdge", Digits(300), 3, 1, false, {}},
                      WrapCase{"OntoFurtherPages", Digits(9000), 90, 2, false, {}},
                      WrapCase{"Latin1", "START" + std::string(600, '\xb0') + "LATER", 6, 1, false,
                               "START" + Degrees(600) + "LATER"}),
    [](const auto& info) { return info.param.name; });

// A line without a space is broken where the page ends, not before: each full
// row holds as many characters as fit across the page in the 10-point
// fixed-pitch font it is printed in.
TEST_F(PrintPdfTest, ALineWithoutSpacesIsBrokenAtThePageEdge) {
    const std::string line = Digits(400);
    Print(line + "\n");
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    const QFontMetricsF metrics(font, &m_printer);
    const auto fit = static_cast<std::size_t>(m_printer.width() / metrics.horizontalAdvance('0'));
    ASSERT_GT(fit, 50u) << "about ninety characters fit across a portrait A4 page";

    const std::vector<std::string> pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> rows;
    std::istringstream text(pages[0]);
    for (std::string row; std::getline(text, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), (line.size() + fit - 1) / fit) << pages[0];
    std::string printed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 1 < rows.size()) {
            EXPECT_EQ(rows[i].size(), fit) << "row " << i;
        }
        printed += rows[i];
    }
    EXPECT_EQ(printed, line);
}

TEST_F(PrintPdfTest, AbandonedDocumentLeavesNoFile) {
    m_qtPrinter.SetOrientation(PageOrientation::Portrait);
    m_qtPrinter.PrintLinePiece("half", true);
    m_qtPrinter.AbortDoc();
    m_qtPrinter.EndDoc();
    EXPECT_FALSE(QFile::exists(m_pdf));
}

TEST_F(PrintPdfTest, CancelAfterTheLastPageKeepsThePdfThatWasThere) {
    { std::ofstream(m_pdf.toStdString()) << "an earlier print"; }
    PrintMonitor monitor;
    m_qtPrinter.Watch(&monitor);
    m_qtPrinter.PrintLinePiece("the last line", true);
    monitor.Cancel = true;
    EXPECT_THROW(m_qtPrinter.EndDoc(), PrintCancelled);
    m_qtPrinter.Watch(nullptr);
    std::ifstream in(m_pdf.toStdString());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier print");
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Hidden | QDir::Files).size(), 1)
        << "no hidden partial file";
}

TEST_F(PrintPdfTest, OrientationTurnsTheQPrintersPage) {
    m_qtPrinter.SetOrientation(PageOrientation::Landscape);
    EXPECT_EQ(m_printer.pageLayout().orientation(), QPageLayout::Landscape);
    m_qtPrinter.SetOrientation(PageOrientation::Portrait);
    EXPECT_EQ(m_printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrintPdfTest, UnwritableOutputFailsWithoutAFile) {
    m_printer.setOutputFileName(m_folder.filePath("missing/out.pdf"));
    EXPECT_THROW(
        {
            m_qtPrinter.PrintLinePiece("text", true);
            m_qtPrinter.EndDoc();
        },
        std::runtime_error);
    EXPECT_FALSE(QFile::exists(m_folder.filePath("missing/out.pdf")));
}

TEST_F(PrintPdfTest, APdfReplacedKeepsItsModeAndALinkIsWrittenAtItsTarget) {
    namespace fs = std::filesystem;
    const fs::path folder = m_folder.path().toStdString();
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directory(elsewhere);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const auto mode = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::mask;
    };
    struct Case {
        const char* name;
        bool existing;    // the target is there before the print
        fs::perms before; // its mode then
        bool link;        // the chosen name is a symbolic link to the target
        bool relative;    // named from the working folder, the link's target too
    };
    const Case cases[] = {
        {"new file", false, {}, false, false},
        {"private file replaced", true, fs::perms(0600), false, false},
        {"group-readable file replaced", true, fs::perms(0640), false, false},
        {"link to a file", true, fs::perms(0600), true, false},
        {"link to no file yet", false, {}, true, false},
        {"relative link in the working folder", true, fs::perms(0600), true, true},
    };
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A relative link names a file beside it, as "real.pdf".
        const fs::path target =
            c.relative ? folder / "real.pdf" : (c.link ? elsewhere : folder) / "chosen.pdf";
        const fs::path chosen = folder / "chosen.pdf";
        fs::remove(chosen);
        fs::remove(target);
        if (c.existing) {
            std::ofstream(target) << "old";
            fs::permissions(target, c.before);
        }
        if (c.link)
            fs::create_symlink(c.relative ? target.lexically_relative(folder) : target, chosen);
        const fs::path named = c.relative ? chosen.filename() : chosen;
        fs::current_path(c.relative ? folder : before);
        m_printer.setOutputFileName(QString::fromStdString(named.string()));
        Print("printed\n");
        fs::current_path(before);
        EXPECT_EQ(fs::is_symlink(chosen), c.link);
        EXPECT_EQ(mode(target), c.existing ? c.before : fs::perms(0666 & ~mask));
        EXPECT_THAT(
            RunTool("pdftotext", {QString::fromStdString(target.string()), "-"}).toStdString(),
            ::testing::HasSubstr("printed"));
        EXPECT_EQ(m_printer.outputFileName().toStdString(), named.string())
            << "the dialog offers the name the user chose";
        for (const fs::path& place : {folder, elsewhere})
            for (const auto& entry : fs::directory_iterator(place))
                EXPECT_NE(entry.path().filename().string().front(), '.')
                    << "no hidden partial file: " << entry.path();
    }
}

// Copies as the printer dialog asks for them, each keeping to the page range:
// the whole document again and again when collated, else each page in turn.
TEST_F(PrintPdfTest, CopiesAndCollationReachThePdf) {
    std::string threePages;
    for (int i = 1; i <= 200; ++i)
        threePages += "line " + std::to_string(i) + "\n";
    Print(threePages);
    const std::vector<std::string> whole = Pages();
    ASSERT_EQ(whole.size(), 3u);
    struct Case {
        const char* name;
        std::string file;
        int copies;
        bool collate;
        int from, to; // 0, 0: every page
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"one page, collated", "one\n", 2, true, 0, 0, {"one", "one"}},
        {"one page, not collated", "one\n", 2, false, 0, 0, {"one", "one"}},
        {"range, collated", threePages, 2, true, 2, 3, {whole[1], whole[2], whole[1], whole[2]}},
        {"range, not collated",
         threePages,
         3,
         false,
         2,
         3,
         {whole[1], whole[1], whole[1], whole[2], whole[2], whole[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Print(c.file, [&] {
            m_printer.setCopyCount(c.copies);
            m_printer.setCollateCopies(c.collate);
            m_printer.setPrintRange(c.from ? QPrinter::PageRange : QPrinter::AllPages);
            m_printer.setFromTo(c.from, c.to);
        });
        EXPECT_EQ(Info("Pages").toInt(), static_cast<int>(c.pages.size()));
        EXPECT_EQ(Pages(), c.pages);
    }
}

// A disk that fills up as the PDF is written, in its first pages, halfway or
// in its last bytes: the earlier PDF stays byte for byte, nothing new is
// left, and the failure says the disk is full.
TEST_F(PrintPdfTest, AFullDiskKeepsTheEarlierPdfByteForByte) {
    namespace fs = std::filesystem;
    using namespace quorvane::testing;
    TempFolder mount;
    const auto [status, error] = RunOnTinyTmpfs(
        mount.Path(),
        [&]() -> std::string {
            const fs::path pdf = mount.Path() / "out.pdf";
            m_printer.setOutputFileName(QString::fromStdString(pdf.string()));
            Print("an earlier print\n");
            const std::string earlier = ReadBytes(pdf);
            if (!earlier.starts_with("%PDF"))
                return "no earlier PDF";
            std::string text;
            for (int i = 0; i < 3000; ++i)
                text += "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\n";
            const std::string file = Write(text);
            // The new PDF's size, where there is room for it.
            const fs::path sized = mount.Path() / "sized.pdf";
            m_printer.setOutputFileName(QString::fromStdString(sized.string()));
            ChoosingDialog dialog({});
            PrintTextFile(file, dialog, m_qtPrinter);
            const off_t blocks = static_cast<off_t>((fs::file_size(sized) + 4095) / 4096);
            fs::remove(sized);
            m_printer.setOutputFileName(QString::fromStdString(pdf.string()));
            for (const off_t free : {blocks - 1, blocks / 2, off_t{0}}) {
                const std::string at =
                    std::to_string(free) + " of " + std::to_string(blocks) + " blocks free: ";
                LeaveFree(mount.Path() / "filler", free * 4096);
                TextFilePrint print(file, m_qtPrinter);
                print.ShowPrinterDialog(dialog);
                if (print.Print())
                    return at + "printed on a full disk";
                if (!print.Failure() || print.Failure()->Error != ENOSPC)
                    return at + "the failure is not a full disk";
                if (ReadBytes(pdf) != earlier)
                    return at + "the earlier PDF changed";
                for (const auto& entry : fs::directory_iterator(mount.Path()))
                    if (entry.path() != pdf && entry.path().filename() != "filler")
                        return at + "left " + entry.path().string();
            }
            return "";
        },
        "256k");
    if (status == 77)
        GTEST_SKIP() << error;
    EXPECT_EQ(status, 0) << error;
}

// SIGKILL while a large PDF is being written leaves nothing new beside the
// earlier one: the file written meanwhile has no name, and goes with the process.
TEST_F(PrintPdfTest, SigkillMidPdfLeavesNothingNew) {
    namespace fs = std::filesystem;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child runs this test afresh: a folder that it finds again, in the
    // temporary home that it takes from its parent.
    const fs::path folder = quorvane::testing::MadeFolder(fs::path(std::getenv("HOME")) / "killed");
    const fs::path input = folder / "long.txt";
    const fs::path pdf = folder / "out.pdf";
    if (!fs::exists(input)) {
        std::ofstream out(input, std::ios::binary);
        for (int i = 0; i < 200000; ++i)
            out << "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45   line " << i << "\n";
        std::ofstream(pdf, std::ios::binary) << "an earlier print";
    }
    m_printer.setOutputFileName(QString::fromStdString(pdf.string()));
    EXPECT_EXIT(
        {
            std::thread([&] {
                ChoosingDialog dialog({});
                PrintTextFile(input, dialog, m_qtPrinter);
            }).detach();
            // Once a good part of the PDF is on the disk, named or not.
            const auto written = [&] {
                std::uintmax_t most = quorvane::testing::NamelessFileSize(folder).value_or(0);
                for (const auto& entry : fs::directory_iterator(folder))
                    if (entry.path() != input && entry.path() != pdf)
                        most = std::max(most, entry.file_size());
                return most;
            };
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (written() < 256 * 1024)
                if (std::chrono::steady_clock::now() > until)
                    std::_Exit(3);
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"long.txt", "out.pdf"}));
    EXPECT_EQ(quorvane::testing::ReadBytes(pdf), "an earlier print");
    fs::remove_all(folder);
}

} // namespace
