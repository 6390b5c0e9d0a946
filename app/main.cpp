#include "core/random_source.h"
#include "log/winners_log.h"
#include "platform/program_folder.h"
#include "platform/system_clock.h"
#include "ui/about/single_about_window.h"
#include "ui/common/accessibility.h"
#include "ui/common/centre_on_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/program_icon.h"
#include "ui/common/translation.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/quit_sequence.h"
#include "ui/print/print_devices.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    using namespace quorvane;

    QApplication app(argc, argv);
    // Before any window: every text is looked up as it is built.
    const Translations translations;
    InstallAccessibility();
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());

    SystemClock clock;
    XoshiroRandomSource random(clock);
    WinnersLog log(ProgramFolder(), UserDataFolder());
    QtMessageBox messages;
    ImmediateProcessEnd end;
    SingleAboutWindow about;
    ViewerHelpEngine help(LocalisedHelpFolders(StandardHelpFolders(), translations.Language()),
                          messages);

    QtPrintDevices print([&log] { return log.Path().parent_path(); });

    Form1 form({random, log, messages, end, about, help, print});
    CentreOnScreen(form);
    form.show();
    return app.exec();
}
