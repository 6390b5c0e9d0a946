#pragma once

#include "log/winners_log.h"
#include "ui/main/label_board.h"

#include <QMainWindow>
#include <QString>

#include <optional>
#include <string_view>

class QLabel;
class QPushButton;

namespace quorvane {

class AboutWindowOpener;
class BackgroundPrint;
class Announcer;
class HelpEngine;
class PrintDevices;
class ProcessEnd;
class RandomSource;
class MessageBox;
struct GameSpec;

// What the main window's commands work with; whoever builds the window owns them.
struct Form1Services {
    RandomSource& Random; // shared by both games and the lucky message
    WinnersLogStore& Log;
    MessageBox& Messages;     // the quit's farewell box, the warnings of a failed append or print
    ProcessEnd& End;          // how the quit sequence ends the process
    AboutWindowOpener& About; // keeps to one About window, which may outlive this one
    HelpEngine& Help;         // opens the help file for Help > Contents
    PrintDevices& Print;      // the Print button's dialogs and printer
};

// The main window. Its controls carry the object names that the rest of the
// program and the tests look them up by: "Label3", "Frame1", "Frame2",
// "CmdLotto649", "CmdSuper7", "CmdPrint", "CmdQuit"; the menu items "file",
// "quit", "help", "contents" and "about". A number box is named after its
// control array and its index joined by an underscore, "Label2_0" to "Label2_5"
// and "Label4_0" to "Label4_6" (see BoxName).
//
// The window's client area, below the menu bar, is the central widget
// "client"; the controls that sit on the window itself are its children, in
// the stacking order Label3, Frame1, CmdLotto649, Frame2, CmdPrint, CmdQuit
// (bottom first).
// Closing the window from its title bar runs nothing of ours but to stop a
// print still running, as Quit would; the log stays.
class Form1 final : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // "Label2", 3 gives "Label2_3".
    static QString BoxName(std::string_view array, int index);

    BackgroundPrint& Printing() const { return *m_printing; }
    // The About item of the menu bar.
    void ShowAboutWindow();
    // Help > Contents.
    void ShowHelpContents();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    // The texts shown from the start in fonts fitted to their controls and in
    // their designed colours, made readable on the desktop's: once, while the
    // window manager frames the shown window and at the latest before its
    // first frame, or on the first Generate.
    void PrepareTexts();
    // The number boxes' font, fitted to every number of their game: once, on
    // the first Generate or once the first frame is on screen, whichever is first.
    void FitNumberBoxes();

    void CmdLotto649Click();
    void CmdSuper7Click();
    // A game's Generate command on its boxes, then what follows it on screen.
    void Generate(const GameSpec& game, const QList<QLabel*>& boxes);
    void CmdQuitClick();
    // The Open dialog, then the chosen file printed. The print goes on after
    // this returns; CmdPrint stays disabled until it ends.
    void CmdPrintClick();
    // A print began (CmdPrint disabled) or ended.
    void PrintBusy(bool busy);
    // Tells screen readers the game's new set, as its boxes show it, and the banner.
    void AnnounceSet(const GameSpec& game, const QList<QLabel*>& boxes);
    // After a Generate: one warning box for an append that failed, none for
    // the same failure again until an append works.
    void WarnOfFailedAppend();

    Form1Services m_services;

    QLabel* m_Label3 = nullptr;
    QList<QLabel*> m_Label2;
    QList<QLabel*> m_Label4;
    QPushButton* m_CmdLotto649 = nullptr;
    QPushButton* m_CmdSuper7 = nullptr;
    QPushButton* m_CmdPrint = nullptr;
    QPushButton* m_CmdQuit = nullptr;
    Announcer* m_announcer = nullptr;
    std::optional<AppendFailure> m_warnedFailure;
    BackgroundPrint* m_printing = nullptr;
    bool m_prepared = false;
    bool m_boxesFitted = false;
};

} // namespace quorvane
