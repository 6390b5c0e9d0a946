// Every input the print reader's fuzzer has kept, each one a broken promise
// once, replayed through the fuzz target's own checks.
#include "fuzz/print_reader_target.h"
#include "tests/mock/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PrintReaderCorpus, EveryKeptInputKeepsThePromises) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_PRINT_READER_CORPUS)) {
        const std::string bytes = quorvane::testing::ReadBytes(entry.path());
        EXPECT_EQ(quorvane::fuzz::CheckPrintReader(
                      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  "")
            << entry.path().filename();
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no corpus in " << QUORVANE_PRINT_READER_CORPUS;
}

} // namespace
