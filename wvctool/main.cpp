// SPDX-License-Identifier: MIT
// wvctool: inspects, verifies and extracts the WVC banks that wavecrate writes.
#include <iostream>

#include "wvctool/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_wvctool(args, std::cout, std::cerr);
}
