// SPDX-License-Identifier: MIT
// What wavecrate hands its window plug-in: the table of the builder's functions the window calls,
// and the version of that table. The plug-in takes nothing of the program by name (the program
// exports nothing); the program looks up one symbol in the plug-in, WINDOW_ENTRY_NAME.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "bankbuilder/encoder.h"
#include "bankbuilder/reporter.h"
#include "bankbuilder/settings.h"

// Exit codes: every bank written; a build-level error ended the build; a bad command line.
constexpr int EXIT_BUILT = 0;
constexpr int EXIT_BUILD_FAILED = 1;
constexpr int EXIT_BAD_COMMAND_LINE = 2;

// The command line applied to settings before the window or the console builds. exit_code is -1
// when the run goes on; otherwise the run ends with it after showing the box described here
// (the usage as information, or a refused command line as a warning).
struct CommandLineStart {
    int exit_code = -1;
    bool information = false;
    std::string caption;
    std::string text;
};

// Raised whenever the table changes, or any record that crosses it (BuildSettings, Reporter,
// EncoderTable, CommandLineStart): a plug-in built for another number refuses to run, since it
// would read the table and those records with another layout.
constexpr uint32_t WINDOW_HOST_VERSION = 1;

struct WindowHost {
    // The encoders the window's builds use, with the encoder libraries loaded by the program.
    EncoderTable encoders;
    // The text after the program name (app.h).
    std::string (*join_command_line)(int argc, char** argv) = nullptr;
    // The start of a command-line run and the Build checks (app.h).
    CommandLineStart (*prepare_command_line)(const std::string& text,
                                             BuildSettings& settings) = nullptr;
    bool (*build_checks)(const BuildSettings& settings, Reporter& reporter,
                         bool interleave_enabled) = nullptr;
    // A whole build, run on the window's worker thread, and the budget shown (pipeline.h).
    int (*run_build)(const BuildSettings& settings, Reporter& reporter,
                     const EncoderTable& encoders, const std::atomic<bool>& cancel) = nullptr;
    void (*show_memory_budget)(Reporter& reporter, const BuildSettings& settings) = nullptr;
    std::string (*kb_text)(int value) = nullptr;
    // The platform table as the program sees it: which platforms its encoder libraries offer,
    // their formats and labels (settings.h).
    std::vector<int32_t> (*available_platforms)() = nullptr;
    std::vector<int32_t> (*platform_format_list)(int32_t platform) = nullptr;
    const char* (*platform_name)(int32_t platform) = nullptr;
    const char* (*format_name)(int32_t platform, int32_t format) = nullptr;
    bool (*interleave_allowed)(int32_t platform, int32_t format) = nullptr;
    const char* (*source_box_label)(bool use_file_list) = nullptr;
    const char* (*dest_box_label)(int32_t build_mode) = nullptr;
    // The command line's usage text (command_line.h).
    const char* usage_text = nullptr;
};

// The plug-in's one entry, of this type under this name in every version, so that a plug-in of
// another version is refused rather than misread. version is the program's WINDOW_HOST_VERSION.
// A plug-in built for another version touches nothing of host, sets *plugin_version to its own
// and returns WINDOW_REFUSED; otherwise it runs the window and returns the program's exit code.
using WindowEntry = int (*)(uint32_t version, const WindowHost* host, uint32_t* plugin_version,
                            int argc, char** argv);
constexpr const char* WINDOW_ENTRY_NAME = "wavecrate_window_entry";
constexpr int WINDOW_REFUSED = -1;

// The program's table: its own functions, with these encoders (window_host.cpp, in the program
// and in the window's tests).
WindowHost window_host(const EncoderTable& encoders);
