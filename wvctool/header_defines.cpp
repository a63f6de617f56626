// SPDX-License-Identifier: MIT
#include "wvctool/header_defines.h"

#include "wvc/paths.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace {
bool space(char c) {
    return c == ' ' || c == '\t';
}
bool ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool ident(char c) {
    return ident_start(c) || std::isdigit(static_cast<unsigned char>(c));
}

void skip_spaces(std::string_view s, size_t& i) {
    while (i < s.size() && space(s[i]))
        ++i;
}

// An integer literal at s[i...], with an optional sign, parentheses and suffix; true when
// nothing but a comment follows it.
bool parse_value(std::string_view s, size_t i, long long& value) {
    // Spaces may surround the value and each parenthesis.
    skip_spaces(s, i);
    int parens = 0;
    while (i < s.size() && s[i] == '(')
        ++parens, ++i, skip_spaces(s, i);
    bool negative = false;
    // A sign is taken only inside the parentheses and right before a digit, so "(-1)" reads as -1
    // while "-(1)" is rejected.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    std::string literal;
    // Hex digits and x are gathered greedily, so "1e5" is one literal that strtoll stops inside
    // and the check below rejects.
    auto literal_char = [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) || c == 'x' || c == 'X';
    };
    while (i < s.size() && literal_char(s[i]))
        literal += s[i++];
    char* end = nullptr;
    errno = 0;
    // Base 0 follows C: "0x1F" is hexadecimal, "010" is octal 8, and "08" leaves *end at the 8 and
    // is rejected.
    long long v = std::strtoll(literal.c_str(), &end, 0);
    if (errno != 0 || *end != '\0') return false;
    while (i < s.size() && (s[i] == 'u' || s[i] == 'U' || s[i] == 'l' || s[i] == 'L'))
        ++i;
    skip_spaces(s, i);
    while (parens > 0 && i < s.size() && s[i] == ')')
        --parens, ++i, skip_spaces(s, i);
    // A missing closing parenthesis fails here, and a surplus one stays unconsumed and fails the
    // next check.
    if (parens != 0) return false;
    // Only the end of the line or a comment may follow, so "1 + 2" stops at the plus and the
    // define is dropped.
    if (i < s.size() && s.substr(i, 2) != "//" && s.substr(i, 2) != "/*") return false;
    value = negative ? -v : v;
    return true;
}
} // namespace

std::vector<HeaderDefine> parse_header_defines(std::string_view text) {
    std::vector<HeaderDefine> defines;
    int number = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is still read, and a final newline adds no empty line.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t i = 0;
        skip_spaces(line, i);
        if (i >= line.size() || line[i] != '#') continue;
        ++i;
        skip_spaces(line, i);
        if (line.substr(i, 6) != "define") continue;
        i += 6;
        // Whitespace must follow "define", which rejects "#defineX 5".
        if (i >= line.size() || !space(line[i])) continue;
        skip_spaces(line, i);
        if (i >= line.size() || !ident_start(line[i])) continue;
        size_t name_start = i;
        while (i < line.size() && ident(line[i]))
            ++i;
        // A function-like macro is not an index.
        if (i < line.size() && !space(line[i])) continue;
        // With no value after the name, parse_value fails and the line is dropped, as an include
        // guard is.
        HeaderDefine d;
        d.name = std::string(line.substr(name_start, i - name_start));
        d.line = number;
        if (parse_value(line, i, d.value)) defines.push_back(std::move(d));
    }
    return defines;
}

std::vector<std::string> builder_define_names(const Bank& bank, const std::string& bank_path) {
    DefineNames names;
    names.reserve(header_guard_macro(bank_path));
    std::vector<std::string> result;
    for (const BankSample& s : bank.samples)
        result.push_back(s.small || s.interleaved ? "" : names.take(s.header.name));
    return result;
}

std::vector<std::string> check_header_defines(const std::vector<HeaderDefine>& defines,
                                              const Bank& bank,
                                              const std::vector<std::string>& builder_names) {
    std::vector<std::string> problems;
    // An interleaved bank's header names its channels: the files that went into it.
    const bool interleaved = bank.samples.size() == 1 && bank.samples[0].interleaved;
    // Valid values are channel numbers for one interleaved sample, and sample indices 0 to count -
    // 1 otherwise.
    const long long count =
        interleaved ? bank.samples[0].header.num_channels : (long long)bank.samples.size();
    const char* what = interleaved ? "channel" : "sample";
    std::map<std::string, const HeaderDefine*> by_name;
    // An interleaved bank tracks no coverage: named stays empty.
    std::vector<bool> named(size_t(interleaved ? 0 : count), false);
    for (const HeaderDefine& d : defines) {
        const std::string where = "header line " + std::to_string(d.line) + ": " + d.name + " ";
        // The first definition stays in the map; a repeat with the same value raises no
        // redefinition, and another value is reported against the first's line.
        auto [it, fresh] = by_name.emplace(d.name, &d);
        if (!fresh && it->second->value != d.value)
            problems.push_back(where + std::to_string(d.value) + " redefines the " +
                               std::to_string(it->second->value) + " of line " +
                               std::to_string(it->second->line));
        // Range is checked before the value indexes named and builder_names, which needs one entry
        // per sample.
        if (d.value < 0 || d.value >= count)
            problems.push_back(where + std::to_string(d.value) + " names no " + what +
                               " (the bank has " + std::to_string(count) + ")");
        else if (!interleaved) {
            named[size_t(d.value)] = true;
            const std::string& expected = builder_names[size_t(d.value)];
            if (!expected.empty() && d.name != expected)
                problems.push_back(where + std::to_string(d.value) + ": the builder names " +
                                   sample_label(bank.samples[size_t(d.value)]) + " " + expected);
        }
    }
    // Unnamed samples are reported after all per-line problems, in sample order.
    for (size_t i = 0; i < named.size(); ++i)
        if (!named[i])
            problems.push_back("header: no #define names " + sample_label(bank.samples[i]));
    return problems;
}
