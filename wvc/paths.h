// SPDX-License-Identifier: MIT
// How the builder forms file names: extensions, header guards, #define names and the base path
// of each bank in multiple mode. Paths use "/" as separator.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

// The text after the last "/" (the whole path when there is none).
std::string path_file_name(const std::string& path);
// The text up to and including the last "/" (empty when there is none).
std::string path_directory(const std::string& path);

// Removes the extension of the last path component (from its last "." on), if it has one, and
// appends ext (which includes its dot).
std::string replace_extension(const std::string& path, const std::string& ext);

// The guard name of a bank's C header: last component, upper case, cut at its first ".", every
// character that cannot stand in an identifier replaced by "_". The guard is "_" + it + "_H".
std::string header_guard_name(const std::string& base_path);

// The #define name of one sample, from its 30-character name field: made the same way, with a
// "_" before a leading digit.
std::string define_name(const char* name_field);
// The #define names of one C header, handed out in sample order: each sample's define_name, with
// "_2", "_3" ... added to a name the header already defines (its guard included), so that every
// sample keeps a name of its own. A name costs about the same however many samples share it.
class DefineNames {
  public:
    // A macro the header defines that no sample may take (the guard).
    void reserve(const std::string& macro) { taken_.insert(macro); }
    std::string take(const char* name_field);

  private:
    std::unordered_set<std::string> taken_;
    // For each base name, the suffix to try next: every one below it is taken.
    std::unordered_map<std::string, int> next_suffix_;
};
// The guard macro of a bank's C header: "_" + header_guard_name + "_H".
std::string header_guard_macro(const std::string& base_path);

// The #define line of one sample.
std::string define_line(const std::string& name, int index);
std::string define_line(const char* name_field, int index);

// Base path of the bank for one list entry in multiple mode: dest + "/" + (with rebuild_tree,
// the entry's directory relative to source_dir, which ends in "/") + the entry's file name cut
// at its first ".". relative_dir receives the relative directory part ("" when none).
std::string multiple_bank_base(const std::string& dest, const std::string& source_dir,
                               const std::string& entry, bool rebuild_tree,
                               std::string& relative_dir);

// Fills a 30-byte name field from a file name: cut to 30 characters, zero-padded.
void fill_name_field(char* field, const std::string& file_name);
