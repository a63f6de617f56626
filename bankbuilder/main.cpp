// SPDX-License-Identifier: MIT
// wavecrate: the sample bank builder. With a display the window is in charge, interactive or
// driven by the command line, unless the command line asks for no window; without one the
// command line runs with the console reporter.
#include <cstdio>
#include <cstring>
#include <string>

#include "bankbuilder/app.h"
#include "bankbuilder/command_line.h"
#include "bankbuilder/encode/encoder_libraries.h"
#include "bankbuilder/window_host.h"

#include <dlfcn.h>
#include <link.h>

#ifndef DH_VERSION
#define DH_VERSION "unknown"
#endif

namespace {
constexpr const char* WINDOW_PLUGIN = "libwavecrate-window.so";

// The file a plug-in was loaded from, for messages.
std::string plugin_file(void* plugin) {
    link_map* map = nullptr;
    if (dlinfo(plugin, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return map->l_name;
    return WINDOW_PLUGIN;
}

// The window is a plug-in: Qt Widgets and Gui load only when it opens. It receives the table of
// the builder's functions; one that cannot be opened, or that was built for another version of
// the table, is said so on standard error and code is left alone (false).
bool open_window(int argc, char** argv, const EncoderTable& encoders, int& code) {
    void* plugin = open_plugin(WINDOW_PLUGIN);
    if (!plugin) {
        std::fprintf(stderr, "wavecrate: cannot open the window: %s\n", dlerror());
        return false;
    }
    const auto entry = reinterpret_cast<WindowEntry>(dlsym(plugin, WINDOW_ENTRY_NAME));
    if (!entry) {
        std::fprintf(stderr,
                     "wavecrate: cannot open the window: %s is not a window of this version of "
                     "wavecrate (it has no %s)\n",
                     plugin_file(plugin).c_str(), WINDOW_ENTRY_NAME);
        dlclose(plugin);
        return false;
    }
    const WindowHost host = window_host(encoders);
    uint32_t plugin_version = 0;
    const int result = entry(WINDOW_HOST_VERSION, &host, &plugin_version, argc, argv);
    if (result == WINDOW_REFUSED) {
        std::fprintf(stderr,
                     "wavecrate: cannot open the window: %s is of version %u of the window "
                     "plug-in, this wavecrate needs version %u (install the two from one build)\n",
                     plugin_file(plugin).c_str(), unsigned(plugin_version),
                     unsigned(WINDOW_HOST_VERSION));
        dlclose(plugin);
        return false;
    }
    // Not closed: the toolkit it loaded may still have handlers to run at exit.
    code = result;
    return true;
}
} // namespace

int main(int argc, char** argv) {
    // The platform's conventions, on standard output; -? keeps its own text and caption.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("wavecrate %s\n", DH_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("wavecrate: builds WVC sample banks and their C headers from folders of sound\n"
                    "files. Without arguments it opens its window; with a command line it builds\n"
                    "at once (-h: without the window).\n\n%s"
                    "For build systems:\n"
                    "  -j N             encode on N threads (default: one per core)\n"
                    "  --no-cache       neither read nor fill the conversion cache\n"
                    "  --clear-cache    empty the conversion cache (alone: only that)\n"
                    "  --depfile FILE   write a make rule of the outputs and their sources\n"
                    "  -v | -q          one line per file | only errors\n\n"
                    "Exit codes: 0 every bank written, 1 the build failed, 2 a bad command line.\n",
                    USAGE_TEXT);
        return 0;
    }
    std::string text = join_command_line(argc, argv);
    bool window = !hidden_run(text) && display_available();
    bool blank =
        text.find_first_not_of(std::string(" \t\n\v\f\r") + ARGUMENT_END) == std::string::npos;
    if (!window && blank) {
        std::fprintf(stderr, "wavecrate: no display available; give a command line to build "
                             "without the window (wavecrate -? lists the options)\n");
        return EXIT_BUILD_FAILED;
    }
    start_libraries();
    int code = EXIT_BUILD_FAILED;
    const bool shown = window && open_window(argc, argv, standard_encoders(), code);
    if (!shown && !blank) {
        // Without its window a command line still builds, reporting on the console.
        if (window) std::fprintf(stderr, "wavecrate: building without the window\n");
        code = run_console(text, standard_encoders());
    }
    stop_libraries();
    return code;
}
