// SPDX-License-Identifier: MIT
// The --help answer of the build's smaller programs (generators, tools, benchmarks, seed
// writers): their usage on standard output, and the program ends with exit code 0.
#pragma once

#include <cstdio>
#include <cstring>

inline bool help_asked(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    return false;
}
