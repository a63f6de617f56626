// SPDX-License-Identifier: MIT
#include "bankbuilder/app.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include <dlfcn.h>

#include "bankbuilder/command_line.h"
#include "bankbuilder/console_reporter.h"
#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/encode/encoder_libraries.h"
#include "bankbuilder/pipeline.h"
#include "bankbuilder/settings_store.h"
#include "soundlib/zelvo.h"

std::string join_command_line(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        text += argv[i];
        text += ARGUMENT_END;
    }
    return text;
}

bool display_available() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform &&
        (std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0))
        return false;
    // The window runs on X (Qt's xcb platform, also under XWayland): it is shown only when the
    // display named in DISPLAY can really be opened, otherwise the console reporter takes over
    // instead of Qt aborting on a display it cannot reach.
    // Xlib is opened for this alone: a build without a window does not load it.
    const char* x11 = std::getenv("DISPLAY");
    if (!x11 || !*x11) return false;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!xlib) return false;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    const auto open_display = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    const auto close_display = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    void* display = open_display && close_display ? open_display(x11) : nullptr;
    if (display) close_display(display);
    dlclose(xlib);
    return display != nullptr;
}

bool hidden_run(const std::string& text) {
    BuildSettings probe;
    CommandLineError error = CMD_OK;
    // Clearing the cache alone is no build: it needs no window either.
    if (parse_command_line(text, probe, error)) return probe.hidden || probe.clear_cache_only;
    // A line that does not parse may still ask for no window: look for the switch itself.
    std::istringstream words(command_line_display(text));
    std::string word;
    while (words >> word)
        if (word.rfind("-h", 0) == 0) return true;
    return false;
}

bool build_checks(const BuildSettings& s, Reporter& reporter, bool interleave_enabled) {
    const char* failure = nullptr;
    if (s.source_path.empty())
        failure = "Source directory is invalid";
    else if (s.dest_path.empty())
        failure = "destination file/directory is invalid";
    else if (s.build_mode == BUILD_INTERLEAVED && !interleave_enabled)
        failure = "You are trying to build with an invalid build mode";
    else if (!platform_available(s.platform))
        failure = "You cannot build with this platform";
    else if (s.rebuild_tree && s.use_file_list)
        failure = "Can't rebuild directory tree when using a file list";
    if (!failure) return true;
    reporter.warning_box(ERROR_CAPTION, failure);
    return false;
}

void start_libraries(void (*load_encoders)()) {
    setenv("ZELVO_OUTPUT", "null", 0);
    if (load_encoders) load_encoders();
    if (!ZVOICE_Init(44100, 32, 0))
        std::fprintf(stderr, "wavecrate: the sound library did not start (error %d)\n",
                     ZVOICE_GetError());
}

void stop_libraries() {
    ZVOICE_Close();
    unload_encoder_libraries();
}

CommandLineStart prepare_command_line(const std::string& text, BuildSettings& settings) {
    settings.reverb_core0 = true;
    settings.reverb_core1 = true;
    CommandLineStart start;
    CommandLineError error = CMD_OK;
    if (!parse_command_line(text, settings, error)) {
        if (error == CMD_HELP) return {EXIT_BUILT, true, USAGE_CAPTION, USAGE_TEXT};
        return {EXIT_BAD_COMMAND_LINE, false, ERROR_CAPTION, bad_command_line_text(text, error)};
    }
    // A platform named on the command line that is not available here is refused: building
    // for another platform instead would hand a script a bank it did not ask for.
    if (settings.command_line_mode && !settings.clear_cache_only &&
        !platform_available(settings.platform))
        return {EXIT_BAD_COMMAND_LINE, false, ERROR_CAPTION,
                platform_unavailable_text(settings.platform)};
    return start;
}

int run_command_line_mode(const std::string& text, BuildSettings& settings, Reporter& reporter,
                          const EncoderTable& encoders, const std::atomic<bool>& cancel) {
    CommandLineStart start = prepare_command_line(text, settings);
    if (start.exit_code >= 0) {
        if (start.information)
            reporter.information_box(start.caption, start.text);
        else
            reporter.warning_box(start.caption, start.text);
        return start.exit_code;
    }
    if (settings.clear_cache) {
        std::string message;
        if (!ConversionCache(default_cache_folder()).clear(message)) {
            reporter.warning_box(ERROR_CAPTION, "The conversion cache was not cleared: " + message);
            return EXIT_BUILD_FAILED;
        }
        if (settings.clear_cache_only) return EXIT_BUILT;
    }
    select_platform_and_format(settings);
    show_memory_budget(reporter, settings);
    // The interleaved menu item follows the platform and format the build will use.
    bool interleave_enabled = interleave_allowed(settings.platform, settings.format);
    if (!build_checks(settings, reporter, interleave_enabled)) return EXIT_BUILD_FAILED;
    return run_build(settings, reporter, encoders, cancel);
}

namespace {
// Set by Ctrl+C or SIGTERM: a signal handler can reach nothing but a flag of its own.
std::atomic<bool> console_cancel{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first signal cancels the build the way Cancel does; a second one ends the program at once
// (the outputs are only ever renamed into place whole, so nothing is left half written).
void request_cancel(int signal) {
    if (console_cancel.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}
} // namespace

namespace {
// The saved settings through the settings plug-in, which brings Qt Core: loaded only when a
// file of them exists.
void load_saved_settings(BuildSettings& settings) {
    if (!saved_settings_may_exist()) return;
    constexpr const char* PLUGIN = "libwavecrate-settings.so";
    using Load = void (*)(BuildSettings*);
    void* plugin = open_plugin(PLUGIN);
    const char* error = plugin ? nullptr : dlerror();
    const Load load =
        plugin ? reinterpret_cast<Load>(dlsym(plugin, "wavecrate_load_settings")) : nullptr;
    if (!load) {
        std::fprintf(stderr, "wavecrate: the saved settings were not read: %s\n",
                     error ? error : (std::string(PLUGIN) + " cannot read them").c_str());
        return;
    }
    load(&settings);
}
} // namespace

int run_console(const std::string& text, const EncoderTable& encoders) {
    BuildSettings settings;
    load_saved_settings(settings);
    // Ctrl+C or a terminating build script stops the build the way Cancel does: the bank that
    // is open is finished with the samples encoded so far.
    std::signal(SIGINT, request_cancel);
    std::signal(SIGTERM, request_cancel);
    // The command line is applied again by the build; read here for how the console reports.
    BuildSettings probe = settings;
    CommandLineError error = CMD_OK;
    parse_command_line(text, probe, error);
    ConsoleReporter reporter(stdout, stderr, probe.verbosity, ::isatty(STDERR_FILENO) == 1);
    int code = run_command_line_mode(text, settings, reporter, encoders, console_cancel);
    if (console_cancel)
        std::fprintf(stderr, "wavecrate: build cancelled; the open bank holds the samples "
                             "encoded before the cancel\n");
    return code;
}
