#include "ui/main/form1.h"

#include "core/games.h"
#include "core/generate_command.h"
#include "core/lucky_message.h"
#include "log/winners_log.h"
#include "ui/about/single_about_window.h"
#include "ui/common/accessibility.h"
#include "ui/common/contrast.h"
#include "ui/common/enter_presses_button.h"
#include "ui/common/message_box.h"
#include "ui/common/text_fit.h"
#include "ui/common/translation.h"
#include "ui/common/twips.h"
#include "ui/help/help_contents.h"
#include "ui/main/game_frame.h"
#include "ui/main/quit_sequence.h"
#include "ui/print/background_print.h"
#include "ui/print/print_devices.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include <array>
#include <utility>

namespace quorvane {

namespace {

// Navy, RGB 0,0,128, and dark red, RGB 192,0,0 (&H00800000 and &H000000C0 in
// the &H00BBGGRR notation, blue byte first).
constexpr QColor kNavy(0, 0, 128);
constexpr QColor kDarkRed(192, 0, 0);

// A fixed dialog frame: minimise and close, no maximise, no resizing. Given to
// the constructor, as setting window flags later re-parents the window.
constexpr Qt::WindowFlags kDialogFrame = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

constexpr int kClientWidth = 6720;
constexpr int kClientHeight = 5760;

constexpr std::array kLotto649Lefts{480, 1440, 2400, 3360, 4320, 5280};
constexpr std::array kSuper7Lefts{360, 1200, 2040, 2880, 3720, 4560, 5400};
static_assert(kLotto649Lefts.size() == kLotto649.BoxCount);
static_assert(kSuper7Lefts.size() == kSuper7.BoxCount);

QLabel* NumberBox(QWidget* frame, const GameSpec& game, int index, int left, const QFont& font) {
    auto* box = new QLabel(frame);
    MarkNumberBox(box);
    box->setObjectName(Form1::BoxName(game.Board, index));
    box->setGeometry(TwipsRect(left, 480, 735, 495));
    // Its size never changes, and a fixed one spares every new number a
    // layout request to the frame.
    box->setFixedSize(box->size());
    box->setFont(font);
    // The navy text and border come from the frame's palette.
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setAlignment(Qt::AlignCenter);
    box->setTextFormat(Qt::PlainText);
    // Opaque, in the window's own colour: a new number repaints the box
    // alone, not the frame and the window under it.
    box->setAutoFillBackground(true);
    // The accessible name stays the number shown; the description says which box it is.
    //: A number box, for screen readers: the game and the box's place from the left.
    box->setAccessibleDescription(QCoreApplication::translate("quorvane::Form1", "%1, number %2")
                                      .arg(QString::fromUtf8(game.Name))
                                      .arg(index + 1));
    return box;
}

QGroupBox* MakeGameFrame(QWidget* parent, const GameSpec& game, int top) {
    auto* frame = new GameFrame(QString::fromUtf8(game.Name), parent);
    frame->setObjectName(QString::fromUtf8(game.GameFrame));
    frame->setGeometry(TwipsRect(120, top, 6495, 1935));
    return frame;
}

QPushButton* CommandButton(QWidget* parent, const QString& name, const QString& caption,
                           const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // Opaque, the window's colour round its bevel: pressed and released, it
    // repaints alone, not the frame and the window under it.
    button->setBackgroundRole(QPalette::Window);
    button->setAutoFillBackground(true);
    // No button answers Enter or Escape for the window; a focused one takes Enter as Space.
    button->setAutoDefault(false);
    button->setDefault(false);
    PressOnEnter(*button);
    return button;
}

// The button's contents less half the style's margin on each side, so that a
// caption never runs into the bevel.
QSize TextRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QStyle* style = button.style();
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).size() -
           QSize(margin, 0);
}

// A control is given a fitted font only where it differs from its own, as
// setting a font re-resolves it for the control and its children.
void GiveFont(QWidget& control, const QFont& fitted) {
    if (fitted != control.font())
        control.setFont(fitted);
}

