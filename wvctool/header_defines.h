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

// One line per problem: a value that names no sample of the bank (no channel, in an
// interleaved bank), a name defined twice with different values, a sample that no name
// names.
std::vector<std::string> check_header_defines(const std::vector<HeaderDefine>& defines,
                                              const Bank& bank);
