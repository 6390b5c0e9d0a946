/*
 * Runs the winners log against real files and checks the bytes left behind, the text on standard
 * error and the failures it reports. Boards with known numbers go in through WinnersEntry or
 * AppendWinnersLine, and what is read back is compared byte for byte with the expected entries.
 * Trouble comes either from a LogWriter that returns chosen errors or from the system itself:
 * links, read-only folders, a full tmpfs, a file-size limit. Steps that need another user, a mount
 * or a process-wide limit run through helpers that hand back a result and the standard error, and
 * the assertions are then made on those.
 */
#include "core/generate_command.h"
#include "log/winners_log.h"
#include "tests/fakes/fake_banner.h"
#include "tests/fakes/fixed_clock.h"
#include "tests/fakes/memory_board.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiny_tmpfs.h"
#include "tests/support/unprivileged_child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::testing::ChildExit;
using quorvane::testing::ChildResult;
using quorvane::testing::FakeBanner;
using quorvane::testing::FixedClock;
using quorvane::testing::kUnprivilegedId;
using quorvane::testing::MadeFolder;
using quorvane::testing::MemoryBoard;
using quorvane::testing::ReadBytes;
using quorvane::testing::RunInChild;
using quorvane::testing::RunOnTinyTmpfs;
using quorvane::testing::RunUnprivileged;
using quorvane::testing::TempFolder;
using quorvane::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Spelled out by hand and not built with WinnersEntry, so that it can check WinnersEntry. The
// bytes are a header, numbers joined by a comma and two spaces, and a double CR LF that ends the
// entry.
const std::string kLottoEntry = "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\r\n\r\n";
const std::string kSuperEntry =
    "          SUPER 7 WINNERS:  2,  9,  15,  21,  33,  40,  47\r\n\r\n";

// Holds the numbers of kLottoEntry, and SuperBoard those of kSuperEntry. Change a board and its
// entry together, or the comparisons below fail.
MemoryBoard LottoBoard() {
    return {"3", "12", "19", "27", "38", "45"};
}
MemoryBoard SuperBoard() {
    return {"2", "9", "15", "21", "33", "40", "47"};
}

// Counts line feeds, so empty text gives 0 and a last line without its line feed is not counted.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WinnersEntry, IsTheWinnersLineThenAnEmptyLineInCrLf) {
    EXPECT_EQ(WinnersEntry(kLotto649, LottoBoard()), kLottoEntry);
    // The sizes are pinned because later cases cut entries at fixed byte counts: 10 + 18 for the
    // header words, 28 for the numbers and 4 for the line ends make 60.
    EXPECT_EQ(kLottoEntry.size(), 60u);
    EXPECT_EQ(WinnersEntry(kSuper7, SuperBoard()), kSuperEntry);
    EXPECT_EQ(kSuperEntry.size(), 62u);
}

TEST(WinnersEntry, WritesBoxTextsOfAnyLengthWhole) {
    // Never a box's text, but an entry longer than any game's line must still
    // come out whole, the start kept.
    const std::string long1(40, '1'), long2(90, '2');
    // With a 30-byte header this entry is 30 + 4 + 40 + 8 + 90 + 14 = 186 bytes, three times a
    // normal one, so a buffer sized for a game's line would cut it.
    const MemoryBoard board{"3", long1, "19", long2, "38", "45"};
    EXPECT_EQ(WinnersEntry(kLotto649, board), std::string(kLotto649.LogHeader) + "3,  " + long1 +
                                                  ",  19,  " + long2 + ",  38,  45\r\n\r\n");
}

class WinnersLogTest : public ::testing::Test {
protected:
    fs::path LogFile() const { return m_folder.Path() / "print.txt"; }

    // Declared before m_log, whose initializer uses its path; members are also destroyed in
    // reverse, so the log goes before its folder.
    TempFolder m_folder;
    // The "user" folder is named but not created, so a log that wrongly turned to it would have to
    // make it first.
    WinnersLog m_log{m_folder.Path(), m_folder.Path() / "user"};
};

TEST_F(WinnersLogTest, LivesInTheProgramFolderWhenItCanBeWritten) {
    // The path is known before the first append, and asking for it needs no print.txt to exist.
    EXPECT_EQ(m_log.Path(), LogFile());
}

