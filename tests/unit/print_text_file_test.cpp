/*
 * These tests print text files from start to end, from the Open dialog through the printer dialog
 * to the last line, with fakes in place of both dialogs and the printer. The fakes write into one
 * shared list of events, so a test can compare the order of steps across them, and "end" or
 * "abort" tells how the document closed. Tables of cases cover line ends, encodings and pieces of
 * long lines. Other tests let the file grow, the user cancel or the printer fail midway, and count
 * open descriptors to see that the file was closed. The final tests take MakePrintable alone, up
 * to the system's Unicode data.
 */
#include "log/winners_log.h"
#include "print/print_text_file.h"
#include "tests/fakes/memory_board.h"
#include "tests/fakes/recording_printer.h"
#include "tests/support/print_steps.h"
#include "tests/support/unprivileged_child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// The descriptor that reads the folder is counted too. That does not matter as long as two counts
// are compared with each other and neither is taken as the true number.
int OpenFileCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class PrintTextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X's.
        char folder[] = "/tmp/quorvane-print-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Every call reuses the one name and replaces what the file held. The unnamed stream closes at
    // the end of its statement, so the bytes are in the file before the path is returned.
    std::filesystem::path Write(const std::string& bytes) {
        const std::filesystem::path path = m_folder / "file.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The whole command with the given name in the Open dialog.
    Events Command(const std::string& name) {
        FakeOpenDialog open(m_events, name);
        PrintChosenFile(open, m_dialog, m_printer);
        // Returns all events since the test began or last cleared them, not just those of this
        // command.
        return m_events;
    }

    // Prints a file with these bytes; gives only the printed lines.
    std::vector<std::string> PrintedLines(const std::string& bytes, ReadSizes sizes = {}) {
        PrintTextFile(Write(bytes), m_dialog, m_printer, sizes);
        std::vector<std::string> lines;
        for (const std::string& event : m_events)
            if (event.starts_with("line "))
                lines.push_back(event.substr(5, event.size() - 5 - 3));
        return lines;
    }

    std::filesystem::path m_folder;
    // Must stay above the printer and the dialog, which are both constructed with it.
    Events m_events;
    RecordingPrinter m_printer{m_events};
    FakePrinterDialog m_dialog{m_events};
};

TEST_F(PrintTextFileTest, PrintsEveryLineInPortraitAfterTheDialogThenEndsTheDocument) {
    // The landscape chosen in the dialog is the "orientation 2" below. Portrait has to be set
    // after the dialog has closed, or the user's choice would win.
    m_dialog.OnShow = [this] {
        m_printer.SetOrientation(PageOrientation::Landscape);
    }; // the user's choice
    EXPECT_EQ(Command(Write("first\r\n\r\nthird\r\n")),
              (Events{"open dialog", "printer dialog", "orientation 2", "orientation 1",
                      "line first @1", "line  @1", "line third @1", "end"}));
}

TEST_F(PrintTextFileTest, EmptyFileShowsTheDialogAndEndsAnEmptyDocument) {
    EXPECT_EQ(Command(Write("")),
              (Events{"open dialog", "printer dialog", "orientation 1", "end"}));
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    // Without this, GoogleTest would print the whole parameter in its messages, here up to 64 KiB
    // of text.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface and not TestWithParam, because the fixture is a Test already and a second
// Test base would make the class ambiguous.
class LineEndTest : public PrintTextFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEndTest, SplitsLinesAtEachKindOfEnd) {
    EXPECT_EQ(PrintedLines(GetParam().bytes), GetParam().lines);
}

// One byte short of 64 KiB, so the CR that follows is byte 65536.
const std::string kBufferFull(64 * 1024 - 1, 'x');

// In EmptyLinesKept the four bytes are an LF, a CR LF and a CR, hence three empty lines.
// BytesThatAreNotText needs its length of 13 given, as the NUL would end the string early. Its
// lines are judged one by one: the NUL becomes U+FFFD; the FF makes the second line Latin-1, so it
// prints as C3 BF; the third line is still read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEndTest,
    ::testing::Values(
        LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, LineCase{"Lf", "a\nb\n", {"a", "b"}},
        LineCase{"LoneCr", "a\rb\r", {"a", "b"}},
        LineCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
        LineCase{"EmptyLinesKept", "\n\r\n\r", {"", "", ""}},
        LineCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}},
        LineCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        // The CR is the last byte of a buffer and its LF the first of the next.
        LineCase{"CrLfAcrossTheBuffer", kBufferFull + "\r\nnext", {kBufferFull, "next"}},
        LineCase{"LoneCrAtTheBufferEnd", kBufferFull + "\rnext", {kBufferFull, "next"}},
        LineCase{"BytesThatAreNotText",
                 std::string("a\0b\n\xff\x01\n\xc3\xa9t\xc3\xa9\n", 13),
                 {"a\xef\xbf\xbd"
                  "b",
                  "\xc3\xbf\xef\xbf\xbd", "\xc3\xa9t\xc3\xa9"}}),
    [](const auto& info) { return info.param.name; });

