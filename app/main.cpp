#include "about_window.h"
#include "centre_on_screen.h"
#include "form1.h"
#include "help_engine.h"
#include "program_folder.h"
#include "program_icon.h"
#include "quit_sequence.h"
#include "random_source.h"
#include "system_clock.h"
#include "winners_log.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    using namespace quorvane;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());

    SystemClock clock;
    XoshiroRandomSource random(clock);
    WinnersLog log(ProgramFolder(), UserDataFolder());
    QtStopMessageBox messageBox;
    ImmediateProcessEnd end;
    AboutWindow about;
    ModalHelpMessageBox helpMessages;
    ViewerHelpEngine help(StandardHelpFolders(), helpMessages);

    Form1 form({random, log, messageBox, end, about, help});
    CentreOnScreen(form);
    form.show();
    return app.exec();
}