TEST_F(WinnersLogTest, AppendsEntriesInCommandOrderAndRemovalLeavesNoFile) {
    ::testing::internal::CaptureStderr();
    m_log.AppendWinnersLine(kLotto649, LottoBoard());
    EXPECT_EQ(ReadBytes(LogFile()), kLottoEntry);
    m_log.AppendWinnersLine(kSuper7, SuperBoard());
    EXPECT_EQ(ReadBytes(LogFile()), kLottoEntry + kSuperEntry);

    m_log.RemoveWinnersLog();
    // symlink_status looks at the name itself. Plain exists would follow a link and call a
    // dangling one absent, hiding a leftover.
    EXPECT_FALSE(fs::exists(fs::symlink_status(LogFile())));
    // No file to remove is no error either.
    m_log.RemoveWinnersLog();
    EXPECT_FALSE(fs::exists(fs::symlink_status(LogFile())));
    // One capture spans both appends and both removals, so a message from any of the four would
    // show here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(WinnersLogTest, AppendsAfterWhatAnExistingFileHolds) {
    // The old text is not in the form of an entry, so the append may not depend on what the file
    // already holds.
    WriteBytes(LogFile(), "left by an earlier run\r\n\r\n");
    m_log.AppendWinnersLine(kSuper7, SuperBoard());
    EXPECT_EQ(ReadBytes(LogFile()), "left by an earlier run\r\n\r\n" + kSuperEntry);
}

TEST_F(WinnersLogTest, NeverFollowsALinkNamedPrintTxt) {
    const fs::path target = m_folder.Path() / "precious.txt";
    WriteBytes(target, "keep me");
    fs::create_symlink(target, LogFile());

    ::testing::internal::CaptureStderr();
    // Following the link would add the entry to precious.txt. The append has to fail instead, with
    // one line that names the link and not its target.
    m_log.AppendWinnersLine(kLotto649, LottoBoard());
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(target), "keep me");
    EXPECT_EQ(Lines(error), 1);
    EXPECT_NE(error.find(LogFile().string()), std::string::npos) << error;

    // Removal takes away the link itself; emptying or deleting through it would destroy the
    // target's bytes.
    m_log.RemoveWinnersLog();
    EXPECT_FALSE(fs::exists(fs::symlink_status(LogFile())));
    EXPECT_EQ(ReadBytes(target), "keep me");

    // A dangling link does not get its target created either.
    fs::create_symlink(m_folder.Path() / "elsewhere.txt", LogFile());
    ::testing::internal::CaptureStderr();
    m_log.AppendWinnersLine(kLotto649, LottoBoard());
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(m_folder.Path() / "elsewhere.txt"));
}

TEST_F(WinnersLogTest, AFolderNamedPrintTxtGivesOneLineOnStandardError) {
    fs::create_directory(LogFile());
    std::vector<RemovalFailure> failures;
    // The append and the removal go through the same checks: one line naming the path, and the
    // folder still there and empty. The second operation also fills failures for the checks after
    // the loop.
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { m_log.AppendWinnersLine(kLotto649, LottoBoard()); },
             [&] { failures = m_log.RemoveWinnersLog(); }}) {
        ::testing::internal::CaptureStderr();
        operation();
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(error), 1) << error;
        EXPECT_NE(error.find(LogFile().string()), std::string::npos) << error;
        EXPECT_TRUE(fs::is_directory(LogFile()));
        EXPECT_TRUE(fs::is_empty(LogFile()));
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Path, LogFile().native());
    // Linux answers an unlink of a directory with EISDIR, where POSIX names EPERM, so this
    // expectation is tied to the platform.
    EXPECT_EQ(failures[0].Error, EISDIR);
}

// Reads a board of the right size that cannot give its texts.
class UnreadableBoard final : public NumberBoard {
public:
    // The right count gets this board past the size check, so the failure comes from reading a
    // text and not from the number of boxes.
    int BoxCount() const override { return kLotto649.BoxCount; }
    std::string GetBoxText(int) const override { throw std::runtime_error("box unreadable"); }
    void SetBoxText(int, std::string_view) override {}
};

