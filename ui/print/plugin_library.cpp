/*
 * Finds and opens plugins with dlopen: InstalledPlugin lists where one may lie, and
 * OpenPluginEntry tries such paths in order.
 */
#include "ui/print/plugin_library.h"

#include "platform/program_folder.h"

#include <dlfcn.h>

namespace quorvane {

void* OpenPluginEntry(const std::vector<std::filesystem::path>& candidates, const char* entry,
                      const std::string& what, std::string& error) {
    // Stands if there is no absolute path to try; otherwise the last failure replaces it.
    error = "no " + what;
    for (const std::filesystem::path& path : candidates) {
        if (!path.is_absolute())
            continue;
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            error = why ? why : "cannot open " + path.string();
            continue;
        }
        if (void* found = ::dlsym(library, entry))
            return found;
        // The library stays mapped, and the next candidate is tried.
        error = path.string() + " is not the " + what;
    }
    return nullptr;
}

std::vector<std::filesystem::path> InstalledPlugin(const char* name) {
    const std::filesystem::path folder = ProgramFolder();
    // With no candidates, OpenPluginEntry fails with its first message.
    if (folder.empty())
        return {};
    return {folder / name, (folder / QUORVANE_PLUGIN_DIR / name).lexically_normal()};
}

} // namespace quorvane
