// The window and printing benchmarks need a QApplication; offscreen unless a display is asked for.
#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QtMessageHandler g_qtHandler = nullptr;

// The offscreen platform warns, for every window shown, of window-system
// features it lacks, and Qt notes once that it made up a runtime folder:
// thousands of lines around the table that say nothing about the program.
// Every other message still shows.
bool PlatformChatter(QtMsgType type, const QString& message) {
    return type == QtWarningMsg &&
           (message.startsWith(QLatin1String("This plugin does not support")) ||
            message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")));
}

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!PlatformChatter(type, message))
        g_qtHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_qtHandler = qInstallMessageHandler(FilterQtMessages);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