TEST_F(WinnersLogTest, ABoardThatIsNotTheGamesWritesNothingAndSaysWhy) {
    WriteBytes(LogFile(), kLottoEntry);
    struct Case {
        const char* name;
        const GameSpec* game;
        // A factory, because the boards are of different types behind one interface and each case
        // needs its own.
        std::function<std::unique_ptr<NumberBoard>()> board;
        const char* reason; // in the message
    };
    const Case cases[] = {
        {"too short", &kLotto649, [] { return std::make_unique<MemoryBoard>(3); },
         "the board has 3 boxes, Lotto 649 has 6"},
        {"no boxes", &kSuper7, [] { return std::make_unique<MemoryBoard>(0); },
         "the board has 0 boxes, Super 7 has 7"},
        {"too long", &kLotto649, [] { return std::make_unique<MemoryBoard>(SuperBoard()); },
         "the board has 7 boxes, Lotto 649 has 6"},
        {"unreadable", &kLotto649, [] { return std::make_unique<UnreadableBoard>(); },
         "box unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = c.board();
        // Three boxes fit neither game, and the entry is then empty, not a partial line.
        EXPECT_EQ(WinnersEntry(*c.game, MemoryBoard(3)), "");
        ::testing::internal::CaptureStderr();
        // The exception from UnreadableBoard has to be caught inside the append and its what()
        // text become the reason in the message.
        EXPECT_NO_THROW(m_log.AppendWinnersLine(*c.game, *board));
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(error,
                  "quorvane: cannot append to " + LogFile().string() + ": " + c.reason + "\n");
        // The cases share one file, so the single entry written at the start must come through all
        // four unchanged.
        EXPECT_EQ(ReadBytes(LogFile()), kLottoEntry);
    }
}

// Gives what a failing file system gives, call by call: a step with no error
// writes at most Take bytes for real, one with an error writes nothing and
// fails with it. Once the script is done, every call does Then.
class ScriptedWriter final : public LogWriter {
public:
    // Error 0 means a real write of up to Take bytes; any other value is the errno to fail with,
    // and Take is then ignored.
    struct Step {
        std::size_t Take;
        int Error;
    };
    static Step Take(std::size_t bytes) { return {bytes, 0}; }
    static Step Fail(int error) { return {0, error}; }
    // SIZE_MAX is never the smaller value in Write's min, so the whole request is passed on.
    static constexpr Step kAll{SIZE_MAX, 0};

    ssize_t Write(int fd, const char* data, std::size_t size) override {
        // The script is read by call number. With Script {Take(26)} and Then Fail(ENOSPC), call 0
        // writes 26 bytes and each later call fails.
        const Step step = Calls < Script.size() ? Script[Calls] : Then;
        ++Calls;
        // Mimics the contract of write(2): -1 with errno set. errno is set right before the return
        // so that nothing in between can change it.
        if (step.Error != 0) {
            errno = step.Error;
            return -1;
        }
        // Take(0) ends in a write of no bytes, which returns 0 and sets no errno: neither progress
        // nor an error.
        return ::write(fd, data, std::min(size, step.Take));
    }

    std::vector<Step> Script;
    Step Then = kAll;
    std::size_t Calls = 0;
};

// Seven bytes at most per write, and every third call interrupted.
class ChoppyWriter final : public LogWriter {
public:
    // A 62-byte entry needs nine successful writes, eight of 7 bytes and one of 6, so several
    // processes have many chances to get between the pieces of one entry.
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        if (++m_calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    }

private:
    int m_calls = 0;
};

struct SharingCase {
    const char* name;
    bool choppy; // every copy writes through a ChoppyWriter
};

class CopiesSharingOneLog : public ::testing::TestWithParam<SharingCase> {};

// Eight processes append 300 entries each to one file. The parent then splits the bytes back into
// entries and checks that each is exact and that none is missing or doubled.
TEST_P(CopiesSharingOneLog, NeverTearOrInterleaveAnEntry) {
    constexpr int kCopies = 8;
    constexpr int kEntries = 300;
    TempFolder folder;
    const fs::path file = folder.Path() / "print.txt";
    // The pipe is a starting gate. Nothing is written to it: the children block in read until the
    // last write end is closed, which happens when the parent closes its own.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Wait for the gate to open so that all copies write at the same time.
            ::close(gate[1]);
            char byte;
            // End of file gives 0 and ends the loop; a read interrupted by a signal gives -1 with
            // EINTR and is tried again. This works because each child has closed its copy of the
            // write end, which would otherwise keep end of file from coming.
            while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            // Declared before the log, which goes on using the writer for as long as it lives.
            ChoppyWriter choppy;
            // Built after the fork, so each process opens the folder and file itself, as
            // separately started copies of the program would. The empty user folder leaves no
            // second place for entries to go.
            WinnersLog log = GetParam().choppy ? WinnersLog(folder.Path(), {}, choppy)
                                               : WinnersLog(folder.Path(), {});
            for (int entry = 0; entry < kEntries; ++entry) {
                // The first two boxes identify the entry, which lets the parent recognise it
                // later. Entry numbers of one to three digits also make the lengths differ.
                MemoryBoard board{
                    std::to_string(copy), std::to_string(entry), "1", "22", "333", "4444", "55555"};
                log.AppendWinnersLine(kSuper7, board);
                // _exit skips destructors, so a child does not run TempFolder's and remove the
                // folder the other copies are still writing to. The exit status carries the result
                // to the parent.
                if (log.LastAppendFailure())
                    ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    // Every child must have ended before the file is read, or entries still being written would
    // look torn.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string bytes = ReadBytes(file);
    std::set<std::pair<int, int>> seen;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The double CR LF occurs nowhere inside an entry, so it marks the end. Text left over
        // without one is a torn entry.
        const std::size_t end = bytes.find("\r\n\r\n", at);
        ASSERT_NE(end, std::string::npos) << "torn entry at byte " << at;
        const std::string entry = bytes.substr(at, end + 4 - at);
        int copy = -1, number = -1;
        // sscanf only fetches the two identifying numbers. Spaces in its format match any run of
        // white space, so the exact check is the comparison with a rebuilt entry below.
        ASSERT_EQ(
            std::sscanf(entry.c_str(), "          SUPER 7 WINNERS:  %d,  %d,  ", &copy, &number), 2)
            << entry;
        MemoryBoard board{
            std::to_string(copy), std::to_string(number), "1", "22", "333", "4444", "55555"};
        ASSERT_EQ(entry, WinnersEntry(kSuper7, board));
        EXPECT_TRUE(seen.emplace(copy, number).second) << "twice: " << entry;
        at = end + 4;
    }
    // All pairs are distinct, so a count of 8 * 300 = 2400 means that no entry was lost.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCopies * kEntries));
}

INSTANTIATE_TEST_SUITE_P(Writes, CopiesSharingOneLog,
                         ::testing::Values(SharingCase{"whole", false},
                                           SharingCase{"short_and_interrupted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What an older version may have left: whole entries, then a torn one.
const std::string kOldLog = kLottoEntry + kLottoEntry.substr(0, 26);

// script lists the results of the first write calls and then the result of every call after them;
// error is the errno whose text the log must report.
struct WriteCase {
    const char* name;
    std::vector<ScriptedWriter::Step> script;
    ScriptedWriter::Step then;
    int error; // 0: the entry goes in whole
};

class FailingWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FailingWrites, LeaveTheWholeEntryOrNothingAndTellTheRealReason) {
    using W = ScriptedWriter;
    const WriteCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.Path() / "print.txt";
    WriteBytes(file, kOldLog);
    ScriptedWriter writer;
    writer.Script = c.script;
    writer.Then = c.then;
    // The log keeps using this very writer, which is why changing its Script and Then further down
    // takes effect.
    WinnersLog log(folder.Path(), folder.Path() / "user", writer);

    ::testing::internal::CaptureStderr();
    log.AppendWinnersLine(kSuper7, SuperBoard());
    const std::string error = ::testing::internal::GetCapturedStderr();
    // The old fragment stays as it was: the file is only ever appended to.
    const std::string expected = c.error == 0 ? kOldLog + kSuperEntry : kOldLog;
    EXPECT_EQ(ReadBytes(file), expected);
    if (c.error == 0) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(log.LastAppendFailure(), std::nullopt);
    } else {
        const std::string reason = std::strerror(c.error);
        // The reason must be that of the failed write, not of a later step such as taking the
        // partial bytes back, which could overwrite errno.
        EXPECT_EQ(error, "quorvane: cannot append to " + file.string() + ": " + reason + "\n");
        EXPECT_EQ(log.LastAppendFailure(), (AppendFailure{file.string(), reason}));
    }

    // Space back, writes whole again: the next entry follows whole.
    writer.Script.clear();
    writer.Then = W::kAll;
    log.AppendWinnersLine(kLotto649, LottoBoard());
    EXPECT_EQ(ReadBytes(file), expected + kLottoEntry);
    EXPECT_EQ(log.LastAppendFailure(), std::nullopt);
    EXPECT_FALSE(fs::exists(folder.Path() / "user"));
}

using W = ScriptedWriter;
// The entry is 62 bytes. In "short_writes" 26 + 1 + 10 = 37 go in and the last call takes the
// other 25. In "full_after_26_bytes" 26 go in before ENOSPC and have to be taken back. A write
// that takes nothing sets no errno, so EIO is reported for it. Endless EINTR has to be given up
// after some number of tries, or the append would not return.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingWrites,
    ::testing::Values(
        WriteCase{"short_writes", {W::Take(26), W::Take(1), W::Take(10)}, W::kAll, 0},
        WriteCase{"interrupted_before_and_between",
                  {W::Fail(EINTR), W::Take(26), W::Fail(EINTR), W::Fail(EINTR)},
                  W::kAll,
                  0},
        WriteCase{"full_after_26_bytes", {W::Take(26)}, W::Fail(ENOSPC), ENOSPC},
        WriteCase{"full_at_once", {}, W::Fail(ENOSPC), ENOSPC},
        WriteCase{"input_output_error_after_a_short_write", {W::Take(30)}, W::Fail(EIO), EIO},
        WriteCase{
            "quota_after_an_interruption", {W::Take(5), W::Fail(EINTR)}, W::Fail(EDQUOT), EDQUOT},
        WriteCase{"too_large", {}, W::Fail(EFBIG), EFBIG},
        WriteCase{"a_write_that_takes_nothing", {W::Take(12)}, W::Take(0), EIO},
        WriteCase{"interrupted_without_end", {W::Take(3)}, W::Fail(EINTR), EINTR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WinnersLog, WritesRelativeToTheFolderItOpenedNeverThroughALinkPutInItsPlace) {
    TempFolder root;
    const fs::path program = MadeFolder(root.Path() / "bin");
    const fs::path elsewhere = MadeFolder(root.Path() / "elsewhere");
    WriteBytes(elsewhere / "print.txt", "keep me");
    WinnersLog log(program, root.Path() / "user");
    log.AppendWinnersLine(kLotto649, LottoBoard());

    // An open folder stays the same folder when it is renamed. Opening the path again would go
    // through the link made next and reach the file in "elsewhere".
    fs::rename(program, root.Path() / "bin.old");
    fs::create_directory_symlink(elsewhere, program);
    ::testing::internal::CaptureStderr();
    log.AppendWinnersLine(kSuper7, SuperBoard());
    EXPECT_EQ(ReadBytes(root.Path() / "bin.old" / "print.txt"), kLottoEntry + kSuperEntry);
    EXPECT_EQ(ReadBytes(elsewhere / "print.txt"), "keep me");

    log.RemoveWinnersLog();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(root.Path() / "bin.old" / "print.txt"));
    EXPECT_EQ(ReadBytes(elsewhere / "print.txt"), "keep me");
    // The log could still be written all along, so the user folder was not needed and not made.
    EXPECT_FALSE(fs::exists(root.Path() / "user"));
}

struct PlacesCase {
    const char* name;
    bool inProgramFolder;
    bool inUserFolder;
};

class RemovalFromBothPlaces : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(RemovalFromBothPlaces, LeavesNoLogInEither) {
    TempFolder root;
    const fs::path program = MadeFolder(root.Path() / "bin");
    const fs::path user = MadeFolder(root.Path() / "user");
    if (GetParam().inProgramFolder)
        WriteBytes(program / "print.txt", kLottoEntry);
    // A log may lie in the user folder even though the program folder can be written, for instance
    // from an earlier run, so removal has to look in both places.
    if (GetParam().inUserFolder)
        WriteBytes(user / "print.txt", kSuperEntry);
    WinnersLog log(program, user);
    ::testing::internal::CaptureStderr();
    // No append comes before this, so removal cannot rely on remembering where this run wrote.
    log.RemoveWinnersLog();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(fs::exists(program / "print.txt"));
    EXPECT_FALSE(fs::exists(user / "print.txt"));
}

// "neither" shows that finding nothing to remove is silent in both places.
INSTANTIATE_TEST_SUITE_P(Places, RemovalFromBothPlaces,
                         ::testing::Values(PlacesCase{"both", true, true},
                                           PlacesCase{"program_folder", true, false},
                                           PlacesCase{"user_folder", false, true},
                                           PlacesCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A program folder the child cannot write, and a data folder it can.
class UnwritableProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(m_folder.Path().c_str(), 0755);
        // Permission bits do not stop root, so under root the child runs as another user: the
        // program folder stays root's and the data folder is handed to that user. Without root
        // there is no second user to switch to, so the program folder loses its write permission.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(m_data.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
        } else {
            ASSERT_EQ(::chmod(m_program.c_str(), 0555), 0);
        }
    }

    // The order of these members matters: each path is built from the one above, and both folders
    // must exist when m_log is constructed.
    TempFolder m_folder;
    // Made before the log, which opens them once.
    const fs::path m_program = MadeFolder(m_folder.Path() / "bin");
    const fs::path m_data = MadeFolder(m_folder.Path() / "data");
    // Neither "share" nor "quorvane" exists yet.
    const fs::path m_user = m_data / "share" / "quorvane";
    // Constructed before SetUp changes owners and modes, so the log has to find out when it
    // appends whether a folder can be written.
    WinnersLog m_log{m_program, m_user};
};

TEST_F(UnwritableProgramFolderTest, KeepsTheLogInTheUserFolderInstead) {
    // The path is compared inside the callback because what a child process changes in m_log stays
    // in its own copy.
    const ChildResult append = RunUnprivileged([&] {
        m_log.AppendWinnersLine(kLotto649, LottoBoard());
        return m_log.Path() == m_user / "print.txt";
    });
    EXPECT_TRUE(append.passed);
    EXPECT_EQ(append.error, "");
    EXPECT_FALSE(fs::exists(m_program / "print.txt"));
    EXPECT_EQ(ReadBytes(m_user / "print.txt"), kLottoEntry);
    // Created private to the user.
    for (const fs::path& folder : {m_data / "share", m_user})
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all)
            << folder;

    // This run starts from the parent's m_log, which has not appended anything, so removal must
    // find the user folder's log without having written it.
    const ChildResult remove = RunUnprivileged([&] {
        m_log.RemoveWinnersLog();
        return true;
    });
    EXPECT_TRUE(remove.passed);
    EXPECT_EQ(remove.error, "");
    EXPECT_FALSE(fs::exists(m_user / "print.txt"));
}

