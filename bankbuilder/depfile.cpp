// SPDX-License-Identifier: MIT
#include "bankbuilder/depfile.h"

#include "files/writing.h"

#include <cstdio>
#include <cstring>

namespace {
// What make or ninja would read otherwise than it is written, with no escape both agree on.
const char* misread(char c) {
    // Returns a description of the problem, "" for a character best named by itself, or null for a
    // character the rule can hold.
    if (c == '\t') return "a tab";
    if (c == '\n' || c == '\r') return "a line break";
    if ((unsigned char)c < 0x20 || c == 0x7f) return "a control character";
    // A zero byte never reaches strchr, which would match the string's terminator, because it was
    // already refused as a control character.
    return std::strchr(";*?[]%|='\"<>`^", c) ? "" : nullptr;
}
} // namespace

bool depfile_escape(const std::string& path, std::string& escaped, std::string* why) {
    escaped.clear();
    if (path.empty()) {
        if (why) *why = "an empty name";
        return false;
    }
    if (path[0] == '~') {
        if (why) *why = "a \"~\" at its start (make reads a home folder)";
        return false;
    }
    size_t backslashes = 0;
    for (char c : path) {
        if (const char* bad = misread(c)) {
            // An empty description becomes a message that quotes the character.
            if (why) *why = *bad ? bad : std::string("the character \"") + c + "\"";
            return false;
        }
        switch (c) {
        case ' ':
            // 2N + 1 backslashes and a space read as N backslashes and a space.
            escaped.append(backslashes, '\\');
            escaped += "\\ ";
            break;
        case '#':
            escaped += "\\#";
            break;
        case ':':
            escaped += "\\:";
            break;
        case '$':
            // make would read a single "$" as the start of a variable.
            escaped += "$$";
            break;
        default:
            escaped += c;
        }
        // Only a run of backslashes directly before a space is doubled; any other character ends
        // the run.
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return true;
}

bool depfile_text(const std::vector<std::string>& targets,
                  const std::vector<std::string>& prerequisites, std::string& text,
                  std::string& bad_path, std::string* why) {
    text.clear();
    std::string e;
    for (const std::string& t : targets) {
        if (!depfile_escape(t, e, why)) {
            bad_path = t;
            return false;
        }
        // With no targets, the text starts with the colon.
        text += (text.empty() ? "" : " ") + e;
    }
    text += ":";
    for (const std::string& p : prerequisites) {
        if (!depfile_escape(p, e, why)) {
            bad_path = p;
            return false;
        }
        // Targets {"out.bank"} and prerequisites {"a.wav"} give "out.bank: \" followed by a line "
        // a.wav".
        text += " \\\n  " + e;
    }
    text += "\n";
    return true;
}

bool write_depfile(const std::string& path, const std::string& text, std::string& message) {
    std::string why;
    if (write_kept_file(path, text.data(), text.size(), why)) return true;
    message = "Cannot write the dependency file \"" + path + "\": " + why;
    return false;
}
