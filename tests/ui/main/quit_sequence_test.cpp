/*
 * Checks the way the program quits: a farewell box, then the removal of the winners log, then the
 * end of the process. The box is tested as a real modal window, answered by a timer that has to be
 * queued before the blocking call. The quit tests hand QuitProgram the fixture's log, message box
 * and end, which record what happened and let the test go on; one test puts the real box in their
 * place. Ending the process for real is left to a death test, in a child.
 */
#include "tests/fakes/memory_board.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/unprivileged_child.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <sys/stat.h>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Runs answer on the next modal window once it is up, so no test waits on a
// modal loop; a box that never came up fails the test instead of hanging it.
void AnswerNextModal(std::function<void(QMessageBox&)> answer, int triesLeft = 200) {
    // Looks every 10 ms, at most 201 times with the default 200 tries, so it gives up after about
    // two seconds. The lambda is mutable so that answer can be moved on to the next try.
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft]() mutable {
        // The cast gives null both when nothing is modal and when the modal window is no message
        // box; either way it looks again.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer(*box);
        } else if (triesLeft > 0) {
            AnswerNextModal(std::move(answer), triesLeft - 1);
        } else {
            // Another kind of modal window is closed after the failure, or its loop would keep the
            // test waiting.
            ADD_FAILURE() << "no message box came up";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
}

TEST(FarewellText, LineFeedThenCarriageReturnBetweenTheSentences) {
    // The text itself keeps the carriage return; the box test below expects it gone from what is
    // shown.
    EXPECT_EQ(FarewellText(), QString("You could help this struggling programmer.\n\r"
                                      "My address can be found in the About menu item."));
}

using Dismiss = std::function<void(QMessageBox&)>;

// Each parameter is the name of a way to dismiss the box and the action that does it.
class StopBoxDismissals : public ::testing::TestWithParam<std::pair<const char*, Dismiss>> {};

TEST_P(StopBoxDismissals, ShowsTheStopIconAndOneOkButtonAndReturnsHoweverDismissed) {
    QtMessageBox stopBox;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    int buttons = 0;
    // The box is read while it is up. The starting values, NoIcon and 0 buttons, fail the checks
    // below if this never runs.
    AnswerNextModal([&](QMessageBox& box) {
        icon = box.icon();
        title = box.windowTitle();
        text = box.text();
        buttons = static_cast<int>(box.buttons().size());
        EXPECT_NE(box.button(QMessageBox::Ok), nullptr);
        GetParam().second(box);
    });
    stopBox.ShowMessage(nullptr, MessageIcon::Stop, "If you win a large amount of money...",
                        FarewellText());

    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(title, "If you win a large amount of money...");
    // The two sentences on two lines, without a stray carriage return glyph.
    EXPECT_EQ(text, "You could help this struggling programmer.\n"
                    "My address can be found in the About menu item.");
}

