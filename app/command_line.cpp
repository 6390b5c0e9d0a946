#include "app/command_line.h"
#include "ui/common/translation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace quorvane {

namespace {

// The options that QGuiApplication, QApplication and the X11 platform take
// from the command line, as Qt lists them for its --help-all: accepted here,
// left in place for QApplication, and kept out of our help.
constexpr char kQtOptionsWithValue[] =
    "platform platformpluginpath platformtheme plugin qwindowgeometry geometry qwindowicon icon "
    "qwindowtitle title session style stylesheet display name visual qmljsdebugger";
constexpr char kQtFlags[] = "reverse testability nograb dograb widgetcount";

void AddHidden(QCommandLineParser& parser, QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

std::optional<int> Answer(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are words after one dash (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "quorvane::CommandLine",
        "Proposes numbers for Lotto 649 and Super 7, and keeps them in a winners log.\n"
        "Qt's own options, such as -platform and -style, work as in every Qt program."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("quorvane::CommandLine", "Shows this help and exits."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("quorvane::CommandLine", "Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QString& name : QString::fromLatin1(kQtOptionsWithValue).split(QLatin1Char(' ')))
        AddHidden(parser, QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString& name : QString::fromLatin1(kQtFlags).split(QLatin1Char(' ')))
        AddHidden(parser, QCommandLineOption(name));

    QString error;
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QCoreApplication::translate("quorvane::CommandLine", "Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        // One line; simplified() would turn the translations' no-break spaces into plain ones.
        error.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "quorvane: %s\n", error.toUtf8().constData());
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("quorvane %s\n", QUORVANE_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    // A plain run, as from the desktop's menu, starts at once.
    if (argc <= 1)
        return std::nullopt;
    // An application of its own for the parse, which needs no display; on
    // copies of argc and argv, which QApplication then gets whole.
    int count = argc;
    std::vector<char*> arguments(argv, argv + argc + 1);
    const QCoreApplication app(count, arguments.data());
    const Translations translations;
    return Answer(QCoreApplication::arguments());
}

} // namespace quorvane
