// One QApplication for the whole run of the window tests, as Qt wants.
#include "tests/support/test_environment.h"
#include "ui/common/accessibility.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>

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
    quorvane::InstallAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
