/*
 * Splits one input into box texts, puts them on an in-memory board and holds the production code
 * to a second, simpler way of building the same line. The entry is first checked as a string:
 * header, joined texts, closing line breaks. The board then goes through a real log file, with
 * standard error captured, and the file must match that string. The first broken rule ends the
 * check with its description.
 */
#include "fuzz/winners_entry_target.h"
#include "tests/fakes/memory_board.h"

#include "core/games.h"
#include "core/number_board.h"
#include "log/winners_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace quorvane::fuzz {

using quorvane::testing::MemoryBoard;
namespace {

// Empty texts are kept: "3||19" gives "3", "" and "19", and empty input gives one empty text, so
// the result is never empty.
std::vector<std::string> SplitTexts(std::string_view rest) {
    std::vector<std::string> texts;
    for (std::size_t at = 0;;) {
        const std::size_t bar = rest.find('|', at);
        texts.emplace_back(rest.substr(at, bar == std::string_view::npos ? rest.npos : bar - at));
        if (bar == std::string_view::npos)
            return texts;
        at = bar + 1;
    }
}

// The expected line, built independently of the log's code: "3" and "12" give "3,  12", with two
// spaces after the comma.
std::string Joined(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i)
        line += (i > 0 ? ",  " : "") + texts[i];
    return line;
}

// What the call writes to standard error. The pipe does not block, so a call
// that wrote more than it holds loses the rest instead of hanging.
template <typename Call> std::string StandardErrorOf(Call call) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
        return "(no pipe)";
    // Flushes what was buffered earlier to the real standard error, so that it is not taken for
    // the call's output. The redirection holds for the whole process while the call runs.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    call();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    // The pipe's write ends are closed by now, so the loop stops once the pipe is drained.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    return text;
}

// The file's bytes; "(absent)" when there is none.
std::string LogBytes(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and reads as
    // empty text, distinct from "(absent)".
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return "(absent)";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::string CheckWinnersEntry(std::string_view input, const std::filesystem::path& logFolder) {
    if (input.empty())
        return {};
    const GameSpec& game = static_cast<unsigned char>(input[0]) % 2 == 0 ? kLotto649 : kSuper7;
    const std::vector<std::string> texts = SplitTexts(input.substr(1));
    MemoryBoard board(static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        board.SetBoxText(static_cast<int>(i), texts[i]);
    const bool fits = board.BoxCount() == game.BoxCount;

    const std::string entry = WinnersEntry(game, board);
    if (!fits && !entry.empty())
        return "an entry for a board of " + std::to_string(board.BoxCount()) + " boxes: " + entry;
    if (fits) {
        const std::string_view header = game.LogHeader;
        const std::string_view end = "\r\n\r\n";
        if (!entry.starts_with(header))
            return "the entry does not begin with the header: " + entry;
        // The size test stops header and ending from sharing bytes, and keeps the subtraction
        // below from wrapping around.
        if (!entry.ends_with(end) || entry.size() < header.size() + end.size())
            return "the entry does not end in an empty line: " + entry;
        const std::string_view line =
            std::string_view(entry).substr(header.size(), entry.size() - header.size() - 4);
        if (line != Joined(texts))
            return "the entry does not hold exactly the boxes' texts: " + entry;
    }

    // The log gets exactly that entry, or nothing and one line on standard error.
    WinnersLog log(logFolder, logFolder / "user");
    const std::filesystem::path file = logFolder / kWinnersLogName;
    // The whole file is compared below, so an entry left from an earlier input would look like a
    // failure.
    log.RemoveWinnersLog();
    const std::string message = StandardErrorOf([&] { log.AppendWinnersLine(game, board); });
    const std::string written = LogBytes(file);
    log.RemoveWinnersLog();
    if (fits && (written != entry || !message.empty()))
        return "the log holds \"" + written + "\" and standard error \"" + message +
               "\" for the entry " + entry;
    // The first line break must also be the last character, which makes the message exactly one
    // line.
    if (!fits && (written != "(absent)" || !message.starts_with("quorvane: cannot append to ") ||
                  !message.ends_with("\n") || message.find('\n') != message.size() - 1))
        return "a board of " + std::to_string(board.BoxCount()) + " boxes left the log \"" +
               written + "\" and standard error \"" + message + "\"";
    return {};
}

} // namespace quorvane::fuzz