TEST_F(UnwritableProgramFolderTest, AUserFolderRemovedMeanwhileIsMadeAgain) {
    const ChildResult append = RunUnprivileged([&] {
        m_log.AppendWinnersLine(kLotto649, LottoBoard());
        std::error_code error;
        fs::remove_all(m_user, error);
        // The folder the first append used is gone. Writing through a handle still open on it
        // would succeed and leave no file, so the folder has to be looked up and made again.
        m_log.AppendWinnersLine(kSuper7, SuperBoard());
        return !error && !m_log.LastAppendFailure();
    });
    EXPECT_TRUE(append.passed);
    EXPECT_EQ(append.error, "");
    // The first entry went with the folder, which leaves just the second.
    EXPECT_EQ(ReadBytes(m_user / "print.txt"), kSuperEntry);
}

TEST_F(UnwritableProgramFolderTest, NowhereToWriteGivesOneLineAndNoCrash) {
    WinnersLog log(m_program, m_program / "quorvane"); // the fallback is unwritable too
    const ChildResult append = RunUnprivileged([&] {
        log.AppendWinnersLine(kSuper7, SuperBoard());
        return true;
    });
    EXPECT_TRUE(append.passed);
    // Two places fail but one line is told, and it names the last place tried.
    EXPECT_EQ(Lines(append.error), 1) << append.error;
    EXPECT_NE(append.error.find((m_program / "quorvane" / "print.txt").string()), std::string::npos)
        << append.error;
    // A failed append leaves no half-made fallback folder.
    EXPECT_FALSE(fs::exists(m_program / "quorvane"));
}

} // namespace

