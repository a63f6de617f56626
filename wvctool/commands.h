// SPDX-License-Identifier: MIT
// wvctool's commands: info, verify and extract, behind one entry that takes the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit codes: 0 success (a whole bank), 1 a damaged bank or a failure, 2 a bad command line.
int run_wvctool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const WVCTOOL_USAGE;

// The bank's description as text (info) or JSON (info --json).
struct Bank;
std::string bank_info_text(const Bank& bank, const std::string& path);
std::string bank_info_json(const Bank& bank, const std::string& path);
