#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace quorvane {

// How far a print has come and whether the user wants it stopped. The print
// writes it from the thread it runs on; the window that shows it reads it,
// and sets Cancel, from another.
struct PrintMonitor {
    std::atomic<bool> Cancel{false};
    // Each line goes on a page as it is read. Bytes is what will be printed,
    // the file's size at open (zero for a file that tells no size).
    std::atomic<std::uint64_t> Bytes{0};
    std::atomic<std::uint64_t> BytesPrinted{0};
    std::atomic<std::uint64_t> LinesPrinted{0};
    std::atomic<std::uint64_t> Pages{0};
    // Set by a print that was cancelled after the printer had the whole document.
    std::atomic<bool> CancelTooLate{false};

    bool Cancelled() const { return Cancel.load(std::memory_order_relaxed); }
};

// What a print throws when it sees Cancel set: the user's choice, no failure.
class PrintCancelled : public std::runtime_error {
public:
    PrintCancelled() : std::runtime_error("print cancelled") {}
};

} // namespace quorvane
