#include "core/games.h"
#include "tests/support/form1_fixture.h"

#include <QEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// How many paint events each widget of the window gets, by object name.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& window) {
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Counts[watched->objectName()];
        return false;
    }
    QMap<QString, int> Counts;
};

// Delivers the pending updates: the repaint manager paints on a posted request.
void PaintPending() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class GeneratePaint : public Form1Fixture, public ::testing::WithParamInterface<const GameSpec*> {};

// A Generate repaints what it changed, the game's number boxes and the banner,
// and nothing under or around them: not their frame, the buttons, the client
// area or the window's background, nor the other game's boxes. A mouse click
// shows the button pressed, and that repaints the button alone.
TEST_P(GeneratePaint, RepaintsOnlyTheGamesBoxesAndTheBanner) {
    const GameSpec& game = *GetParam();
    auto* generate = Find<QPushButton>(QString::fromUtf8(game.GenerateButton));
    PaintCounter counter(m_form);
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    // Clicked again and again: the focus stays where it is, on the button.
    generate->setFocus();
    PaintPending();
    // The first paint reaches everything, the counter sees it.
    for (const char* name : {"Frame1", "Frame2", "CmdLotto649", "CmdSuper7", "client", "Label3"})
        ASSERT_GT(counter.Counts.value(QString::fromUtf8(name)), 0) << name;

    QStringList boxes;
    for (int i = 0; i < game.BoxCount; ++i)
        boxes << Form1::BoxName(game.Board, i);
    auto* banner = Find<QLabel>(QStringLiteral("Label3"));
    // Several draws, so that the banner's message changes at least once; by
    // the button's click, and by the mouse, which shows the button pressed.
    bool bannerChanged = false;
    for (const bool mouse : {false, true, false, true}) {
        SCOPED_TRACE(mouse ? "mouse click" : "click()");
        counter.Counts.clear();
        const QString before = banner->text();
        if (mouse)
            QTest::mouseClick(generate, Qt::LeftButton);
        else
            generate->click();
        PaintPending();

        QStringList expected = boxes;
        if (mouse)
            expected << generate->objectName();
        if (banner->text() != before) {
            expected << QStringLiteral("Label3");
            bannerChanged = true;
        }
        expected.sort();
        // Sorted by name, as the map keeps them.
        EXPECT_EQ(counter.Counts.keys().join(' ').toStdString(), expected.join(' ').toStdString());
        for (const QString& name : boxes)
            EXPECT_EQ(counter.Counts.value(name), 1) << name.toStdString();
    }
    EXPECT_TRUE(bannerChanged);
}

INSTANTIATE_TEST_SUITE_P(Games, GeneratePaint, ::testing::Values(&kLotto649, &kSuper7),
                         [](const auto& info) {
                             return std::string(info.param->GenerateButton.substr(3));
                         });

} // namespace
