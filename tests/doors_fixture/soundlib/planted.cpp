// SPDX-License-Identifier: MIT
// A reader that opens its file itself: the door check must name it.
#include <cstdio>

// fopen("in a comment", "rb") is not a call.
long planted_size(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    const char* text = "rename(a, b) in a string is not a call either";
    (void)text;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}
