// SPDX-License-Identifier: MIT
#include "wvc/paths.h"

#include <cctype>
#include <cstring>

#include "wvc/wvc_format.h"

// Everything after the last '/', or the whole path when it has none: "a/b.wav" gives "b.wav".
std::string path_file_name(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing '/', so that joining the result with path_file_name gives the path back; a
// path with no '/' gives an empty folder.
std::string path_directory(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replace_extension(const std::string& path, const std::string& ext) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot only counts as the start of an extension when it comes after the last '/':
    // "dir.v2/file" becomes "dir.v2/file.h", not "dir.h". The cut is at the last dot, so "a.b.wav"
    // gives "a.b.h".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot) + ext;
    return path + ext;
}

namespace {
// Text cut at its first ".", in upper case, with every character that cannot stand in a C
// identifier replaced by "_".
std::string identifier_part(std::string name) {
    // The cut is at the first dot, unlike replace_extension: "kick.loud.wav" gives "KICK".
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    for (char& c : name) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    }
    return name;
}
} // namespace

std::string header_guard_name(const std::string& base_path) {
    return identifier_part(path_file_name(base_path));
}

std::string define_name(const char* name_field) {
    // strnlen, because a name that fills all WVC_NAME_SIZE bytes has no terminating zero.
    std::string name = identifier_part(std::string(name_field, strnlen(name_field, WVC_NAME_SIZE)));
    // A name with nothing before its first dot would give "#define" with no name at all,
    // which no compiler accepts.
    if (name.empty()) name = "_";
    return (name[0] >= '0' && name[0] <= '9') ? "_" + name : name;
}

std::string header_guard_macro(const std::string& base_path) {
    return "_" + header_guard_name(base_path) + "_H";
}

std::string DefineNames::take(const char* name_field) {
    const std::string base = define_name(name_field);
    // A name not yet taken is returned as it is. A repeat tries suffixes from the last one used
    // for its base, skipping names already taken: "kick", "kick_2", "kick" give KICK, KICK_2,
    // KICK_3.
    if (taken_.insert(base).second) return base;
    int& n = next_suffix_.try_emplace(base, 2).first->second;
    std::string name;
    do
        name = base + "_" + std::to_string(n++);
    while (!taken_.insert(name).second);
    return name;
}

std::string define_line(const std::string& name, int index) {
    return "#define " + name + "            " + std::to_string(index) + "\n";
}

std::string define_line(const char* name_field, int index) {
    return define_line(define_name(name_field), index);
}

std::string multiple_bank_base(const std::string& dest, const std::string& source_dir,
                               const std::string& entry, bool rebuild_tree,
                               std::string& relative_dir) {
    std::string name = path_file_name(entry);
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    relative_dir.clear();
    if (rebuild_tree) {
        std::string dir = path_directory(entry);
        // A plain text prefix test: with source_dir "src/", the entry "src/sfx/boom.wav" gives
        // relative_dir "sfx/" and the base "dest/sfx/boom". Any other entry goes straight into
        // dest.
        if (dir.size() >= source_dir.size() && dir.compare(0, source_dir.size(), source_dir) == 0)
            relative_dir = dir.substr(source_dir.size());
    }
    return dest + "/" + relative_dir + name;
}

void fill_name_field(char* field, const std::string& file_name) {
    // Zeroing first leaves zero padding after a short name. A name of WVC_NAME_SIZE bytes or more
    // is cut with no terminator.
    std::memset(field, 0, WVC_NAME_SIZE);
    std::memcpy(field, file_name.data(), std::min<size_t>(file_name.size(), WVC_NAME_SIZE));
}