// With a single button, QMessageBox takes it as its escape button too, so Escape and the close box
// work without a Cancel.
INSTANTIATE_TEST_SUITE_P(
    Ways, StopBoxDismissals,
    ::testing::Values(
        std::pair<const char*, Dismiss>{"ok",
                                        [](QMessageBox& box) {
                                            QTest::mouseClick(box.button(QMessageBox::Ok),
                                                              Qt::LeftButton);
                                        }},
        std::pair<const char*, Dismiss>{
            "escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        std::pair<const char*, Dismiss>{
            "enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        std::pair<const char*, Dismiss>{"close box", [](QMessageBox& box) { box.close(); }}),
    [](const auto& info) {
        // GoogleTest allows no spaces in these names: "close box" becomes "close_box".
        std::string name = info.param.first;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

class QuitProgramTest : public LogFixture {};

TEST_F(QuitProgramTest, RightAfterStartLeavesNoLogBehindAndEnds) {
    ASSERT_FALSE(LogExists());
    QuitProgram(nullptr, m_messageBox, m_log, m_end);
    EXPECT_EQ(m_messageBox.Calls.size(), 1u);
    // One element, false: the end was reached exactly once, and the log was already gone by then.
    EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
    EXPECT_FALSE(LogExists());
}

TEST_F(QuitProgramTest, AfterSeveralEntriesTheRealBoxDismissedWithEscapeStillRemovesTheLog) {
    MemoryBoard board{"3", "12", "19", "27", "38", "45"};
    for (int i = 0; i < 3; ++i)
        m_log.AppendWinnersLine(kLotto649, board);
    ASSERT_TRUE(LogExists());

    QtMessageBox realBox;
    bool logPresentWhileShown = false;
    // Looks for the log before dismissing the box: it may go only after the farewell has been
    // answered.
    AnswerNextModal([&](QMessageBox& box) {
        logPresentWhileShown = LogExists();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    QuitProgram(nullptr, realBox, m_log, m_end);

    EXPECT_TRUE(logPresentWhileShown);
    EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
}

TEST_F(QuitProgramTest, WithEntriesInTheProgramsFolderAndTheUsersLeavesNeither) {
    // As after a run whose program folder turned read-only for a while.
    const std::filesystem::path user = MadeFolder(m_folder.Path() / "user");
    // Both files are written directly, not through m_log, so the quit must find entries that this
    // log object never appended.
    WriteBytes(m_programFolder / "print.txt",
               "          LOTTO 649 WINNERS:  1,  2,  3,  4,  5,  6\r\n\r\n");
    WriteBytes(user / "print.txt", "          SUPER 7 WINNERS:  1,  2,  3,  4,  5,  6,  7\r\n\r\n");
    QuitProgram(nullptr, m_messageBox, m_log, m_end);
    EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
    EXPECT_FALSE(std::filesystem::exists(m_programFolder / "print.txt"));
    EXPECT_FALSE(std::filesystem::exists(user / "print.txt"));
}

TEST_F(QuitProgramTest, ALogThatStaysIsToldAfterTheFarewellAndTheProgramStillEnds) {
    // Entries left in a folder since made read-only, the file read-only too:
    // neither removed nor emptied. As root, who may do both, the quit runs as
    // an unprivileged user.
    const std::filesystem::path file = m_programFolder / "print.txt";
    const std::string entry = "          LOTTO 649 WINNERS:  1,  2,  3,  4,  5,  6\r\n\r\n";
    WriteBytes(file, entry);
    // Emptying a file needs write permission on the file, removing it needs that on its folder;
    // both have to be denied.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // Lets the unprivileged user pass through this folder to reach the log.
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0755), 0);
    // An ordinary user running the tests must give up write permission on the folder; for root,
    // the child's change of user does that.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(m_programFolder.c_str(), 0555), 0);
    }
    const ChildResult quit = RunUnprivileged([&] {
        QuitProgram(nullptr, m_messageBox, m_log, m_end);
        const auto& calls = m_messageBox.Calls;
        // The size comes first, so that calls[0] and calls[1] are read only if they exist. The
        // last term asks just that the end was reached once, log or no log.
        return calls.size() == 2 && calls[0].Icon == MessageIcon::Stop &&
               calls[1].Icon == MessageIcon::Warning &&
               calls[1].Title == "Winners log not removed" &&
               calls[1].Text == "The winners log could not be removed or emptied:\n" +
                                    QString::fromStdString(file.native()) +
                                    "\n\nReason: you do not have permission to write there.\n\n"
                                    "What it holds stays on the disk." &&
               m_end.LogPresentAtEnd.size() == 1;
    });
    EXPECT_TRUE(quit.passed);
    EXPECT_EQ(quit.error,
              "quorvane: cannot remove " + file.native() + ": " + std::strerror(EACCES) + "\n");
    // Same bytes as before: the failed quit has not truncated the file either.
    EXPECT_EQ(ReadBytes(file), entry);
}

// The real end, in a child process: status 0, buffered output still written,
// and nothing registered for the program's exit gets to run.
TEST(ImmediateProcessEnd, EndsTheProcessAtOnceWithStatusZero) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The exit handler would turn the status into 3 if it ran, and with stderr fully buffered the
    // text arrives only if something flushes it before the end. Status and text are both matched,
    // so either slip fails the test.
    EXPECT_EXIT(
        {
            std::atexit([] { std::_Exit(3); });
            std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ);
            std::fputs("still buffered", stderr);
            ImmediateProcessEnd().EndProcess();
        },
        ::testing::ExitedWithCode(0), "still buffered");
}

} // namespace
