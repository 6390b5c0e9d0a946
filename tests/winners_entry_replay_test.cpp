/*
 * Replays each directory entry of the winners_entry corpus through CheckWinnersEntry, with one
 * temporary folder shared by the whole run.
 */
#include "fuzz/winners_entry_target.h"
#include "tests/mock/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using quorvane::fuzz::CheckWinnersEntry;
using quorvane::testing::ReadBytes;
using quorvane::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

TEST(WinnersEntryCorpus, EveryInputKeepsTheEntrysInvariants) {
    const fs::path corpus = fs::path(QUORVANE_FUZZ_CORPUS) / "winners_entry";
    TempFolder folder;
    int inputs = 0;
    for (const auto& file : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(file.path().filename().string());
        // A failed EXPECT lets the loop go on, so one run reports all failing inputs.
        EXPECT_EQ(CheckWinnersEntry(ReadBytes(file.path()), folder.Path()), "");
        ++inputs;
    }
    // Without this, an empty corpus folder would pass with nothing checked.
    EXPECT_GT(inputs, 0) << "no corpus in " << corpus;
}

} // namespace
