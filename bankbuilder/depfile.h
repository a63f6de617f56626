// SPDX-License-Identifier: MIT
// The dependency file a build system reads after a build: one make rule naming the outputs as
// targets and every file the build read as prerequisites, escaped the way make and ninja
// read it back.
#pragma once

#include <string>
#include <vector>

// A path as it stands in the rule: "\ " for a space (the backslashes before it doubled), "\#",
// "\:", "$$". False for a path no depfile can hold (a tab or a line break in it).
bool depfile_escape(const std::string& path, std::string& escaped);

// The rule "TARGET...: PREREQUISITE..." with one prerequisite a line. False with bad_path when
// a path cannot be written.
bool depfile_text(const std::vector<std::string>& targets,
                  const std::vector<std::string>& prerequisites, std::string& text,
                  std::string& bad_path);

// Writes text to path under a temporary name in its folder and renames it into place: a build
// system never reads half a file. False with message on failure (nothing is left behind).
bool write_depfile(const std::string& path, const std::string& text, std::string& message);
