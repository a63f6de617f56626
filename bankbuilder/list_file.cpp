// SPDX-License-Identifier: MIT
#include "bankbuilder/list_file.h"

#include "files/reading.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <new>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "bankbuilder/command_line.h"
#include "bankbuilder/reporter.h"
#include "wvc/paths.h"

namespace {
bool contains(const std::string& s, const char* what) {
    return s.find(what) != std::string::npos;
}

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool is_directory_path(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

namespace {
// Whether a file name (not a folder on its way) has one of the sound extensions, as today:
// anywhere in the name ("a.b.wav", "x.wav.h").
bool name_is_sound(const std::string& name, bool any_case) {
    const std::string n = any_case ? lower(name) : name;
    return contains(n, ".wav") || (!any_case && contains(n, ".WAV")) || contains(n, ".mp3") ||
           contains(n, ".ogg") || contains(n, ".aiff");
}
} // namespace

bool is_sound_data(const char* data, size_t size) {
    auto at = [&](size_t offset, const char* tag) {
        const size_t n = std::strlen(tag);
        return size >= offset + n && std::memcmp(data + offset, tag, n) == 0;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    return (at(0, "RIFF") && at(8, "WAVE")) || (at(0, "RIFX") && at(8, "WAVE")) ||
           (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC"))) || at(0, "OggS") || at(0, "ID3") ||
           (size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0);
}

bool list_line_is_sound(const std::string& line) {
    return name_is_sound(path_file_name(line), true);
}

bool directory_path_is_sound(const std::string& path) {
    return name_is_sound(path_file_name(path), false);
}

namespace {
constexpr size_t MAX_LIST_LINE = 4096;
} // namespace

std::vector<std::string>
parse_list_text(const char* data, size_t size, std::string base_dir,
                const std::function<bool(const std::string&)>& is_directory,
                const std::function<bool(const std::string&)>& exists) {
    const std::string list_dir = base_dir;
    // A byte-order mark is not part of the first line.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) data += 3, size -= 3;
    std::vector<std::string> paths;
    size_t at = 0;
    while (at < size) {
        while (at < size && std::isspace(static_cast<unsigned char>(data[at])))
            ++at;
        size_t start = at;
        while (at < size && static_cast<unsigned char>(data[at]) >= 32)
            ++at;
        const size_t length = at - start;
        if (at < size) ++at; // the control character that ended the line
        // No path is this long (a file system's limit is 4096 bytes): such a line names nothing,
        // and is neither kept nor echoed in a warning.
        if (length > MAX_LIST_LINE) continue;
        std::string line(data + start, length);
        // Names keep their case: the file system tells "Boom.wav" from "boom.wav".
        std::replace(line.begin(), line.end(), '\\', '/');
        // Trailing blanks are invisible in an editor and never part of a name here.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty() && line.back() == '/') line.pop_back();
        if (line.empty()) continue;
        // Absolute paths, drives and shares say where they are.
        const bool absolute = line[0] == '/' || contains(line, ":/") || contains(line, "//");
        // A relative line means the list's folder; one that names a file only where the
        // builder once looked (the current folder) is still found there.
        if (!absolute && is_directory(list_dir + line)) {
            base_dir = list_dir + line + "/";
            continue;
        }
        if (is_directory(line)) {
            base_dir = line + "/";
            continue;
        }
        if (!list_line_is_sound(line)) continue;
        if (absolute) {
            paths.push_back(line);
        } else if (contains(line, "./")) {
            // "./x.wav", "../x.wav": from the list's folder.
            const std::string beside = list_dir + line;
            paths.push_back(!exists(beside) && exists(line) ? line : beside);
        } else {
            paths.push_back(base_dir + line);
        }
    }
    return paths;
}

bool collect_from_list_file(Reporter& reporter, const std::string& list_path,
                            std::vector<std::string>& list) {
    struct stat st {};
    if (::stat(list_path.c_str(), &st) != 0) return false;
    std::string why;
    std::FILE* f = open_outside_stream(list_path, why);
    if (!f) {
        reporter.warning_box(ERROR_CAPTION,
                             "ERROR: Failed to open '" + list_path + "' (" + why + ")\n");
        return false;
    }
    // A list names files one per line: even a long one is far below this limit, and a larger
    // file is no list (read whole, it would take as much memory). A sound file given instead
    // is known by its first bytes, whatever its size.
    constexpr size_t MAX_LIST_BYTES = 64u << 20;
    std::string text;
    bool too_large = false, failed = false;
    try {
        char chunk[65536];
        size_t n;
        while (!too_large && !is_sound_data(text.data(), text.size()) &&
               (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            text.append(chunk, n);
            too_large = text.size() > MAX_LIST_BYTES;
        }
        failed = std::ferror(f) != 0;
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        reporter.warning_box(ERROR_CAPTION, "ERROR: Memory allocation failure (" +
                                                std::to_string(uint64_t(st.st_size) + 1) +
                                                " bytes)\n");
        return false;
    }
    std::fclose(f);
    if (failed || too_large) {
        reporter.warning_box(ERROR_CAPTION, "ERROR: Failed reading '" + list_path + "'" +
                                                (failed ? ""
                                                        : " (larger than the limit of " +
                                                              std::to_string(MAX_LIST_BYTES) +
                                                              " bytes for a list)") +
                                                "\n");
        return false;
    }
    const size_t size = text.size();
    // A sound file given where a list was expected is the one source of the build.
    if (is_sound_data(text.data(), size)) {
        list.push_back(list_path);
        reporter.add_file(list_path);
        return true;
    }
    std::vector<std::string> paths =
        parse_list_text(text.data(), size, path_directory(list_path), is_directory_path,
                        [](const std::string& path) { return ::access(path.c_str(), F_OK) == 0; });
    for (const std::string& p : paths) {
        list.push_back(p);
        reporter.add_file(p);
    }
    return !paths.empty();
}

namespace {
// Directories already entered, so that a symbolic link back up the tree cannot loop.
using Visited = std::set<std::pair<dev_t, ino_t>>;

bool collect_tree(Reporter& reporter, const std::string& directory, std::vector<std::string>& list,
                  Visited& visited, bool& added, const std::atomic<bool>& cancel) {
    struct stat dst {};
    if (::stat(directory.c_str(), &dst) != 0 || !visited.insert({dst.st_dev, dst.st_ino}).second)
        return true;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) {
        // A folder that cannot be read is named in the list: its load fails with a warning
        // instead of its files being left out unsaid.
        list.push_back(directory);
        reporter.add_file(directory);
        added = true;
        return true;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name.compare(0, 2, "..") == 0) continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    // The listing's own order is arbitrary here; name order without regard to case keeps
    // bank indices stable from one build to the next.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    for (const std::string& name : names) {
        if (cancel) return false;
        std::string full = directory + name;
        struct stat st {};
        const bool reached = ::stat(full.c_str(), &st) == 0;
        if (reached && S_ISDIR(st.st_mode)) {
            if (!collect_tree(reporter, full + "/", list, visited, added, cancel)) return false;
        } else if (directory_path_is_sound(full)) {
            list.push_back(full);
            reporter.add_file(full);
            added = true;
        }
    }
    return true;
}
} // namespace

bool collect_from_directory(Reporter& reporter, std::string& directory,
                            std::vector<std::string>& list, const std::atomic<bool>& cancel) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    Visited visited;
    bool added = false;
    if (!collect_tree(reporter, directory, list, visited, added, cancel)) return false;
    return added;
}
