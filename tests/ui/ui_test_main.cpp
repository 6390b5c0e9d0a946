// One QApplication for the whole run of the window tests, as Qt wants.
#include "tests/support/test_environment.h"
#include "ui/common/accessibility.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

// Qt unloads its image plugins at exit, and with them libraries that keep
// thread-local storage (libjpeg). The leak checker's scan at exit then reads
// that storage after it is gone and crashes, depending on the memory layout.
// Kept loaded for the whole run, they are never unloaded.
void KeepImagePluginsLoaded() {
    const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats");
    for (const QString& name : folder.entryList({"*.so"}, QDir::Files))
        ::dlopen(QFile::encodeName(folder.filePath(name)).constData(), RTLD_LAZY | RTLD_NODELETE);
}

} // namespace

// The debug build's leak check at exit: this compiler's sanitizer runtime
// takes some of the dynamic thread-local blocks that Qt's plugins bring for a
// glibc layout older than this one's, and its leak tracer then crashes on the
// bogus range, failing a test that passed. Their contents go unscanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char* argv[]) {
    quorvane::testing::IsolateTestEnvironment();
    // Qt's own settings and caches go to its test folders, inside that home.
    QStandardPaths::setTestModeEnabled(true);
    // ctest sets this too; set it here so test discovery and a bare run need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    KeepImagePluginsLoaded();
    quorvane::InstallAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
