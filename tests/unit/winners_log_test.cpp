#include "log/winners_log.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::testing::ReadBytes;
using quorvane::testing::TempFolder;
using quorvane::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

const std::string kLottoEntry = "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\r\n\r\n";
const std::string kSuperEntry =
    "          SUPER 7 WINNERS:  2,  9,  15,  21,  33,  40,  47\r\n\r\n";

MemoryBoard LottoBoard() {
    return {"3", "12", "19", "27", "38", "45"};
}
MemoryBoard SuperBoard() {
    return {"2", "9", "15", "21", "33", "40", "47"};
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WinnersEntry, IsTheWinnersLineThenAnEmptyLineInCrLf) {
    EXPECT_EQ(WinnersEntry(kLotto649, LottoBoard()), kLottoEntry);
    EXPECT_EQ(kLottoEntry.size(), 60u);
    EXPECT_EQ(WinnersEntry(kSuper7, SuperBoard()), kSuperEntry);
    EXPECT_EQ(kSuperEntry.size(), 62u);
}

TEST(WinnersEntry, WritesBoxTextsOfAnyLengthWhole) {
    // Never a box's text, but an entry longer than any game's line must still
    // come out whole, the start kept.
    const std::string long1(40, '1'), long2(90, '2');
    const MemoryBoard board{"3", long1, "19", long2, "38", "45"};
    EXPECT_EQ(WinnersEntry(kLotto649, board), std::string(kLotto649.LogHeader) + "3,  " + long1 +
                                                  ",  19,  " + long2 + ",  38,  45\r\n\r\n");
}

class WinnersLogTest : public ::testing::Test {
protected:
    fs::path LogFile() const { return m_folder.Path() / "print.txt"; }

    TempFolder m_folder;
    WinnersLog m_log{m_folder.Path(), m_folder.Path() / "user"};
};

TEST_F(WinnersLogTest, LivesInTheProgramFolderWhenItCanBeWritten) {
    EXPECT_EQ(m_log.Path(), LogFile());
}

TEST_F(WinnersLogTest, AppendsEntriesInCommandOrderAndRemovalLeavesNoFile) {
    ::testing::internal::CaptureStderr();
    m_log.AppendWinnersLine(kLotto649, LottoBoard());
    EXPECT_EQ(ReadBytes(LogFile()), kLottoEntry);
    m_log.AppendWinnersLine(kSuper7, SuperBoard());
    EXPECT_EQ(ReadBytes(LogFile()), kLottoEntry + kSuperEntry);

    m_log.RemoveWinnersLog();
    EXPECT_FALSE(fs::exists(fs::symlink_status(LogFile())));
    // No file to remove is no error either.
    m_log.RemoveWinnersLog();
    EXPECT_FALSE(fs::exists(fs::symlink_status(LogFile())));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(WinnersLogTest, AppendsAfterWhatAnExistingFileHolds) {
    WriteBytes(LogFile(), "left by an earlier run\r\n\r\n");
    m_log.AppendWinnersLine(kSuper7, SuperBoard());
    EXPECT_EQ(ReadBytes(LogFile()), "left by an earlier run\r\n\r\n" + kSuperEntry);
}

TEST_F(WinnersLogTest, NeverFollowsALinkNamedPrintTxt) {
    const fs::path target = m_folder.Path() / "precious.txt";
    WriteBytes(target, "keep me");
    fs::create_symlink(target, LogFile());

    ::testing::internal::CaptureStderr();
    m_log.AppendWinnersLine(kLotto649, LottoBoard());
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(target), "keep me");
    EXPECT_EQ(Lines(error), 1);
    EXPECT_NE(error.find(LogFile().string()), std::string::npos) << error;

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
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { m_log.AppendWinnersLine(kLotto649, LottoBoard()); },
             [&] { m_log.RemoveWinnersLog(); }}) {
        ::testing::internal::CaptureStderr();
        operation();
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(error), 1) << error;
        EXPECT_NE(error.find(LogFile().string()), std::string::npos) << error;
        EXPECT_TRUE(fs::is_directory(LogFile()));
        EXPECT_TRUE(fs::is_empty(LogFile()));
    }
}

// Reads a board of the right size that cannot give its texts.
class UnreadableBoard final : public NumberBoard {
public:
    int BoxCount() const override { return kLotto649.BoxCount; }
    std::string GetBoxText(int) const override { throw std::runtime_error("box unreadable"); }
    void SetBoxText(int, std::string_view) override {}
};

TEST_F(WinnersLogTest, ABoardThatIsNotTheGamesWritesNothingAndSaysWhy) {
    WriteBytes(LogFile(), kLottoEntry);
    struct Case {
        const char* name;
        const GameSpec* game;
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
        EXPECT_EQ(WinnersEntry(*c.game, MemoryBoard(3)), "");
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(m_log.AppendWinnersLine(*c.game, *board));
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(error,
                  "quorvane: cannot append to " + LogFile().string() + ": " + c.reason + "\n");
        EXPECT_EQ(ReadBytes(LogFile()), kLottoEntry);
    }
}

