// SPDX-License-Identifier: MIT
// Reading the source list: a list file's lines, or a directory tree.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Reporter;

// The paths a list file names, from its text (a UTF-8 byte-order mark skipped). base_dir is the
// list file's own directory with its trailing "/" (or empty): relative lines are found from
// there. is_directory tells which lines name directories; such a line becomes the base for the
// bare names after it. A "./" or "../" line, or a relative directory line, that names something
// only from the current folder (where lists were once resolved) is kept from there, so that
// existing lists still build. "\\" is accepted as a separator. A line longer than any path
// (4096 bytes) names nothing and is left out.
std::vector<std::string>
parse_list_text(const char* data, size_t size, std::string base_dir,
                const std::function<bool(const std::string&)>& is_directory,
                const std::function<bool(const std::string&)>& exists);

// Whether a file's first bytes are those of a sound file (WAV, AIFF, Ogg, MP3) rather than text.
bool is_sound_data(const char* data, size_t size);

// Whether a list-file line names a sound file: its file name contains ".wav", ".mp3", ".ogg" or
// ".aiff", in any case (the folders on its way do not count).
bool list_line_is_sound(const std::string& line);
// Whether a directory entry's full path is collected: the same test on its file name, case
// sensitive (".wav" or ".WAV").
bool directory_path_is_sound(const std::string& path);

// Adds the paths of a list file to list (and to the reporter's file list); a sound file given
// as the list is itself the one path. Returns true when at
// least one path was added; a missing file returns false without a message, a file that cannot
// be read shows its message in a warning box.
bool collect_from_list_file(Reporter& reporter, const std::string& list_path,
                            std::vector<std::string>& list);

// Adds the sound files below directory, depth first in name order. The directory text gets a
// trailing "/" when it has none. Returns true when at least one file was added, false when
// none was or the build was cancelled (cancel is polled between entries).
bool collect_from_directory(Reporter& reporter, std::string& directory,
                            std::vector<std::string>& list, const std::atomic<bool>& cancel);
