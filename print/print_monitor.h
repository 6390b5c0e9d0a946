#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace quorvane {

// Where a print's document stands once its lines are painted. A PDF stays at
// Painting; the printer of a queue moves it on as the print server takes the job.
enum class PrintPhase : std::uint8_t {
    Painting,     // lines go on pages
    Sending,      // the document goes to the print server
    ServerHasAll, // the print server holds the whole job
};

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
    std::atomic<PrintPhase> Phase{PrintPhase::Painting};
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
