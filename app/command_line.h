#pragma once

#include <optional>

namespace quorvane {

// Answers --help and --version, and a mistake on the command line, before any
// window and without a display: what they print goes to standard output or
// standard error, in the user's language. Gives the exit status when the
// command line has been answered (0, or 2 for a mistake), nothing when the
// program is to start; Qt's own options (-platform, -display, -style, ...)
// are left for QApplication. Call before QApplication exists.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

} // namespace quorvane
