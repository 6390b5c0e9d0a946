#include "core/generate_command.h"
#include "log/winners_log.h"
#include "platform/system_clock.h"
#include "tests/fakes/memory_board.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace quorvane;
using quorvane::testing::MemoryBoard;

namespace {

// The log grows by one entry per iteration; it is removed every so many
// iterations, outside the timing, so neither benchmark fills the disk.
constexpr std::int64_t kRemoveEvery = 1 << 14;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~BenchFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

class KeptBanner final : public Banner {
public:
    void SetBannerText(std::string_view text) override { m_text = text; }
    std::string m_text;
};

void RemoveNowAndThen(benchmark::State& state, std::int64_t& done,
                      const std::filesystem::path& file) {
    if (++done % kRemoveEvery == 0) {
        state.PauseTiming();
        ::unlink(file.c_str());
        state.ResumeTiming();
    }
}

// One whole Generate command: draw, sort, append to a real log, lucky message.
void BM_GenerateCommand(benchmark::State& state, const GameSpec& game) {
    BenchFolder folder;
    SystemClock clock;
    XoshiroRandomSource random(clock);
    MemoryBoard board(game.BoxCount);
    KeptBanner banner;
    WinnersLog log(folder.Path(), {});
    const std::filesystem::path file = log.Path();
    std::int64_t done = 0;
    for (auto _ : state) {
        GenerateCommand(game, board, banner, log, random);
        RemoveNowAndThen(state, done, file);
    }
    benchmark::DoNotOptimize(banner.m_text);
}

class EntryOnly final : public WinnersRecorder {
public:
    void AppendWinnersLine(const GameSpec& game, const NumberBoard& board) override {
        benchmark::DoNotOptimize(WinnersEntry(game, board));
    }
};

// The command's own work: everything but the file, the entry still built.
void BM_GenerateCommandInMemory(benchmark::State& state, const GameSpec& game) {
    SystemClock clock;
    XoshiroRandomSource random(clock);
    MemoryBoard board(game.BoxCount);
    KeptBanner banner;
    EntryOnly log;
    for (auto _ : state)
        GenerateCommand(game, board, banner, log, random);
    benchmark::DoNotOptimize(banner.m_text);
}

// The least a command must do: open the same file for appending, write the
// same 62 bytes, close.
void BM_AppendFloor(benchmark::State& state) {
    BenchFolder folder;
    const std::filesystem::path file = folder.Path() / "print.txt";
    const std::string entry = "          SUPER 7 WINNERS:  2,  9,  15,  21,  33,  40,  47\r\n\r\n";
    std::int64_t done = 0;
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size()))
            state.SkipWithError("cannot append");
        ::close(fd);
        RemoveNowAndThen(state, done, file);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_GenerateCommand, Lotto649, kLotto649);
BENCHMARK_CAPTURE(BM_GenerateCommand, Super7, kSuper7);
BENCHMARK_CAPTURE(BM_GenerateCommandInMemory, Lotto649, kLotto649);
BENCHMARK_CAPTURE(BM_GenerateCommandInMemory, Super7, kSuper7);
BENCHMARK(BM_AppendFloor);
