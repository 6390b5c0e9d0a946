#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/system_clock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::testing::TempFolder;
using quorvane::testing::WriteBytes;
namespace fs = std::filesystem;

namespace {

TEST(ProgramFolder, IsTheExecutablesFolderWhateverTheWorkingFolder) {
    const fs::path before = ProgramFolder();
    ASSERT_TRUE(before.is_absolute());
    EXPECT_TRUE(fs::exists(before / "quorvane-tests"));

    const fs::path working = fs::current_path();
    // From the root, an answer built on the working folder or on a relative path would differ from
    // the first one.
    fs::current_path("/");
    EXPECT_EQ(ProgramFolder(), before);
    fs::current_path(working);
}

TEST(IsInstalledCopyFolder, KeepsALogBesideOnlyABuildOrAFolderOfTheUsersOwn) {
    const std::vector<fs::path> system{"/opt/quorvane/bin", "/usr/bin", "/usr/local/bin"};
    constexpr uid_t kRoot = 0, kUser = 1000, kOther = 1001;
    struct Case {
        fs::path folder;
        uid_t owner;
        uid_t user;
        bool installed;
    };
    const Case cases[] = {
        // A build tree, and a copy the user unpacked in a folder of their own.
        {"/home/u/quorvane/build/release/app", kUser, kUser, false},
        {"/home/u/bin", kUser, kUser, false},
        {"/root/quorvane/build/debug/app", kRoot, kRoot, false},
        // The system's folders, for root who owns them as for anyone else.
        {"/usr/bin", kRoot, kRoot, true},
        {"/usr/bin", kRoot, kUser, true},
        {"/usr/local/bin", kRoot, kRoot, true},
        {"/opt/quorvane/bin", kRoot, kRoot, true},
        // Written otherwise, the same folder.
        {"/usr/bin/", kRoot, kRoot, true},
        {"/usr/./bin", kRoot, kRoot, true},
        {"/opt/quorvane/lib/../bin", kRoot, kRoot, true},
        // Only the folder itself: one below or beside is not the system's.
        {"/usr/bin/tools", kRoot, kRoot, false},
        {"/usr", kRoot, kRoot, false},
        {"/usr/binaries", kRoot, kRoot, false},
        // A folder of another user's, root's or someone else's, even one the user may write.
        {"/srv/shared/quorvane", kOther, kUser, true},
        {"/home/u/bin", kUser, kRoot, true},
        // One the user owns inside a system prefix is still on the list.
        {"/usr/local/bin", kUser, kUser, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInstalledCopyFolder(c.folder, c.owner, c.user, system), c.installed)
            << c.folder << " owned by " << c.owner << ", run by " << c.user;
    // No list of system folders: ownership alone decides.
    EXPECT_FALSE(IsInstalledCopyFolder("/usr/bin", kRoot, kRoot, {}));
    EXPECT_FALSE(IsInstalledCopyFolder("/usr/bin", kRoot, kRoot, {""}));
}

TEST(SystemProgramFolders, NameTheInstallPrefixAndTheSystemsBinFolders) {
    const auto folders = SystemProgramFolders();
    for (const fs::path& expected :
         {fs::weakly_canonical(QUORVANE_INSTALL_BINDIR), fs::weakly_canonical("/usr/bin"),
          fs::weakly_canonical("/usr/local/bin")})
        EXPECT_NE(std::find(folders.begin(), folders.end(), expected), folders.end()) << expected;
}

TEST(OwnProgramFolder, IsTheBuildFolderOfItsOwner) {
    // The tests run from a build tree, which is theirs unless another user built it.
    struct stat status {};
    ASSERT_EQ(::stat(ProgramFolder().c_str(), &status), 0);
    EXPECT_EQ(OwnProgramFolder(), status.st_uid == ::geteuid() ? ProgramFolder() : fs::path());
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before the change below, since setenv may invalidate the pointer
        // that getenv gave. Unset stays nullopt, which is distinct from set but empty.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(UserDataFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data", "/home/u", "/data/quorvane"},
        {nullptr, "/home/u", "/home/u/.local/share/quorvane"},
        {"relative/data", "/home/u", "/home/u/.local/share/quorvane"}, // relative is ignored
        {"", "/home/u", "/home/u/.local/share/quorvane"},
    };
    for (const auto& c : cases) {
        // Both objects end with each row, so the next row starts from the original environment.
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        // Streaming a null char pointer is not allowed, so the unset case gets a text of its own.
        EXPECT_EQ(UserDataFolder(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
    // Without HOME the user database still knows the home folder.
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_TRUE(UserDataFolder().is_absolute());
    EXPECT_EQ(UserDataFolder().filename(), "quorvane");
}

// The state folder, where the print queues' job record lives, by the same rules.
TEST(UserStateFolder, FollowsTheBaseDirectoryRules) {
    ScopedEnv home("HOME", "/home/u");
    for (const auto& [stateHome, expected] :
         {std::pair<const char*, fs::path>{"/state", "/state/quorvane"},
          {nullptr, "/home/u/.local/state/quorvane"},
          {"relative/state", "/home/u/.local/state/quorvane"}}) {
        ScopedEnv state("XDG_STATE_HOME", stateHome);
        EXPECT_EQ(UserStateFolder(), expected) << (stateHome ? stateHome : "(unset)");
    }
}

double LocalSecondsSinceMidnight() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // The nanoseconds restore the fraction that tm cannot hold: 01:02:03.5 gives 3600 + 120 + 3 +
    // 0.5 = 3723.5.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

TEST(SystemClock, GivesLocalTimeOfDayWithItsFraction) {
    SystemClock clock;
    // A reading falls on a whole second (a step of 1/128 s in single
    // precision near 86400) now and then; a few in a row never all do.
    int fractional = 0;
    for (int i = 0; i < 8; ++i) {
        const double clockValue = clock.SecondsSinceMidnight();
        const double reference = LocalSecondsSinceMidnight();
        if (reference < 1.0)
            continue; // just past midnight the two may straddle it
        ASSERT_NEAR(clockValue, reference, 0.02);
        fractional += clockValue != std::floor(clockValue);
        ::usleep(1000);
    }
    EXPECT_GT(fractional, 0);
}

TEST(ReadRegularFile, ReadsOnlyARegularFileUnderTheCap) {
    TempFolder folder;
    const fs::path path = folder.Path() / "file";
    struct Case {
        const char* name;
        // Called inside the loop, just before the read, because the first three rows write
        // different contents to the same path.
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
            // Compared only for rows that are read, since file_size throws for the missing path.
            EXPECT_EQ(read.Bytes.size(), fs::file_size(file));
        }
    }
}

} // namespace
