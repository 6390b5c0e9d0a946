#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {

// The entry point `entry` of the first of `candidates` that opens: absolute
// paths only, never a name for the loader to search, opened with every
// symbol bound at once and none offered to later libraries, and never
// closed. nullptr where none opens, and `error` then says why (the loader's
// own words); `what` names the plugin there ("print queues' plugin").
void* OpenPluginEntry(const std::vector<std::filesystem::path>& candidates, const char* entry,
                      const std::string& what, std::string& error);

// Where the plugin `name` lies: beside the program, as in the build tree,
// then in the installed library folder beside the program's.
std::vector<std::filesystem::path> InstalledPlugin(const char* name);

} // namespace quorvane
