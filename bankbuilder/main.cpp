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

#include <dlfcn.h>

#ifndef DH_VERSION
#define DH_VERSION "unknown"
#endif

namespace {
// The window is a plug-in: Qt Widgets and Gui load only when it opens.
int open_window(int argc, char** argv, const EncoderTable& encoders) {
    constexpr const char* PLUGIN = "libwavecrate-window.so";
    using Run = int (*)(int, char**, const EncoderTable*);
    void* plugin = open_plugin(PLUGIN);
    const char* error = plugin ? nullptr : dlerror();
    const Run run = plugin ? reinterpret_cast<Run>(dlsym(plugin, "wavecrate_run_window")) : nullptr;
    if (!run) {
        std::fprintf(stderr, "wavecrate: cannot open the window: %s\n",
                     error ? error : (std::string(PLUGIN) + " has no window").c_str());
        return EXIT_BUILD_FAILED;
    }
    return run(argc, argv, &encoders);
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
    int code = window ? open_window(argc, argv, standard_encoders())
                      : run_console(text, standard_encoders());
    stop_libraries();
    return code;
}
