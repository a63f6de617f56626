// SPDX-License-Identifier: MIT
// Tests may open their own files: the door check leaves this one alone.
#include <fstream>

void make_input(const char* path) {
    std::ofstream(path) << "test input";
}
