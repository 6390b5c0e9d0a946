#pragma once

// The print reader's promises, checked on any bytes: shared by the fuzzer and
// by the test that replays its corpus. Standard C++ and POSIX only, with the
// tests' recording printer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane::fuzz {

// Prints `data` as a file through PrintTextFile and checks what reaches the
// printer against the file's own lines: every byte printed once and in its
// place (as UTF-8 or as Latin-1), whole lines unchanged from MakePrintable's
// rules, bounded pieces, and the same text whatever the read buffer's size.
// The first byte chooses the read buffer's size, the second the pieces' (0:
// the program's own); the rest is the file. Gives "" when every promise
// holds, else what broke.
std::string CheckPrintReader(const std::uint8_t* data, std::size_t size);

} // namespace quorvane::fuzz
