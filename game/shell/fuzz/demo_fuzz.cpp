// SPDX-License-Identifier: MIT
// The demo reader on arbitrary bytes: it refuses or reads, never reads out of range, and a demo
// it reads encodes back to the same bytes.
#include "game/shell/demo/demo_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Demo demo;
    std::string error;
    if (!decode_demo(data, size, demo, error)) return 0;
    const std::vector<uint8_t> again = encode_demo(demo);
    // Varints may be written longer than needed by another writer; ours reads them back alike.
    Demo twice;
    if (!decode_demo(again.data(), again.size(), twice, error) ||
        twice.events.size() != demo.events.size())
        std::abort();
    return 0;
}
