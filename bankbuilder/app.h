// SPDX-License-Identifier: MIT
// wavecrate's start-up, shared by the window and the console: the libraries, the command line,
// the Build checks, and the command-line mode run with a reporter.
#pragma once

#include <atomic>
#include <string>

#include "bankbuilder/encoder.h"
#include "bankbuilder/reporter.h"
#include "bankbuilder/settings.h"
#include "bankbuilder/window_host.h"

// The text after the program name: every argument followed by ARGUMENT_END (command_line.h),
// so that each stays one token.
std::string join_command_line(int argc, char** argv);

// Whether a window could be shown: not on Qt's "offscreen" or "minimal" platform, and only
// when the X display named in DISPLAY can be opened.
bool display_available();

// Whether the command line asks for no window ("-h"). Such a run is unattended: its messages go
// to standard error, and nothing waits for a person.
bool hidden_run(const std::string& text);

// The libraries a run starts before its front end and stops after it: the encoder libraries
// (load_encoders, which also decides "XDK"; tests pass their own or none), then the sound library,
// decoding only: no audio device is opened unless ZELVO_OUTPUT asks for one. Says on standard
// error when the sound library did not start, since every source would then fail to load.
void start_libraries(void (*load_encoders)() = load_encoder_libraries);
void stop_libraries();

// The command line applied to settings (CommandLineStart, window_host.h).
CommandLineStart prepare_command_line(const std::string& text, BuildSettings& settings);

// The Build checks of settings, in order; the first that fails shows its message and returns
// false. interleave_enabled is the state of the interleaved build-mode menu item.
bool build_checks(const BuildSettings& settings, Reporter& reporter, bool interleave_enabled);

// After load_settings: applies the command line to settings, selects the platform and format,
// runs the Build checks and the build (on this thread, polling cancel). Returns the exit code.
// An empty text is the caller's business (the window runs interactively).
int run_command_line_mode(const std::string& text, BuildSettings& settings, Reporter& reporter,
                          const EncoderTable& encoders, const std::atomic<bool>& cancel);

// The run without a window, after start_libraries: the saved settings, the command line with the
// console reporter, Ctrl+C as Cancel. Returns the exit code.
int run_console(const std::string& text, const EncoderTable& encoders);
