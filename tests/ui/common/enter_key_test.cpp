// Return and the keypad's Enter press the focused button, as Space does, in the
// main window and the About window; no button is anyone's default.
#include "core/games.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/shown_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Sends Enter to the buttons of two windows and counts the clicks, once per entry of kEnterKeys. A
// parameterized test shows a window and waits until it is active, attaches signal spies where it
// needs counts, sets or checks the focus, sends the key through the window, then compares counts
// or looks at what the press left behind. The last two tests skip that path and hand events
// straight to one button, for auto-repeat and modifiers.
struct EnterKey {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

// GoogleTest finds this by argument-dependent lookup and prints the name as the parameter in its
// messages.
void PrintTo(const EnterKey& key, std::ostream* out) {
    *out << key.Name;
}

const EnterKey kEnterKeys[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
};

class EnterKeyTest : public Form1Fixture, public ::testing::WithParamInterface<EnterKey> {
protected:
    // Returns void because a failed ASSERT_TRUE does a bare return, which leaves this helper but
    // not the test that called it.
    void ShowActive(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Through the window, as the platform delivers a key to whatever has the focus.
    void PressEnter(QWidget& window) const {
        // windowHandle() is null until the native window exists, so the window must have been
        // shown first.
        QTest::keyClick(window.windowHandle(), GetParam().Key, GetParam().Modifiers);
    }

    struct Spies {
        // QSignalSpy is a QObject and cannot be copied or moved, hence the pointers.
        std::vector<std::unique_ptr<QSignalSpy>> Clicked;
        std::vector<int> Counts() const {
            std::vector<int> counts;
            for (const auto& spy : Clicked)
                counts.push_back(spy->count());
            return counts;
        }
    };
    // Print stays out: its dialogs are modal.
    Spies SpyOn(const QStringList& names) {
        Spies spies;
        for (const QString& name : names)
            spies.Clicked.push_back(
                std::make_unique<QSignalSpy>(Find<QPushButton>(name), &QPushButton::clicked));
        return spies;
    }
};

TEST_P(EnterKeyTest, PressesTheFocusedButtonAndNoOther) {
    ShowActive(m_form);
    const QStringList buttons{"CmdLotto649", "CmdSuper7", "CmdQuit"};
    const Spies spies = SpyOn(buttons);
    std::vector<int> expected(buttons.size(), 0);
    for (int i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(buttons[i].toStdString());
        Find(buttons[i])->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Find(buttons[i]));
        PressEnter(m_form);
        ++expected[i];
        // Comparing the whole list catches a press that reaches another button too: the rounds
        // expect {1,0,0}, {1,1,0}, then {1,1,1}.
        EXPECT_EQ(spies.Counts(), expected);
    }
    // Quit's press ran the quit sequence once.
    EXPECT_EQ(m_messageBox.Calls.size(), 1u);
    EXPECT_EQ(m_end.LogPresentAtEnd, std::vector<bool>{false});
}

TEST_P(EnterKeyTest, OnGenerateLogsTheDrawnSet) {
    ShowActive(m_form);
    ASSERT_EQ(QApplication::focusWidget(), Find("CmdLotto649"));
    PressEnter(m_form);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(LogText().rfind(std::string(kLotto649.LogHeader), 0), 0u) << LogText();
    EXPECT_FALSE(Find<QLabel>(Form1::BoxName(kLotto649.Board, 0))->text().isEmpty());
}

TEST_P(EnterKeyTest, DoesNothingWithNoButtonFocused) {
    ShowActive(m_form);
    const Spies spies = SpyOn({"CmdLotto649", "CmdSuper7", "CmdQuit"});
    QSignalSpy print(Find<QPushButton>("CmdPrint"), &QPushButton::clicked);
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    PressEnter(m_form);
    EXPECT_EQ(spies.Counts(), std::vector<int>(3, 0));
    EXPECT_EQ(print.count(), 0);
    EXPECT_FALSE(LogExists());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_P(EnterKeyTest, OnOkClosesTheAboutWindow) {
    m_about.ShowAboutWindow();
    frmabout* window = AboutWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(QApplication::focusWidget(), Control<QPushButton>(*window, "cmdOk"));
    PressEnter(*window);
    // Asks for the window afresh, so the old pointer, which closing may have left dangling, is not
    // used.
    EXPECT_EQ(AboutWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterKeyTest, ::testing::ValuesIn(kEnterKeys),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Form1Fixture, HeldEnterPressesOnce) {
    auto* button = Find<QPushButton>("CmdLotto649");
    QSignalSpy clicked(button, &QPushButton::clicked);
    for (bool repeat : {false, true, true}) {
        // Built by hand because QTest::keyClick cannot mark a press as auto-repeat; the first is a
        // fresh press, the other two are repeats.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Form1Fixture, EnterWithAModifierIsLeftAlone) {
    auto* button = Find<QPushButton>("CmdLotto649");
    QSignalSpy clicked(button, &QPushButton::clicked);
    for (Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier})
        QTest::keyClick(button, Qt::Key_Return, modifier);
    EXPECT_EQ(clicked.count(), 0);
}

} // namespace
