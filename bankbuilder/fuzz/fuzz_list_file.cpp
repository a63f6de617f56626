// SPDX-License-Identifier: MIT
// Any bytes as a list file: every path it yields must be a sound-file line. The same bytes as
// the head of a source: the sound-file and empty-WAV tests stay inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bankbuilder/list_file.h"
#include "bankbuilder/sample_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Lines ending in "dir" stand for directories, so the base-directory switch is exercised
    // without touching the file system.
    auto is_directory = [](const std::string& line) {
        return line.size() >= 3 && line.compare(line.size() - 3, 3, "dir") == 0;
    };
    // Paths starting with "cwd" stand for files found only from the current folder.
    auto exists = [](const std::string& path) { return path.compare(0, 3, "cwd") == 0; };
    auto paths =
        parse_list_text(reinterpret_cast<const char*>(data), size, "base/", is_directory, exists);
    for (const std::string& p : paths)
        if (!list_line_is_sound(p) || p.empty()) std::abort();
    // The same bytes as the head of a source file.
    is_sound_data(reinterpret_cast<const char*>(data), size);
    wav_bytes_without_frames(data, size);
    return 0;
}
