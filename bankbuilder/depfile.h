// SPDX-License-Identifier: MIT
// The dependency file a build system reads after a build: one make rule naming the outputs as
// targets and every file the build read as prerequisites, escaped the way make and ninja
// read it back.
#pragma once

#include <string>
#include <vector>

// A path as it stands in the rule: "\ " for a space (the backslashes before it doubled), "\#",
// "\:", "$$". False for a path no depfile can hold, with why naming what make or ninja would
// misread: a control character (a tab, a line break), a character that starts a recipe, a
// wildcard, a pattern, an order-only list or a variable (; * ? [ ] % | =), a quote or another
// character ninja's depfile reader stops at (' " < > ` ^), or a "~" at the start.
bool depfile_escape(const std::string& path, std::string& escaped, std::string* why = nullptr);

// The rule "TARGET...: PREREQUISITE..." with one prerequisite a line. False with bad_path (and
// why) when a path cannot be written.
bool depfile_text(const std::vector<std::string>& targets,
                  const std::vector<std::string>& prerequisites, std::string& text,
                  std::string& bad_path, std::string* why = nullptr);

// Writes text to path through the door for kept files (files/writing.h): a build system never
// reads half a file. False with message on failure (nothing is left behind).
bool write_depfile(const std::string& path, const std::string& text, std::string& message);
