// libFuzzer's entry: any broken promise of the print reader is a crash.
#include "fuzz/print_reader_target.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = quorvane::fuzz::CheckPrintReader(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "print reader: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
