// The core and log tests: no Qt, no display.
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    quorvane::testing::IsolateTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
