// SPDX-License-Identifier: MIT
// Whole files read by tests and their tools.
#pragma once

#include <string>

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
