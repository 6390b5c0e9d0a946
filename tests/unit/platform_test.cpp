/*
 * Runs the platform functions against the real system: the executable's folder, the environment,
 * the clock and files of several kinds. The working folder and the environment belong to the whole
 * process, so the tests that change them put them back for the tests that follow. The clock is
 * compared with a time of day worked out separately here.
 */
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "platform/system_clock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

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

double LocalSecondsSinceMidnight() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // The nanoseconds restore the fraction that tm cannot hold: 01:02:03.5 gives 3600 + 120 + 3 +
    // 0.5 = 3723.5.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

TEST(SystemClock, GivesLocalTimeOfDayWithItsFractionAcrossSeconds) {
    SystemClock clock;
    // Sample for a little over a second so that at least one second boundary passes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
    int fractional = 0;
    while (std::chrono::steady_clock::now() < until) {
        const double clockValue = clock.SecondsSinceMidnight();
        const double reference = LocalSecondsSinceMidnight();
        if (reference < 1.0)
            continue; // just past midnight the two may straddle it
        // Single precision near 86400 has steps of 1/128 s.
        ASSERT_NEAR(clockValue, reference, 0.02);
        // Adds 1 for a sample that has a fraction; a clock cut to whole seconds would leave the
        // sum at 0.
        fractional += clockValue != std::floor(clockValue);
        ::usleep(10000);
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
