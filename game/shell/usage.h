// SPDX-License-Identifier: MIT
// The game's answers to --help and --version, given before GLUT or a window is touched.
#pragma once

// Writes the usage or the version to standard output and returns true when the command line
// asks for one of them.
bool answer_help_or_version(int argc, char** argv);
