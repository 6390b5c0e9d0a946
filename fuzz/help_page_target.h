#pragma once

// The help page converter's promises, checked on any bytes: shared by the
// fuzzer and by the tests that replay its corpus. Needs Qt Core only.
#include <cstddef>
#include <cstdint>
#include <string>

class QString;

namespace quorvane::fuzz {

// What is wrong with a converted page: an element or attribute that a help
// page does not keep, an element left open or closed out of turn, a '<' that
// starts no tag, or more lists, items, cells or pictures than the limits
// allow; empty when nothing is.
std::string UnsoundHelpPage(const QString& page);

// Converts `data` as a help file's bytes and checks the result: sound as
// above, and no longer than a bounded multiple of the input. Gives "" when
// every promise holds, else what broke.
std::string CheckHelpPage(const std::uint8_t* data, std::size_t size);

} // namespace quorvane::fuzz
