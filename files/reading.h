// SPDX-License-Identifier: MIT
// The one way in: every file the programs did not make themselves (pictures, songs, samples,
// banks, lists, settings, cache entries) is opened here. Only a regular file is read, the open
// never waits (a named pipe, a device or a folder is refused as what it is), and a whole-file
// read is bounded by a limit the message names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

// What a file that is not a regular one is, in words ("a named pipe", "a folder", ...).
std::string file_kind_words(mode_t mode);

// A descriptor (close-on-exec, blocking reads) of the regular file at path, or -1 with why in
// words: "no such file", "a named pipe, not a regular file", "permission denied". size, when
// given, gets the file's size at the open.
int open_outside_file(const std::string& path, std::string& why, uint64_t* size = nullptr);

// The same as a stdio stream for readers that take one line after another.
std::FILE* open_outside_stream(const std::string& path, std::string& why);

// Every byte of the regular file at path when it holds at most limit bytes; false with why
// (a larger file: "larger than the limit of N bytes"). opened, when given, tells whether the open
// itself succeeded (a reader that says "cannot open" apart from "cannot use").
bool read_outside_file(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
                       std::string& why, bool* opened = nullptr);
bool read_outside_text(const std::string& path, uint64_t limit, std::string& text,
                       std::string& why);
