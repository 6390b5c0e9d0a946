#include "app/command_line.h"
#include "app/program.h"
#include "platform/program_folder.h"
#include "ui/common/accessibility.h"
#include "ui/common/centre_on_screen.h"
#include "ui/common/program_icon.h"
#include "ui/common/translation.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[]) {
    using namespace quorvane;

    // Past a file-size limit a write then fails with EFBIG, and the winners
    // log takes its entry back, instead of the process dying mid-entry.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help, --version and mistakes are answered without a window.
    if (const auto status = AnswerCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    // Before any window: every text is looked up as it is built.
    const Translations translations;
    InstallAccessibility();
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());

    // An installed copy keeps its log in the user's folder, whoever runs it.
    Program program(OwnProgramFolder(), UserDataFolder(), translations.Language());
    Form1& form = program.Window();
    CentreOnScreen(form);
    form.show();
    return app.exec();
}
