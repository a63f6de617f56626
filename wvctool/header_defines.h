// SPDX-License-Identifier: MIT
// The C header of a bank as verify reads it: every "#define NAME VALUE" line whose value is an
// integer, checked against the samples of the bank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wvc/bank_reader.h"

struct HeaderDefine {
    std::string name;
    long long value = 0;
    int line = 0;
};

// Lines of the form `#define NAME VALUE` (any spacing, `# define` too) whose VALUE is a decimal,
// hexadecimal or octal integer, optionally in parentheses, with an integer suffix or a trailing
// comment. Other lines, such as the include guard, are not indices and are passed over.
std::vector<HeaderDefine> parse_header_defines(std::string_view text);

// The #define name the builder's C header gives each sample of the bank at bank_path (whose
// file name gives the header's guard), duplicates suffixed as the builder suffixes them; empty
// where the bank does not tell (a small header has no name, an interleaved bank's header names
// the files that went into it).
std::vector<std::string> builder_define_names(const Bank& bank, const std::string& bank_path);

// One line per problem: a value that names no sample of the bank (no channel, in an
// interleaved bank), a name defined twice with different values, a sample that no name names,
// a sample named otherwise than the builder names it (builder_names, as builder_define_names
// gives them).
std::vector<std::string> check_header_defines(const std::vector<HeaderDefine>& defines,
                                              const Bank& bank,
                                              const std::vector<std::string>& builder_names);
