/*
 * These tests run the whole Generate command: draw, sort, banner message and log line, with
 * scripted fractions in place of chance. Each script lists the fractions in the order the command
 * takes them, one per draw attempt and then one for the message. The boards and the banner are
 * fakes held in memory, while the log is a real file in a temporary folder, read back byte for
 * byte.
 */
#include "core/generate_command.h"
#include "core/lucky_message.h"
#include "log/winners_log.h"
#include "tests/fakes/fake_banner.h"
#include "tests/fakes/memory_board.h"
#include "tests/fakes/scripted_random_source.h"
#include "tests/support/golden_commands.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvane;
using quorvane::testing::FakeBanner;
using quorvane::testing::FractionFor;
using quorvane::testing::FractionsFor;
using quorvane::testing::MemoryBoard;
using quorvane::testing::ReadBytes;
using quorvane::testing::ScriptedRandomSource;
using quorvane::testing::TempFolder;

namespace {

// Takes the first list by value, so calls can be nested to build one long script.
std::vector<float> Join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class GenerateCommandTest : public ::testing::Test {
protected:
    // Must stay above m_log, which takes this folder's path when it is constructed.
    TempFolder m_folder;
    WinnersLog m_log{m_folder.Path(), {}};
    MemoryBoard m_lotto{kLotto649.BoxCount};
    MemoryBoard m_super{kSuper7.BoxCount};
    FakeBanner m_banner;
};

TEST_F(GenerateCommandTest, ShowsTheSortedSetLogsItAndCheers) {
    ScriptedRandomSource random(
        Join(FractionsFor({45, 3, 38, 12, 27, 19}, 49),
             Join({FractionFor(6, 7)}, // message
                  Join(FractionsFor({47, 2, 33, 9, 21, 40, 15}, 47), {FractionFor(6, 7)}))));
    GenerateCommand(kLotto649, m_lotto, m_banner, m_log, random);
    EXPECT_EQ(m_lotto.Texts(), (std::vector<std::string>{"3", "12", "19", "27", "38", "45"}));
    EXPECT_EQ(m_banner.Text, "Jackpot!!");
    // Six boxes and the message make seven pairs: S is a reseed, n a fraction taken.
    EXPECT_EQ(random.Trace(), "SnSnSnSnSnSnSn");

    GenerateCommand(kSuper7, m_super, m_banner, m_log, random);
    EXPECT_EQ(m_super.Texts(), (std::vector<std::string>{"2", "9", "15", "21", "33", "40", "47"}));
    EXPECT_EQ(m_lotto.Texts(), (std::vector<std::string>{"3", "12", "19", "27", "38", "45"}));
    // The same fraction gives the same message again.
    EXPECT_EQ(m_banner.Text, "Jackpot!!");
    EXPECT_EQ(m_banner.Shown, 2);
    EXPECT_EQ(random.Reseeds(), 6 + 1 + 7 + 1);

    // The log lists the sorted sets, never the drawing order: 60 and 62 bytes.
    const std::string lotto = "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\r\n\r\n";
    const std::string super = "          SUPER 7 WINNERS:  2,  9,  15,  21,  33,  40,  47\r\n\r\n";
    EXPECT_EQ(ReadBytes(m_folder.Path() / "print.txt"), lotto + super);
}

TEST_F(GenerateCommandTest, NextCommandNeverStartsWithANumberOfThePreviousSet) {
    // The second command first draws each number of the first set in turn.
    ScriptedRandomSource random(
        Join(Join(FractionsFor({1, 2, 3, 4, 5, 6}, 49), {0.0f}),
             Join(FractionsFor({6, 5, 4, 3, 2, 1, 7, 1, 2, 3, 4, 5}, 49), {0.0f})));
    // Six fractions fill the boxes with 1 to 6, and the seventh picks the message.
    GenerateCommand(kLotto649, m_lotto, m_banner, m_log, random);
    // Box 0 rejects 6, 5, 4, 3, 2 and 1, all still shown, and takes 7. From then on 1 to 5 are
    // accepted, each having just been overwritten: twelve fractions, and one for the message.
    GenerateCommand(kLotto649, m_lotto, m_banner, m_log, random);
    EXPECT_EQ(m_lotto.Texts(), (std::vector<std::string>{"1", "2", "3", "4", "5", "7"}));
    EXPECT_EQ(random.Calls(), 7u + 13u);
}

TEST_F(GenerateCommandTest, LogFailureStillShowsTheSetAndTheMessage) {
    // A folder in the log file's place makes it impossible to open for writing, even for root.
    std::filesystem::create_directory(m_folder.Path() / "print.txt");
    ScriptedRandomSource random(Join(FractionsFor({40, 30, 20, 10, 5, 1}, 49), {0.0f}));
    ::testing::internal::CaptureStderr();
    GenerateCommand(kLotto649, m_lotto, m_banner, m_log, random);
    const std::string error = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(m_lotto.Texts(), (std::vector<std::string>{"1", "5", "10", "20", "30", "40"}));
    EXPECT_EQ(m_banner.Text, LuckyMessages[0]);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST(GenerateCommandGolden, ThousandsOfCommandsShowAndLogExactlyTheRecordedRun) {
    // The digest only tells that the run differs from the recorded one, not where; the tests above
    // help to find the place.
    EXPECT_EQ(quorvane::testing::Digest(quorvane::testing::MemoryGoldenRun()),
              quorvane::testing::kGoldenDigest);
}

} // namespace
