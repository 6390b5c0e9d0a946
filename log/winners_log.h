#pragma once

#include "core/generate_command.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace quorvane {

inline constexpr const char* kWinnersLogName = "print.txt";

// The game's winners line, its line end and the empty line: one whole entry.
// Empty when the board does not have the game's number of boxes.
std::string WinnersEntry(const GameSpec& game, const NumberBoard& board);

// An entry built on the stack, as the append builds it: a line of the game's
// numbers always fits, and longer box texts go on in a string of their own.
class WinnersEntryText {
public:
    const char* data() const { return m_long.empty() ? m_short : m_long.data(); }
    std::size_t size() const { return m_long.empty() ? m_size : m_long.size(); }
    bool empty() const { return size() == 0; }
    void Append(std::string_view text) {
        if (m_long.empty() && text.size() <= sizeof m_short - m_size) {
            std::memcpy(m_short + m_size, text.data(), text.size());
            m_size += text.size();
        } else {
            AppendLong(text);
        }
    }

private:
    void AppendLong(std::string_view text);

    char m_short[128];
    std::size_t m_size = 0;
    std::string m_long;
};

// Builds the entry of WinnersEntry into `entry`, which starts empty.
void WinnersEntryInto(const GameSpec& game, const NumberBoard& board, WinnersEntryText& entry);

// What the windows need of the winners log: the Generate command's append,
// the quit sequence's removal, and where the file is now.
class WinnersLogStore : public WinnersRecorder {
public:
    // Deletes the log; a missing one is no error. Failures go to standard error.
    virtual void RemoveWinnersLog() = 0;
    // Where the log is kept right now; empty when there is no folder for it.
    virtual std::filesystem::path Path() const = 0;
};

// "print.txt" in the program's folder. It holds no state in memory: the file is
// the whole of it, and each call decides afresh where it is.
//
// When the program's folder cannot be written and holds no print.txt that can
// be, as with a system-wide install, the log is kept in the user's folder
// instead. Both operations apply that same rule.
class WinnersLog final : public WinnersLogStore {
public:
    WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder);

    // Appends one entry. Failures go to standard error, never to the caller.
    void AppendWinnersLine(const GameSpec& game, const NumberBoard& board) override;
    void RemoveWinnersLog() override;
    std::filesystem::path Path() const override;

private:
    bool InUserFolder() const;

    std::filesystem::path m_programFolder;
    std::filesystem::path m_userFolder;
    // The print.txt of each folder, joined once: every append opens one.
    std::string m_programLog;
    std::string m_userLog;
};

} // namespace quorvane
