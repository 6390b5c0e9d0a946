// libFuzzer's entry: any broken promise of the help page converter is a crash.
#include "fuzz/help_page_target.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = quorvane::fuzz::CheckHelpPage(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "help page: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
