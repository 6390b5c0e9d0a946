// Every input each fuzzer has kept, its seeds and each one that once broke a
// promise, replayed through that fuzz target's own checks.
#include "fuzz/print_reader_target.h"
#include "fuzz/winners_entry_target.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* Name; // its corpus is fuzz/corpus/<Name>
    // What the input broke; empty when every promise held.
    std::function<std::string(const std::string& input, const fs::path& scratch)> Check;
    friend void PrintTo(const Target& target, std::ostream* os) { *os << target.Name; }
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryKeptInputKeepsThePromises) {
    const fs::path corpus = fs::path(QUORVANE_FUZZ_CORPUS) / GetParam().Name;
    quorvane::testing::TempFolder scratch;
    int inputs = 0;
    for (const auto& file : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(file.path().filename().string());
        EXPECT_EQ(GetParam().Check(quorvane::testing::ReadBytes(file.path()), scratch.Path()), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no corpus in " << corpus;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpus,
    ::testing::Values(Target{"print_reader",
                             [](const std::string& input, const fs::path&) {
                                 return quorvane::fuzz::CheckPrintReader(
                                     reinterpret_cast<const std::uint8_t*>(input.data()),
                                     input.size());
                             }},
                      Target{"winners_entry",
                             [](const std::string& input, const fs::path& scratch) {
                                 return quorvane::fuzz::CheckWinnersEntry(input, scratch);
                             }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
