// The built program's command line, run as a user runs it from a terminal:
// without a display, so that anything that opens a window fails instead.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Finished {
    int Status = -1;
    bool Crashed = false;
    QString Out;
    QString Err;
};

// languages: LANGUAGE, and LANG to go with it; empty for an English locale.
Finished RunProgram(const QStringList& arguments, const QString& languages = QString()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    if (languages.isEmpty()) {
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    } else {
        environment.insert(QStringLiteral("LANGUAGE"), languages);
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_CA.UTF-8"));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUORVANE_PROGRAM), arguments);
    Finished run;
    // Only a bound against a hang: the program answers at once.
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not end: " << arguments.join(' ').toStdString();
        return run;
    }
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Status = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

struct Case {
    const char* Name;
    QStringList Arguments;
    QString Languages;
    int Status;
    // What standard output, or for a mistake standard error, must match.
    const char* Expected;
};

TEST(CommandLine, AnswersWithoutAWindowInTheUsersLanguage) {
    const QString version = QStringLiteral("^quorvane %1\n$").arg(QUORVANE_VERSION);
    const QByteArray versionPattern = version.toUtf8();
    const Case cases[] = {
        {"help",
         {"--help"},
         {},
         0,
         R"(^Usage: \S*quorvane \[options\]\nProposes numbers for Lotto 649 and Super 7.*)"
         R"(\n\nOptions:\n  -h, --help +Shows this help and exits\.\n)"
         R"(  -v, --version +Shows the version and exits\.\n$)"},
        {"short help", {"-h"}, {}, 0, "^Usage: "},
        {"version", {"--version"}, {}, 0, versionPattern.constData()},
        {"short version", {"-v"}, {}, 0, versionPattern.constData()},
        // Qt's own options are taken, and left for Qt.
        {"Qt's options",
         {"-platform", "offscreen", "-style=fusion", "-reverse", "--version"},
         {},
         0,
         versionPattern.constData()},
        {"unknown option", {"--bogus"}, {}, 2, "^quorvane: Unknown option 'bogus'\\.\n$"},
        {"two unknown options",
         {"-x", "--bogus"},
         {},
         2,
         "^quorvane: Unknown options: x, bogus\\.\n$"},
        {"unknown among Qt's",
         {"-platform", "offscreen", "--bogus"},
         {},
         2,
         "^quorvane: Unknown option 'bogus'\\.\n$"},
        {"a value missing",
         {"-platform"},
         {},
         2,
         "^quorvane: Missing value after '-platform'\\.\n$"},
        {"an argument",
         {"numbers.txt"},
         {},
         2,
         "^quorvane: Unexpected argument 'numbers.txt'\\.\n$"},
        {"help in French",
         {"--help"},
         "fr_CA",
         0,
         "^Utilisation\u00a0: \\S*quorvane \\[options\\]\nPropose des numéros pour le "
         "Lotto\u00a0649.*\n\nOptions\u00a0:\n  -h, --help +Affiche cette aide et quitte\\.\n"},
        {"French as the window chooses it", {"--help"}, "de:fr", 0, "^Utilisation\u00a0: "},
        {"English first", {"--help"}, "en_CA:fr_CA", 0, "^Usage: "},
        {"mistake in French",
         {"--bogus"},
         "fr_CA",
         2,
         "^quorvane: Option inconnue «\u00a0bogus\u00a0»\\.\n$"},
        {"argument in French",
         {"numbers.txt"},
         "fr_CA",
         2,
         "^quorvane: Argument inattendu «\u00a0numbers.txt\u00a0»\\.\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Finished run = RunProgram(c.Arguments, c.Languages);
        EXPECT_FALSE(run.Crashed) << run.Err.toStdString();
        EXPECT_EQ(run.Status, c.Status) << run.Err.toStdString();
        // An answer goes to standard output, a mistake to standard error; never both.
        const QString& answer = c.Status == 0 ? run.Out : run.Err;
        const QString& other = c.Status == 0 ? run.Err : run.Out;
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.Expected),
                                       QRegularExpression::DotMatchesEverythingOption)
                        .match(answer)
                        .hasMatch())
            << answer.toStdString();
        EXPECT_TRUE(other.isEmpty()) << other.toStdString();
    }
}

// A Qt option reaches QApplication: a platform that does not exist is Qt's
// own failure, not our parser's.
TEST(CommandLine, LeavesQtsOptionsToQt) {
    const Finished run =
        RunProgram({QStringLiteral("-platform"), QStringLiteral("no-such-platform")});
    EXPECT_TRUE(run.Crashed || run.Status != 0);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("\"no-such-platform\""))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("quorvane:"))) << run.Err.toStdString();
}

} // namespace