namespace {

TEST_F(UnwritableProgramFolderTest, AWritablePrintTxtThereStaysTheLog) {
    // An administrator may leave a print.txt that users can write in a folder they cannot.
    const fs::path file = m_program / "print.txt";
    // Without root, SetUp has made the folder read-only, so it is opened up to put the file in and
    // closed again below. Under root the ownership alone keeps the child out.
    ASSERT_EQ(::chmod(m_program.c_str(), 0755), 0);
    WriteBytes(file, "kept\r\n\r\n");
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(file.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    else
        ASSERT_EQ(::chmod(m_program.c_str(), 0555), 0);

    const ChildResult append = RunUnprivileged([&] {
        m_log.AppendWinnersLine(kLotto649, LottoBoard());
        // Appending needs write permission on the file, not on its folder, so the log stays here
        // and does not move to the user folder.
        return m_log.Path() == file;
    });
    EXPECT_TRUE(append.passed);
    EXPECT_EQ(ReadBytes(file), "kept\r\n\r\n" + kLottoEntry);

    // The folder forbids the deletion, so the log is emptied instead: its
    // entries never outlive a quit.
    const ChildResult remove = RunUnprivileged([&] { return m_log.RemoveWinnersLog().empty(); });
    EXPECT_TRUE(remove.passed);
    EXPECT_EQ(remove.error, "");
    // Deleting a name needs write permission on the folder, which is missing here; cutting the
    // file to nothing needs it on the file alone.
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_FALSE(fs::exists(m_user));
}

TEST_F(UnwritableProgramFolderTest, APrintTxtThatCanNeitherGoNorBeEmptiedIsToldOnRemoval) {
    // Entries of an earlier run, left in a folder made read-only since, with
    // the file read-only too: this run's log goes to the user's folder.
    const fs::path file = m_program / "print.txt";
    ASSERT_EQ(::chmod(m_program.c_str(), 0755), 0);
    WriteBytes(file, kLottoEntry);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // Under root the folder and file belong to root, which already shuts the child out.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(m_program.c_str(), 0555), 0);
    }

    const ChildResult remove = RunUnprivileged([&] {
        // Goes to the user folder, so the removal that follows faces two logs: it deletes that one
        // and reports the other.
        m_log.AppendWinnersLine(kSuper7, SuperBoard());
        const std::vector<RemovalFailure> failures = m_log.RemoveWinnersLog();
        return failures.size() == 1 && failures[0].Path == file.native() &&
               failures[0].Error == EACCES && failures[0].Reason == std::strerror(EACCES);
    });
    EXPECT_TRUE(remove.passed);
    // The whole text is compared, so the append may not have said anything about using the user
    // folder from the start.
    EXPECT_EQ(remove.error,
              "quorvane: cannot remove " + file.native() + ": " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(ReadBytes(file), kLottoEntry);
    EXPECT_FALSE(fs::exists(m_user / "print.txt"));
}

} // namespace

namespace {

TEST(WinnersLog, MovesBetweenFoldersAreToldOnceEachAndTheRemovalClearsBoth) {
    TempFolder root;
    ::chmod(root.Path().c_str(), 0755);
    const fs::path program = MadeFolder(root.Path() / "bin");
    const fs::path data = MadeFolder(root.Path() / "data");
    const fs::path user = data / "quorvane";
    // Unlike in the fixture above, the child owns both folders, so it can change their modes
    // itself halfway through the run.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(program.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    }
    WinnersLog log(program, user);
    const fs::path programLog = program / "print.txt";
    const fs::path userLog = user / "print.txt";

    const ChildResult appends = RunUnprivileged([&] {
        // Appends one entry and checks both that it went in and which file the log now names.
        const auto appended = [&](const GameSpec& game, const MemoryBoard& board,
                                  const fs::path& where) {
            log.AppendWinnersLine(game, board);
            return !log.LastAppendFailure() && log.Path() == where;
        };
        if (!appended(kLotto649, LottoBoard(), programLog))
            return false;
        // The folder and its log turn read-only, as after a remount.
        ::chmod(programLog.c_str(), 0444);
        ::chmod(program.c_str(), 0555);
        // Two appends in the user folder, so that a message repeated at each append would show up
        // in the line count.
        if (!appended(kSuper7, SuperBoard(), userLog) ||
            !appended(kLotto649, LottoBoard(), userLog))
            return false;
        ::chmod(program.c_str(), 0755);
        ::chmod(programLog.c_str(), 0644);
        // With the modes restored the log has to return to the program folder by itself, with no
        // restart.
        return appended(kSuper7, SuperBoard(), programLog);
    });
    EXPECT_TRUE(appends.passed) << appends.error;
    // The first and fourth entries are here, the second and third in the user folder. None is
    // copied over when the log moves.
    EXPECT_EQ(ReadBytes(programLog), kLottoEntry + kSuperEntry);
    EXPECT_EQ(ReadBytes(userLog), kSuperEntry + kLottoEntry);
    // One line for the move there and one for the move back.
    ASSERT_EQ(Lines(appends.error), 2) << appends.error;
    // The first line is taken without its line feed, and the second starts one character after it.
    const std::string there = appends.error.substr(0, appends.error.find('\n'));
    const std::string back = appends.error.substr(there.size() + 1);
    EXPECT_NE(there.find("cannot append to " + programLog.string()), std::string::npos) << there;
    EXPECT_NE(there.find("goes on in " + userLog.string()), std::string::npos) << there;
    EXPECT_NE(back.find(programLog.string() + " can be written again"), std::string::npos) << back;

    // The parent's log did not take part in the appends, yet its removal has to clear both files.
    const ChildResult remove = RunUnprivileged([&] {
        log.RemoveWinnersLog();
        return true;
    });
    EXPECT_TRUE(remove.passed);
    EXPECT_EQ(remove.error, "");
    EXPECT_FALSE(fs::exists(fs::symlink_status(programLog)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(userLog)));
}

// Writes until the file system has no block left.
void FillUp(const fs::path& file) {
    // If the open fails, write gets -1, fails at once and the loop ends without filling anything.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    // A short write still counts as progress, so the loop goes on until a write takes nothing or
    // fails.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

class FullTmpfs : public ::testing::TestWithParam<std::size_t> {};

// The old log's size: one whose last block has room for 26 bytes of the new
// entry, as in the field, and one that fills its last block exactly.
TEST_P(FullTmpfs, GenerateLeavesTheOldBytesAndTheNextEntryIsWholeOnceThereIsSpace) {
    TempFolder mount;
    const std::size_t oldSize = GetParam();
    // The callback returns what went wrong as text, and an empty string when all went well,
    // because gtest assertions are left to the code after the call.
    const auto [status, error] = RunOnTinyTmpfs(mount.Path(), [&]() -> std::string {
        std::string old;
        while (old.size() < oldSize)
            old += kLottoEntry;
        // 68 entries make 4080 bytes, so a size of 4070 cuts the last one to 50 bytes, and a size
        // of 4096 leaves 16 bytes of a 69th.
        old.resize(oldSize); // a fragment of an older version's at the end
        WriteBytes(mount.Path() / "print.txt", old);
        FillUp(mount.Path() / "filler");

        FixedClock clock;
        XoshiroRandomSource random(clock, 0x5eedU);
        MemoryBoard board(kSuper7.BoxCount);
        FakeBanner banner;
        // No user folder is given, so the failure cannot be hidden by a fallback.
        WinnersLog log(mount.Path(), {});
        ::testing::internal::CaptureStderr();
        GenerateCommand(kSuper7, board, banner, log, random);
        const std::string told = ::testing::internal::GetCapturedStderr();
        if (ReadBytes(mount.Path() / "print.txt") != old)
            return "the full disk left " +
                   std::to_string(fs::file_size(mount.Path() / "print.txt")) +
                   " bytes instead of " + std::to_string(old.size());
        if (!log.LastAppendFailure() || log.LastAppendFailure()->Reason != std::strerror(ENOSPC))
            return "no full disk reported; standard error: " + told;
        // A log that cannot be written must not stop the command: the numbers are on the board and
        // the banner was shown once.
        if (board.GetBoxText(0).empty() || banner.Shown != 1)
            return "the command did not finish";

        fs::remove(mount.Path() / "filler");
        GenerateCommand(kSuper7, board, banner, log, random);
        // The numbers are drawn at random, so the expected entry is built from the board as the
        // second command left it.
        if (ReadBytes(mount.Path() / "print.txt") != old + WinnersEntry(kSuper7, board))
            return "the entry after space came back is not whole";
        return log.LastAppendFailure() ? "a failure after space came back" : "";
    });
    // Status 77 is taken as a skip with the text as its reason, so it does not count as a failure.
    if (status == 77)
        GTEST_SKIP() << error;
    EXPECT_EQ(status, 0) << error;
}

// With 4070 old bytes 26 of the new entry fit before the disk is full and must be taken back; with
// 4096 the first byte already needs a new block.
INSTANTIATE_TEST_SUITE_P(OldLogSizes, FullTmpfs, ::testing::Values(4096 - 26, 4096));

// Under a file-size limit, with SIGXFSZ ignored as main() does, the write
// that crosses the limit is cut short and the next one fails with EFBIG: the
// entry is taken back whole and the failure told once, and the process lives.
TEST(WinnersLog, AnEntryPastAFileSizeLimitIsTakenBackWhole) {
    TempFolder folder;
    const fs::path file = folder.Path() / "print.txt";
    const std::string old = kLottoEntry + kSuperEntry;
    WriteBytes(file, old);
    // The signal setting and the limit apply to a whole process, so they are changed in a child
    // and the other tests are not affected.
    const ChildExit child = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The old log has 60 + 62 = 122 bytes and the limit is 132, so 10 bytes of the new entry
        // go in before EFBIG. Lowering just the soft limit lets it be raised again afterwards.
        limit.rlim_cur = old.size() + 10;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        WinnersLog log(folder.Path(), {});
        log.AppendWinnersLine(kLotto649, LottoBoard());
        // Each failed step returns its own number, so the exit status tells which one it was.
        if (ReadBytes(file) != old)
            return 3;
        if (!log.LastAppendFailure() || log.LastAppendFailure()->Reason != std::strerror(EFBIG))
            return 4;
        // With room again the next entry goes in whole.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        log.AppendWinnersLine(kSuper7, SuperBoard());
        return ReadBytes(file) == old + kSuperEntry && !log.LastAppendFailure() ? 0 : 5;
    });
    EXPECT_EQ(child.status, 0) << child.error;
    EXPECT_EQ(child.error,
              "quorvane: cannot append to " + file.native() + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(ReadBytes(file), old + kSuperEntry);
}

TEST(WinnersLog, WithNoFolderAtAllNeverUsesTheWorkingFolder) {
    TempFolder working;
    // Put back before the assertions, so a failed one cannot leave later tests in a folder about
    // to be deleted.
    const fs::path before = fs::current_path();
    fs::current_path(working.Path());
    // Joining an empty folder with "print.txt" would give a relative path, which means the working
    // folder, so an empty folder has to count as no place at all.
    WinnersLog log({}, {});
    ::testing::internal::CaptureStderr();
    log.AppendWinnersLine(kSuper7, SuperBoard());
    log.RemoveWinnersLog();
    const std::string error = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);

    // The line comes from the append, which had nowhere to write; the removal has nothing to
    // remove and stays silent.
    EXPECT_EQ(Lines(error), 1) << error;
    EXPECT_TRUE(fs::is_empty(working.Path()));
    EXPECT_TRUE(log.Path().empty());
}

} // namespace