QStringList BannerTexts() {
    QStringList texts{DisplayText(kInitialBanner)};
    for (std::string_view message : LuckyMessages)
        texts << DisplayText(message);
    return texts;
}

QStringList NumberTexts(int rangeMax) {
    QStringList texts;
    for (int n = 1; n <= rangeMax; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace

QString Form1::BoxName(std::string_view array, int index) {
    return QString::fromUtf8(array) + QLatin1Char('_') + QString::number(index);
}

Form1::Form1(Form1Services services, QWidget* parent)
    : QMainWindow(parent, kDialogFrame), m_services(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setFont(SansSerif(8, false));

    BuildControls();
    BuildMenus();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    m_CmdLotto649->setFocus(Qt::TabFocusReason);
}

Form1::~Form1() = default;

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Measuring the texts loads a face or two, and a dark desktop has their
    // colours tried in drawing: done while the window manager frames the
    // window, not before it is asked to, and ahead of its first frame however
    // soon that comes.
    if (!m_prepared && windowHandle()) {
        windowHandle()->installEventFilter(this);
        QMetaObject::invokeMethod(this, &Form1::PrepareTexts, Qt::QueuedConnection);
    }
    // The first Space presses the focused button, so its focus ring shows
    // from the start: styles draw it only once the window has had a focus
    // change from the keyboard, which showing a window forgets.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        watched->removeEventFilter(this);
        PrepareTexts();
        // The boxes are empty until a Generate, and their font costs a face
        // of its own: fitted once this first frame is on screen, not before.
        QMetaObject::invokeMethod(this, &Form1::FitNumberBoxes, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::changeEvent(QEvent* event) {
    // A desktop gone dark, or high contrast: the designed colours must stay readable on it.
    if (IsPaletteChange(*event))
        RefreshFixedColours(*this);
    QMainWindow::changeEvent(event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // The progress dialog goes with this window, and the print with it.
    m_printing->CancelAndWait();
    QMainWindow::closeEvent(event);
}

void Form1::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(TwipsRect(0, 0, kClientWidth, kClientHeight).size());
    setCentralWidget(client);

    // Created bottom first, so that each new control stacks above the ones before.
    m_Label3 = new QLabel(DisplayText(kInitialBanner), client);
    m_Label3->setObjectName(QStringLiteral("Label3"));
    m_Label3->setGeometry(TwipsRect(120, 120, 6495, 375));
    m_Label3->setFixedSize(m_Label3->size()); // as for the number boxes
    m_Label3->setFont(SansSerif(12, true));
    m_Label3->setAlignment(Qt::AlignCenter);
    m_Label3->setTextFormat(Qt::PlainText);
    m_Label3->setAutoFillBackground(true); // as the number boxes

    const QFont boxFont = SansSerif(18, true);
    QGroupBox* const frame1 = MakeGameFrame(client, kLotto649, 600);
    for (int i = 0; i < kLotto649.BoxCount; ++i)
        m_Label2 << NumberBox(frame1, kLotto649, i, kLotto649Lefts[i], boxFont);

    // A child of the window over the frame, not of the frame itself.
    m_CmdLotto649 =
        CommandButton(client, QString::fromUtf8(kLotto649.GenerateButton),
                      DisplayText(kLotto649.ButtonCaption), TwipsRect(2100, 1800, 2535, 495));

    QGroupBox* const frame2 = MakeGameFrame(client, kSuper7, 2880);
    for (int i = 0; i < kSuper7.BoxCount; ++i)
        m_Label4 << NumberBox(frame2, kSuper7, i, kSuper7Lefts[i], boxFont);
    m_CmdSuper7 =
        CommandButton(frame2, QString::fromUtf8(kSuper7.GenerateButton),
                      DisplayText(kSuper7.ButtonCaption), TwipsRect(2000, 1200, 2535, 495));

    m_CmdPrint = CommandButton(client, QStringLiteral("CmdPrint"), tr("Print these Lucky Numbers"),
                               TwipsRect(1680, 5160, 3375, 375));
    m_CmdQuit = CommandButton(client, QStringLiteral("CmdQuit"), tr("Quit"),
                              TwipsRect(5640, 5160, 975, 375));

    // Only the buttons take the focus.
    setTabOrder(m_CmdLotto649, m_CmdSuper7);
    setTabOrder(m_CmdSuper7, m_CmdPrint);
    setTabOrder(m_CmdPrint, m_CmdQuit);

    // A child of the window, not of the client area, which holds only the designed controls.
    m_announcer = new Announcer(this);

    connect(m_CmdLotto649, &QPushButton::clicked, this, &Form1::CmdLotto649Click);
    connect(m_CmdSuper7, &QPushButton::clicked, this, &Form1::CmdSuper7Click);
    connect(m_CmdPrint, &QPushButton::clicked, this, &Form1::CmdPrintClick);
    // The printer is the print thread's until the print ends.
    m_printing = new BackgroundPrint(*this, m_services.Print, m_services.Messages);
    connect(m_printing, &BackgroundPrint::busyChanged, this, &Form1::PrintBusy);
    connect(m_CmdQuit, &QPushButton::clicked, this, &Form1::CmdQuitClick);
}

void Form1::BuildMenus() {
    QMenuBar* bar = menuBar();
    // The window keeps its own bar. A desktop's global menu bar would take the
    // menus away and drop the About item, which is not in a drop-down; on
    // Wayland it would hide the bar for a menu that no shell can show.
    bar->setNativeMenuBar(false);
    QMenu* const file = bar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("file"));
    QAction* const quit = file->addAction(tr("&Quit"));
    quit->setObjectName(QStringLiteral("quit"));

    QMenu* const help = bar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("help"));
    QAction* const contents = help->addAction(tr("&Contents"));
    contents->setObjectName(QStringLiteral("contents"));

    // An action on the bar itself: one click or Alt+A runs it, no drop-down opens.
    QAction* const about = bar->addAction(tr("&About"));
    about->setObjectName(QStringLiteral("about"));

    // The item repeats the button, so it runs the button's handler.
    connect(quit, &QAction::triggered, this, &Form1::CmdQuitClick);
    connect(contents, &QAction::triggered, this, &Form1::ShowHelpContents);
    connect(about, &QAction::triggered, this, &Form1::ShowAboutWindow);

    // Drop-downs are windows of their own and inherit nothing from the bar.
    for (QMenu* menu : {file, help})
        menu->setFont(bar->font());
}

void Form1::PrepareTexts() {
    if (std::exchange(m_prepared, true))
        return;
    // The designed face is rarely installed, and a wider stand-in must not clip.
    // Every text measured is shaped afresh, which makes this a good part of the
    // window's start, so nothing is measured twice without need.
    GiveFont(*m_Label3, FitFont(m_Label3->font(), BannerTexts(), m_Label3->contentsRect().size()));

    for (QPushButton* button : {m_CmdLotto649, m_CmdSuper7, m_CmdPrint, m_CmdQuit})
        GiveFont(*button, FitFont(button->font(), {button->text()}, TextRoom(*button)));

    // Tried in the fonts just fitted; the number boxes draw in their frame's.
    SetFixedTextColour(*m_Label3, kDarkRed);
    for (QWidget* frame : {m_Label2.first()->parentWidget(), m_Label4.first()->parentWidget()})
        SetFixedTextColour(*frame, kNavy);
}

void Form1::FitNumberBoxes() {
    if (std::exchange(m_boxesFitted, true))
        return;
    // All boxes share one size and designed font, so one fit serves a row; and
    // Super 7's numbers are among Lotto 649's, so where those fit at the
    // designed size, so do Super 7's.
    static_assert(kSuper7.RangeMax <= kLotto649.RangeMax);
    const QLabel* first = m_Label2.first();
    const QFont designed = first->font();
    const QSize room = first->contentsRect().size();
    const QFont lotto649 = FitFont(designed, NumberTexts(kLotto649.RangeMax), room);
    const QFont super7 =
        lotto649 == designed ? designed : FitFont(designed, NumberTexts(kSuper7.RangeMax), room);
    for (QLabel* box : m_Label2)
        GiveFont(*box, lotto649);
    for (QLabel* box : m_Label4)
        GiveFont(*box, super7);
}

void Form1::CmdLotto649Click() {
    Generate(kLotto649, m_Label2);
}

void Form1::CmdSuper7Click() {
    Generate(kSuper7, m_Label4);
}

void Form1::Generate(const GameSpec& game, const QList<QLabel*>& boxes) {
    PrepareTexts();
    FitNumberBoxes();
    LabelBoard board(boxes);
    LabelBanner banner(m_Label3);
    GenerateCommand(game, board, banner, m_services.Log, m_services.Random);
    AnnounceSet(game, boxes);
    WarnOfFailedAppend();
}

void Form1::AnnounceSet(const GameSpec& game, const QList<QLabel*>& boxes) {
    // The boxes are the store of the set: read back, not taken from the draw.
    QStringList numbers;
    for (const QLabel* box : boxes)
        numbers << box->text();
    //: Spoken after Generate: the game, its numbers and the lucky message.
    m_announcer->Announce(tr("%1: %2. %3")
                              .arg(QString::fromUtf8(game.Name), numbers.join(QStringLiteral(", ")),
                                   m_Label3->text()));
}

void Form1::WarnOfFailedAppend() {
    // After the whole command, board and banner both new: the box's own event
    // loop never runs inside a Generate command. Standard error has every failure.
    const std::optional<AppendFailure> failure = m_services.Log.LastAppendFailure();
    if (!failure) {
        m_warnedFailure.reset();
        return;
    }
    if (failure == m_warnedFailure)
        return;
    m_warnedFailure = failure;
    // Standard error has the reason in English; the box says it in the user's language.
    const QString reason =
        failure->Error != 0 ? SystemReason(failure->Error) : DisplayText(failure->Reason);
    // The box says the numbers are still on screen: it stands clear of both boards.
    const QWidget* const lotto649 = m_Label2.first()->parentWidget();
    const QWidget* const super7 = m_Label4.first()->parentWidget();
    const QRect boards = QRect(lotto649->mapToGlobal(QPoint()), lotto649->size()) |
                         QRect(super7->mapToGlobal(QPoint()), super7->size());
    m_services.Messages.ShowMessageClearOf(
        this, MessageIcon::Warning, tr("Winners log not saved"),
        //: %1 is the file's full path; %2 says why, as a clause: "it is a folder".
        tr("The numbers could not be added to the winners log:\n%1\n\nReason: %2.\n\n"
           "The numbers are still on screen.")
            .arg(QFile::decodeName(failure->Path.c_str()), reason),
        boards);
}

void Form1::CmdQuitClick() {
    // A print still running stops first and leaves nothing behind; the
    // farewell, the log's removal and the end then follow as ever.
    m_printing->CancelAndWait();
    QuitProgram(this, m_services.Messages, m_services.Log, m_services.End);
}

void Form1::CmdPrintClick() {
    m_printing->PrintCommand();
}

void Form1::PrintBusy(bool busy) {
    // Disabled with the focus, CmdPrint would hand it on to CmdQuit, where the
    // next Space would quit: it goes to Generate Lotto 649 instead, which
    // works during a print, and is the window's again when it is activated.
    if (busy && focusWidget() == m_CmdPrint)
        m_CmdLotto649->setFocus(Qt::OtherFocusReason);
    m_CmdPrint->setEnabled(!busy);
}

void Form1::ShowAboutWindow() {
    m_services.About.ShowAboutWindow();
}

void Form1::ShowHelpContents() {
    quorvane::ShowHelpContents(m_services.Help, *this);
}

} // namespace quorvane
