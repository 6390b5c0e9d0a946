#pragma once

#include "core/generate_command.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quorvane {

inline constexpr const char* kWinnersLogName = "print.txt";

// The game's winners line, its line end and the empty line: one whole entry.
// Empty when the board does not have the game's number of boxes.
std::string WinnersEntry(const GameSpec& game, const NumberBoard& board);

// Why an append left the log without its entry.
struct AppendFailure {
    std::string Path;   // the file in full; the bare name when there is no folder for it
    std::string Reason; // the system's words, in English
    int Error = 0;      // the errno it stems from; 0 for a reason of the program's own
    // The same failure: the same file for the same reason, whose words follow from the errno.
    bool operator==(const AppendFailure& other) const {
        return Path == other.Path && Reason == other.Reason;
    }
};

// A print.txt that the removal left on disk, neither deleted nor emptied, and why.
struct RemovalFailure {
    std::string Path;   // the file in full
    std::string Reason; // the system's words, in English
    int Error = 0;      // the errno it stems from
};

// What the windows need of the winners log: the Generate command's append,
// how it went, the quit sequence's removal, and where the file is now.
class WinnersLogStore : public WinnersRecorder {
public:
    // Deletes the log wherever it may be; a missing one is no error, nor one
    // that could only be emptied. Gives each print.txt that stays otherwise,
    // an empty file aside, each also told on standard error.
    virtual std::vector<RemovalFailure> RemoveWinnersLog() = 0;
    // Where the log is kept right now; empty when there is no folder for it.
    virtual std::filesystem::path Path() const = 0;
    // Why the latest append failed; none after one that worked, or before any.
    virtual std::optional<AppendFailure> LastAppendFailure() const = 0;
};

// The one call an append makes to put bytes in the file, so that tests can
// give what a failing file system gives: short writes, interruptions, a full disk.
class LogWriter {
public:
    virtual ~LogWriter() = default;
    // As write(2): the bytes taken, or -1 with errno set.
    virtual ssize_t Write(int fd, const char* data, std::size_t size) = 0;
};

// "print.txt" in the program's folder. The file is the whole of the log: what
// is kept in memory is only where it is and how the latest append went.
//
// When the program's folder cannot be written and holds no print.txt that can
// be, as with a system-wide install, the log is kept in the user's folder
// instead. The program's folder is opened once, when the log is made, and the
// user's then or when first needed; the file is reached relative to them, so a
// folder swapped for a link later is not followed. The removal clears both
// folders, wherever the entries went.
class WinnersLog final : public WinnersLogStore {
public:
    WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder);
    WinnersLog(std::filesystem::path programFolder, std::filesystem::path userFolder,
               LogWriter& writer);
    ~WinnersLog() override;
    WinnersLog(const WinnersLog&) = delete;
    WinnersLog& operator=(const WinnersLog&) = delete;

    // Appends one whole entry or, failing that, nothing. Failures go to
    // standard error and to LastAppendFailure, never to the caller.
    void AppendWinnersLine(const GameSpec& game, const NumberBoard& board) override;
    std::vector<RemovalFailure> RemoveWinnersLog() override;
    std::filesystem::path Path() const override;
    std::optional<AppendFailure> LastAppendFailure() const override;

private:
    enum class Place { None, ProgramFolder, UserFolder };

    bool InUserFolder() const;
    // The user's folder, opened now if it was not before (made first when
    // create says so); -1 with the reason in error when it cannot be.
    int UserFolderDescriptor(bool create, int& error);
    void Fail(const std::string& path, const std::string& reason, int error = 0);
    void TellMove(Place to, const std::string& why) const;

    std::filesystem::path m_programFolder;
    std::filesystem::path m_userFolder;
    std::string m_programLog;
    std::string m_userLog;
    int m_programDir = -1;
    int m_programDirError = 0; // why it could not be opened
    int m_userDir = -1;
    LogWriter& m_writer;
    Place m_lastPlace = Place::None; // of the latest entry written
    std::optional<AppendFailure> m_lastFailure;
};

} // namespace quorvane