TEST_F(WinnersLogTest, CopiesAppendingAtOnceNeverTearAnEntry) {
    constexpr int kCopies = 8;
    constexpr int kEntries = 300;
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
            while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            for (int entry = 0; entry < kEntries; ++entry) {
                MemoryBoard board{
                    std::to_string(copy), std::to_string(entry), "1", "22", "333", "4444", "55555"};
                m_log.AppendWinnersLine(kSuper7, board);
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string bytes = ReadBytes(LogFile());
    std::set<std::pair<int, int>> seen;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n\r\n", at);
        ASSERT_NE(end, std::string::npos) << "torn entry at byte " << at;
        const std::string entry = bytes.substr(at, end + 4 - at);
        int copy = -1, number = -1;
        ASSERT_EQ(
            std::sscanf(entry.c_str(), "          SUPER 7 WINNERS:  %d,  %d,  ", &copy, &number), 2)
            << entry;
        MemoryBoard board{
            std::to_string(copy), std::to_string(number), "1", "22", "333", "4444", "55555"};
        ASSERT_EQ(entry, WinnersEntry(kSuper7, board));
        EXPECT_TRUE(seen.emplace(copy, number).second) << "twice: " << entry;
        at = end + 4;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCopies * kEntries));
}

struct ChildResult {
    bool passed;
    std::string error; // what the child wrote to standard error
};

// Runs body in a child process as a user that permission bits apply to:
// nobody when the tests run as root, who ignores them.
ChildResult RunUnprivileged(const std::function<bool()>& body) {
    int errors[2];
    if (::pipe(errors) != 0)
        return {false, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errors[1], STDERR_FILENO);
        ::close(errors[0]);
        ::close(errors[1]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    ::close(errors[1]);
    std::string error;
    char buffer[256];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(errors[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, error};
}

// A program folder the child cannot write, and a data folder it can.
class UnwritableProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(m_folder.Path().c_str(), 0755);
        fs::create_directory(m_program);
        fs::create_directory(m_data);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(m_data.c_str(), 65534, 65534), 0);
        } else {
            ASSERT_EQ(::chmod(m_program.c_str(), 0555), 0);
        }
    }

    TempFolder m_folder;
    const fs::path m_program = m_folder.Path() / "bin";
    const fs::path m_data = m_folder.Path() / "data";
    // Neither "share" nor "quorvane" exists yet.
    const fs::path m_user = m_data / "share" / "quorvane";
    WinnersLog m_log{m_program, m_user};
};

TEST_F(UnwritableProgramFolderTest, KeepsTheLogInTheUserFolderInstead) {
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

    const ChildResult remove = RunUnprivileged([&] {
        m_log.RemoveWinnersLog();
        return true;
    });
    EXPECT_TRUE(remove.passed);
    EXPECT_EQ(remove.error, "");
    EXPECT_FALSE(fs::exists(m_user / "print.txt"));
}

TEST_F(UnwritableProgramFolderTest, NowhereToWriteGivesOneLineAndNoCrash) {
    WinnersLog log(m_program, m_program / "quorvane"); // the fallback is unwritable too
    const ChildResult append = RunUnprivileged([&] {
        log.AppendWinnersLine(kSuper7, SuperBoard());
        return true;
    });
    EXPECT_TRUE(append.passed);
    EXPECT_EQ(Lines(append.error), 1) << append.error;
    EXPECT_NE(append.error.find((m_program / "quorvane" / "print.txt").string()), std::string::npos)
        << append.error;
    EXPECT_FALSE(fs::exists(m_program / "quorvane"));
}

} // namespace

namespace {

TEST_F(UnwritableProgramFolderTest, AWritablePrintTxtThereStaysTheLog) {
    // An administrator may leave a print.txt that users can write in a folder they cannot.
    const fs::path file = m_program / "print.txt";
    ASSERT_EQ(::chmod(m_program.c_str(), 0755), 0);
    WriteBytes(file, "kept\r\n\r\n");
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    else
        ASSERT_EQ(::chmod(m_program.c_str(), 0555), 0);

    const ChildResult append = RunUnprivileged([&] {
        m_log.AppendWinnersLine(kLotto649, LottoBoard());
        return m_log.Path() == file;
    });
    EXPECT_TRUE(append.passed);
    EXPECT_EQ(ReadBytes(file), "kept\r\n\r\n" + kLottoEntry);

    // The folder forbids the deletion, so the log is emptied instead: its
    // entries never outlive a quit.
    const ChildResult remove = RunUnprivileged([&] {
        m_log.RemoveWinnersLog();
        return true;
    });
    EXPECT_TRUE(remove.passed);
    EXPECT_EQ(remove.error, "");
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_FALSE(fs::exists(m_user));
}

} // namespace

namespace {

TEST(WinnersLog, WithNoFolderAtAllNeverUsesTheWorkingFolder) {
    TempFolder working;
    const fs::path before = fs::current_path();
    fs::current_path(working.Path());
    WinnersLog log({}, {});
    ::testing::internal::CaptureStderr();
    log.AppendWinnersLine(kSuper7, SuperBoard());
    log.RemoveWinnersLog();
    const std::string error = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);

    EXPECT_EQ(Lines(error), 1) << error;
    EXPECT_TRUE(fs::is_empty(working.Path()));
    EXPECT_TRUE(log.Path().empty());
}

} // namespace