std::string Times(int count, const std::string& text) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

struct LongLineCase {
    const char* name;
    // The size of a read, then that of a piece; {} keeps the defaults.
    ReadSizes sizes;
    std::string bytes;
    std::string printed; // the one line printed
    friend void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }
};

class LongLineTest : public PrintTextFileTest,
                     public ::testing::WithParamInterface<LongLineCase> {};

TEST_P(LongLineTest, PrintsEveryByteOfTheLineInOrder) {
    // The line end is added here, so the bytes of a case must hold none of their own. Comparing
    // with a list of one also shows that no piece was taken for a line.
    EXPECT_EQ(PrintedLines(GetParam().bytes + "\n", GetParam().sizes),
              std::vector<std::string>{GetParam().printed});
}

// The three bytes of the sequence start at offset 4095 and so lie across the 4 KiB mark. 4095 + 3
// + 61438 makes 65536, which puts "XY" just past the first 64 KiB.
const std::string kSplice =
    std::string(4095, 'a') + "\xe2\x82\xac" + std::string(61438, 'b') + "XY";
// Each group has 2 + 3 + 4 + 1 = 10 bytes, one character of each UTF-8 length. The first 999
// bytes, used below, lack only the final "x" of their last group, so they end on a whole
// character.
const std::string kMixed = Times(30000, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8d\x80x"); // 300 KB

// With pieces of 8 bytes, "abcdefg" leaves room for one byte of the sequence after it, which must
// therefore wait. Where the line ends inside the sequence, E2 prints as Latin-1 C3 A2, and 82, a
// control character there, as U+FFFD. In Latin1FromThePieceThatIsNotUtf8 four two-byte characters
// fill the first piece; the rest, C3 A9 E9, is not UTF-8, so each of its bytes becomes a
// character. The tab stands at column 10 and fills up to 16 with six blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, LongLineTest,
    ::testing::Values(
        // A UTF-8 sequence 4 KiB in, the line running on past a refill.
        LongLineCase{"PastTheBuffer", {}, kSplice, kSplice},
        // Not UTF-8: every byte is Latin-1, none lost at a piece's end.
        LongLineCase{"Latin1PastTheBuffer",
                     {},
                     "START" + std::string(65531, '\xb0') + "LATER",
                     "START" + Times(65531, "\xc2\xb0") + "LATER"},
        LongLineCase{"AcrossManyRefills", {}, kMixed, kMixed},
        LongLineCase{
            "AcrossTinyReadsAndPieces", {3, 5}, kMixed.substr(0, 999), kMixed.substr(0, 999)},
        // A sequence that a piece's end would cut goes with the next piece.
        LongLineCase{
            "SequenceCutByAPiece", {64, 8}, "abcdefg\xe2\x82\xach", "abcdefg\xe2\x82\xach"},
        LongLineCase{
            "LineEndsInACutSequence", {64, 8}, "abcdefg\xe2\x82", "abcdefg\xc3\xa2\xef\xbf\xbd"},
        // UTF-8 pieces stay UTF-8; from the first piece that is not, Latin-1.
        LongLineCase{"Latin1FromThePieceThatIsNotUtf8",
                     {64, 8},
                     Times(5, "\xc3\xa9") + "\xe9",
                     Times(4, "\xc3\xa9") + "\xc3\x83\xc2\xa9\xc3\xa9"},
        LongLineCase{
            "TabsCountColumnsAcrossPieces", {64, 8}, "abcdefghij\tx", "abcdefghij      x"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PrintTextFileTest, LongLineReachesThePrinterInBoundedPieces) {
    const std::string line(1 << 20, 'w');
    EXPECT_EQ(PrintedLines(line + "\n"), std::vector<std::string>{line});
    // The fake joins the pieces of a line into one event, so the comparison above cannot tell how
    // the line was sent; this limit can.
    EXPECT_LE(m_printer.LongestPiece, ReadSizes{}.piece);
}

TEST_F(PrintTextFileTest, DocumentIsNamedAfterTheFile) {
    Command(Write("x\n"));
    EXPECT_EQ(m_printer.DocumentName, "file.txt");
    // The lone E9 is no valid UTF-8. Linux file names may hold such bytes, but the document name
    // has to come out as UTF-8.
    const std::filesystem::path latin1 = m_folder / "caf\xe9.txt";
    std::ofstream(latin1) << "x\n";
    PrintTextFile(latin1, m_dialog, m_printer);
    EXPECT_EQ(m_printer.DocumentName, "caf\xc3\xa9.txt");
}

TEST_F(PrintTextFileTest, WinnersLogPrintsEachWinnersLineFollowedByAnEmptyLine) {
    // The real log writes the file here, so the test also fails when the log's format and the
    // printing of it no longer go together.
    WinnersLog log(m_folder, {});
    log.AppendWinnersLine(kLotto649, MemoryBoard{"3", "12", "19", "27", "38", "45"});
    log.AppendWinnersLine(kSuper7, MemoryBoard{"2", "9", "15", "21", "33", "40", "47"});
    FakeOpenDialog open(m_events, log.Path());
    PrintChosenFile(open, m_dialog, m_printer);
    EXPECT_EQ(
        m_events,
        (Events{"open dialog", "printer dialog", "orientation 1",
                "line           LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45 @1", "line  @1",
                "line           SUPER 7 WINNERS:  2,  9,  15,  21,  33,  40,  47 @1", "line  @1",
                "end"}));
}

struct NameCase {
    const char* name;
    // The folder is made anew for each test, long after the table of cases was built, so a case
    // cannot hold its path.
    std::string fileName; // ~ stands for the test's folder
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class UnopenableTest : public PrintTextFileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(UnopenableTest, EndsTheCommandBeforeThePrinterDialog) {
    // Made for every case but opened by just one. A plain open of a pipe for reading waits for a
    // writer, and none ever comes here, so a print that opened it that way would hang.
    const std::filesystem::path fifo = m_folder / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string name = GetParam().fileName;
    if (name.starts_with('~'))
        name = (m_folder / name.substr(1)).string();
    const int filesBefore = OpenFileCount();

    // Called directly, a file that cannot be opened is an exception; the whole command below
    // handles it itself. The single event expected from the command also proves that this call
    // showed no dialog.
    EXPECT_THROW(PrintTextFile(name, m_dialog, m_printer), std::system_error);
    EXPECT_EQ(Command(name), Events{"open dialog"});
    EXPECT_EQ(OpenFileCount(), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(Names, UnopenableTest,
                         ::testing::Values(NameCase{"Empty", ""},
                                           NameCase{"Missing", "~missing.txt"},
                                           NameCase{"Folder", "~"}, NameCase{"Fifo", "~fifo.txt"},
                                           NameCase{"Device", "/dev/zero"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PrintTextFileTest, FileWithoutReadAccessEndsTheCommandBeforeThePrinterDialog) {
    // Mode 000: its owner cannot read it, unless the owner is root, who reads
    // anything; root then checks as an unprivileged user, for whom the folder
    // is opened to passing through so that only the file's mode refuses.
    const std::filesystem::path path = Write("secret\n");
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
    const auto refused = [&] {
        FakeOpenDialog open(m_events, path);
        PrintChosenFile(open, m_dialog, m_printer);
        return m_events == Events{"open dialog"};
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused()) << ::testing::PrintToString(m_events);
        return;
    }
    // mkdtemp made the folder with mode 0700. 0711 lets others pass through to a name they know,
    // without letting them list the folder.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0711), 0);
    const ChildResult child = RunUnprivileged(refused);
    EXPECT_TRUE(child.passed) << child.error;
}

TEST_F(PrintTextFileTest, CancelledOpenDialogEndsTheCommand) {
    // The file exists and could be printed, so only the cancel can be what ends the command.
    FakeOpenDialog open(m_events, Write("a\n"));
    open.Cancel = true;
    PrintChosenFile(open, m_dialog, m_printer);
    EXPECT_EQ(m_events, Events{"open dialog"});
}

TEST_F(PrintTextFileTest, CancelledPrinterDialogClosesTheFileAndPrintsNothing) {
    m_dialog.Cancel = true;
    const int filesBefore = OpenFileCount();
    // The document is abandoned although no line was printed, and the orientation is never set.
    EXPECT_EQ(Command(Write("a\n")), (Events{"open dialog", "printer dialog", "abort"}));
    EXPECT_EQ(OpenFileCount(), filesBefore);
}

TEST_F(PrintTextFileTest, PrinterFailureMidwayAbandonsTheDocumentAndClosesTheFile) {
    // The third line fails, so it leaves no event, and the fourth is never tried.
    m_printer.FailAtLine = 3;
    const int filesBefore = OpenFileCount();
    // Once the file is open, a failure is dealt with inside the print and does not reach the
    // caller, unlike one to open it.
    EXPECT_NO_THROW(PrintTextFile(Write("1\n2\n3\n4\n"), m_dialog, m_printer));
    EXPECT_EQ(m_events,
              (Events{"printer dialog", "orientation 1", "line 1 @1", "line 2 @1", "abort"}));
    EXPECT_EQ(OpenFileCount(), filesBefore);
}

// Sets the monitor's Cancel once the given line has gone out, as the user's
// Cancel comes while a print runs.
class CancellingPrinter final : public Printer {
public:
    CancellingPrinter(Printer& inner, PrintMonitor& monitor, int atLine)
        : m_inner(inner), m_monitor(monitor), m_atLine(atLine) {}
    void SetDocumentName(std::string_view name) override { m_inner.SetDocumentName(name); }
    void SetOrientation(PageOrientation o) override { m_inner.SetOrientation(o); }
    // The piece goes on first, so the line that triggers the cancel is still printed whole. Only a
    // last piece counts as a line, and as the count is 1 at the first comparison, an atLine of 0
    // never matches.
    void PrintLinePiece(std::string_view text, bool last) override {
        m_inner.PrintLinePiece(text, last);
        if (last && ++m_lines == m_atLine)
            m_monitor.Cancel = true;
    }
    void EndDoc() override { m_inner.EndDoc(); }
    void AbortDoc() noexcept override { m_inner.AbortDoc(); }

private:
    // The inner printer and the monitor are only referred to and have to outlive this object.
    Printer& m_inner;
    PrintMonitor& m_monitor;
    int m_atLine;
    int m_lines = 0;
};

TEST_F(PrintTextFileTest, InStepsTheMonitorSeesTheFileReadAndItsCancelAbandons) {
    // Six bytes with three kinds of line: ended by LF, ended by CR LF and not ended at all.
    const std::filesystem::path path = Write("1\n2\r\n3");
    struct Case {
        const char* name;
        int cancelAtLine; // 0: never
        Events printed;
    };
    const Case cases[] = {
        {"whole",
         0,
         {"printer dialog", "orientation 1", "line 1 @1", "line 2 @1", "line 3 @1", "end"}},
        {"cancelled after line 2",
         2,
         {"printer dialog", "orientation 1", "line 1 @1", "line 2 @1", "abort"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's printer and dialog serve both cases and add to the same list.
        m_events.clear();
        PrintMonitor monitor;
        CancellingPrinter printer(m_printer, monitor, c.cancelAtLine);
        // The steps have this order: constructing opens the file and gives its size, then comes
        // the printer dialog, then the print.
        TextFilePrint print(path, printer);
        EXPECT_EQ(print.Path(), path);
        EXPECT_EQ(print.FileBytes(), 6u);
        ASSERT_TRUE(print.ShowPrinterDialog(m_dialog));
        EXPECT_EQ(print.Print(&monitor), c.cancelAtLine == 0);
        EXPECT_EQ(m_events, c.printed);
        // The total is the size of the whole file, even when the print was cancelled partway.
        EXPECT_EQ(monitor.Bytes.load(), 6u);
        if (c.cancelAtLine == 0) {
            // Line ends count as printed bytes, so a finished print reaches the total exactly.
            EXPECT_EQ(monitor.BytesPrinted.load(), 6u);
            EXPECT_EQ(monitor.LinesPrinted.load(), 3u);
        } else {
            // Once abandoned, a further print does nothing.
            EXPECT_FALSE(print.Print(&monitor));
            EXPECT_EQ(m_events, c.printed);
        }
    }
}

// Appends to the file being printed as its first line goes out, as a
// program writing a log does while it prints.
class AppendingPrinter final : public Printer {
public:
    AppendingPrinter(Printer& inner, std::filesystem::path path)
        : m_inner(inner), m_path(std::move(path)) {}
    void SetDocumentName(std::string_view name) override { m_inner.SetDocumentName(name); }
    void SetOrientation(PageOrientation o) override { m_inner.SetOrientation(o); }
    void PrintLinePiece(std::string_view text, bool last) override {
        // Writes before the first piece is passed on, and only once. The stream closes with its
        // statement, so the file has already grown when the print reads on.
        if (!m_appended) {
            std::ofstream(m_path, std::ios::binary | std::ios::app) << "late 1\nlate 2\n";
            m_appended = true;
        }
        m_inner.PrintLinePiece(text, last);
    }
    void EndDoc() override { m_inner.EndDoc(); }
    void AbortDoc() noexcept override { m_inner.AbortDoc(); }

private:
    Printer& m_inner;
    std::filesystem::path m_path;
    bool m_appended = false;
};

TEST_F(PrintTextFileTest, WhatTheFileGrowsToWhileItPrintsIsNotPrinted) {
    // A buffer smaller than the file, so the appended lines would be read.
    const std::filesystem::path path = Write("first\nlast, without an end");
    AppendingPrinter printer(m_printer, path);
    PrintMonitor monitor;
    TextFilePrint print(path, printer, {.read = 4, .piece = 64});
    ASSERT_TRUE(print.ShowPrinterDialog(m_dialog));
    EXPECT_TRUE(print.Print(&monitor));
    EXPECT_EQ(m_events, (Events{"printer dialog", "orientation 1", "line first @1",
                                "line last, without an end @1", "end"}));
    EXPECT_EQ(monitor.Bytes.load(), 26u);
    EXPECT_EQ(monitor.BytesPrinted.load(), 26u);
}

TEST_F(PrintTextFileTest, WhatTheFileGrowsToInThePrinterDialogIsNotPrinted) {
    struct Case {
        const char* name;
        std::string held; // when chosen
        Events printed;
    };
    const Case cases[] = {
        {"empty", "", {"printer dialog", "orientation 1", "end"}},
        {"one line", "held\n", {"printer dialog", "orientation 1", "line held @1", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_events.clear();
        // Writing the file anew also drops what the previous case appended to it.
        const std::filesystem::path path = Write(c.held);
        // A program goes on writing to the file while the user is in the dialog.
        m_dialog.OnShow = [&] {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            for (int i = 0; i < 1000; ++i)
                out << "late " << i << "\n";
        };
        // The size is taken here, before the dialog opens, and limits the print however much
        // OnShow appends. For the empty case that means no line at all, though the file holds a
        // thousand by then.
        TextFilePrint print(path, m_printer, {.read = 4, .piece = 64});
        ASSERT_TRUE(print.ShowPrinterDialog(m_dialog));
        EXPECT_TRUE(print.Print());
        EXPECT_EQ(m_events, c.printed);
        // The size reported stays that of the moment the file was chosen.
        EXPECT_EQ(print.FileBytes(), c.held.size());
    }
}

TEST_F(PrintTextFileTest, FailureToEndTheDocumentAbandonsIt) {
    // The lines all go out and only closing the document fails, so "abort" stands where "end"
    // would.
    m_printer.FailAtEnd = true;
    EXPECT_NO_THROW(PrintTextFile(Write("1\n"), m_dialog, m_printer));
    EXPECT_EQ(m_events, (Events{"printer dialog", "orientation 1", "line 1 @1", "abort"}));
}

// The window shows no print errors: each is one line on standard error,
// marked as the program's and naming the file, for a user who started the
// program from a terminal or reads the desktop's journal. Cancel is no error.
TEST_F(PrintTextFileTest, AFailureIsOneLineOnStandardErrorNamingTheFile) {
    const std::string file = Write("1\n2\n").string();
    const std::string missing = (m_folder / "missing.txt").string();
    struct Case {
        const char* name;
        std::string chosen; // in the Open dialog
        int failAtLine;
        bool failAtEnd;
        bool cancel;
        std::string error; // all of standard error, or its start where it ends in "..."
    };
    const Case cases[] = {
        {"Jammed", file, 1, false, false, "quorvane: cannot print " + file + ": printer jammed\n"},
        {"Gone", file, 0, true, false, "quorvane: cannot print " + file + ": printer gone\n"},
        {"Missing", missing, 0, false, false, "quorvane: cannot print " + missing + ": ..."},
        {"Cancelled", file, 0, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own list, printer and dialog, so a failure set for one cannot carry
        // over to the next.
        Events events;
        RecordingPrinter printer(events);
        printer.FailAtLine = c.failAtLine;
        printer.FailAtEnd = c.failAtEnd;
        FakePrinterDialog dialog(events);
        dialog.Cancel = c.cancel;
        FakeOpenDialog open(events, c.chosen);
        ::testing::internal::CaptureStderr();
        PrintChosenFile(open, dialog, printer);
        const std::string error = ::testing::internal::GetCapturedStderr();
        if (c.error.ends_with("...")) {
            // What follows the colon is the system's own wording and is left open; the three dots
            // are cut off before comparing. The two checks after it hold the message to a single,
            // finished line.
            EXPECT_TRUE(error.starts_with(c.error.substr(0, c.error.size() - 3))) << error;
            EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
            EXPECT_TRUE(error.ends_with('\n')) << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST_F(PrintTextFileTest, ReadErrorAfterTheOpenAbandonsTheDocument) {
    // A regular file by its type, of 4096 bytes by its size, whose every read
    // fails: the loopback device has no link speed (EINVAL).
    const char* const file = "/sys/class/net/lo/speed";
    // Tries the read first, since the file may be missing or readable on another machine, and then
    // this test would prove nothing.
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    char byte;
    const bool fails = fd >= 0 && ::read(fd, &byte, 1) < 0;
    if (fd >= 0)
        ::close(fd);
    if (!fails)
        GTEST_SKIP() << file << " is missing or can be read here";
    const int filesBefore = OpenFileCount();
    EXPECT_NO_THROW(PrintTextFile(file, m_dialog, m_printer));
    // The open and the dialog succeed, and the first read fails, so the document is abandoned
    // before any line.
    EXPECT_EQ(m_events, (Events{"printer dialog", "orientation 1", "abort"}));
    EXPECT_EQ(OpenFileCount(), filesBefore);
}

struct TextCase {
    const char* name;
    std::string bytes;
    std::string printed;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class MakePrintableTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MakePrintableTest, GivesValidUtf8WithoutControlCharacters) {
    std::string line = GetParam().bytes;
    // The text is changed in place, so the result is in the variable passed in.
    MakePrintable(line);
    EXPECT_EQ(line, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MakePrintableTest,
    ::testing::Values(
        TextCase{"Ascii", "  LOTTO 649:  3,  12", "  LOTTO 649:  3,  12"},
        TextCase{"Utf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x80",
                 "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x80"},
        TextCase{"Latin1", "caf\xe9", "caf\xc3\xa9"},
        TextCase{"TruncatedSequenceIsLatin1", "caf\xc3", "caf\xc3\x83"},
        TextCase{"OverlongIsLatin1", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        TextCase{"SurrogateIsLatin1", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xef\xbf\xbd"},
        TextCase{"Nul", std::string("a\0b", 3),
                 "a\xef\xbf\xbd"
                 "b"},
        TextCase{"DeleteAndC1", "\x7f\xc2\x85", "\xef\xbf\xbd\xef\xbf\xbd"},
        TextCase{"Latin1C1", "\x85", "\xef\xbf\xbd"},
        TextCase{"TabsToEightColumns", "a\tbc\t\xc3\xa9\t|", "a       bc      \xc3\xa9       |"},
        // What a page would not show, or what would reorder the line.
        TextCase{"ZeroWidthSpaceAndSoftHyphen",
                 "a\xe2\x80\x8b"
                 "b\xc2\xad"
                 "c",
                 "a<U+200B>b<U+00AD>c"},
        TextCase{"SoftHyphenInLatin1", "co\xadop", "co<U+00AD>op"},
        TextCase{"RightToLeftOverride", "x\xe2\x80\xaeyz", "x<U+202E>yz"},
        TextCase{"ByteOrderMarkAndIsolates",
                 "\xef\xbb\xbf\xe2\x81\xa6"
                 "a\xe2\x81\xa9",
                 "<U+FEFF><U+2066>a<U+2069>"},
        TextCase{"TagCharacter", "\xf3\xa0\x80\x81", "<U+E0001>"},
        TextCase{"TabAfterAStandInLinesUp",
                 "\xe2\x80\x8b"
                 "a\tb",
                 "<U+200B>a       b"},
        TextCase{"HebrewStaysInItsOrder", "\xd7\x90\xd7\x91 1", "\xd7\x90\xd7\x91 1"}),
    [](const auto& info) { return info.param.name; });

// The code points of the Unicode data files' lines "A..B ; Property" or
// "A;<name, First>" ... "B;<name, Last>" that `wanted` accepts.
std::set<char32_t> UnicodeSet(const std::string& file,
                              const std::function<bool(const std::string&)>& wanted, int field) {
    std::set<char32_t> set;
    std::ifstream in("/usr/share/unicode/" + file);
    char32_t first = 0;
    for (std::string line; std::getline(in, line);) {
        // Cuts off the comment. A line that held nothing else is left without enough fields and is
        // skipped below.
        line = line.substr(0, line.find('#'));
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, ';');) {
            const std::size_t start = part.find_first_not_of(' ');
            // A blank field is kept as an empty string, so the fields after it keep their numbers.
            fields.push_back(start == std::string::npos
                                 ? std::string()
                                 : part.substr(start, part.find_last_not_of(' ') + 1 - start));
        }
        if (fields.size() <= static_cast<std::size_t>(field))
            continue;
        const std::string& value = fields[field];
        const std::string& codes = fields[0];
        // stoul stops at the first character that is no hex digit, so "200B..200F" gives 200B here
        // and 200F from the part after the dots.
        auto from = static_cast<char32_t>(std::stoul(codes, nullptr, 16));
        auto to = from;
        if (const std::size_t dots = codes.find(".."); dots != std::string::npos)
            to = static_cast<char32_t>(std::stoul(codes.substr(dots + 2), nullptr, 16));
        // A large range is given as two lines. The first only leaves its start for the next, whose
        // value then decides for the whole range. Both callers ask for field 1 or higher, so
        // fields[1] exists here.
        if (fields[1].ends_with("First>")) {
            first = from;
            continue;
        }
        if (fields[1].ends_with("Last>"))
            from = first;
        if (wanted(value))
            for (char32_t cp = from; cp <= to; ++cp)
                set.insert(cp);
    }
    return set;
}

TEST(MakePrintable, ShowsExactlyTheFormatAndDefaultIgnorableCharactersOfTheUnicodeData) {
    if (!std::filesystem::exists("/usr/share/unicode/DerivedCoreProperties.txt") ||
        !std::filesystem::exists("/usr/share/unicode/UnicodeData.txt"))
        GTEST_SKIP() << "no Unicode data in /usr/share/unicode (make deps installs unicode-data)";
    std::set<char32_t> invisible = UnicodeSet(
        "DerivedCoreProperties.txt",
        [](const std::string& v) { return v == "Default_Ignorable_Code_Point"; }, 1);
    // A character known to be in the set: if the file was not read as expected, the test stops
    // here and not with a long list of wrong characters.
    ASSERT_TRUE(invisible.contains(0x200B));
    const std::set<char32_t> formats = UnicodeSet(
        "UnicodeData.txt", [](const std::string& v) { return v == "Cf" || v == "Zl" || v == "Zp"; },
        2);
    ASSERT_TRUE(formats.contains(0x202E));
    // The two sets overlap without either holding the other, so the expectation is their union.
    invisible.insert(formats.begin(), formats.end());

    std::vector<std::string> wrong;
    for (char32_t cp = 0xA0; cp <= 0x10FFFF; ++cp) {
        // Surrogates have no valid UTF-8 form and would be read as Latin-1 bytes.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::string line;
        AppendUtf8(line, cp);
        // Kept because MakePrintable overwrites the line.
        const std::string bytes = line;
        MakePrintable(line);
        char standIn[16];
        // At least four digits, more where needed: AD gives "<U+00AD>" and E0001 gives
        // "<U+E0001>". The longest, "<U+10FFFF>", takes 11 bytes with its end.
        std::snprintf(standIn, sizeof standIn, "<U+%04X>", static_cast<unsigned>(cp));
        if (line != (invisible.contains(cp) ? std::string(standIn) : bytes))
            wrong.push_back(standIn);
    }
    // Checked once at the end, so a single failure names all the wrong code points together.
    EXPECT_THAT(wrong, ::testing::IsEmpty());
}

} // namespace
