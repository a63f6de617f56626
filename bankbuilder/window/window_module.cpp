// SPDX-License-Identifier: MIT
// The window plug-in's entry: what wavecrate calls when it opens its window, with the table of
// its functions. A table of another version is refused untouched (window_host.h).
#include "bankbuilder/window/run_window.h"

#include <type_traits>

// The version this plug-in was built for; the tests build one for another version.
#ifndef WINDOW_PLUGIN_VERSION
#define WINDOW_PLUGIN_VERSION WINDOW_HOST_VERSION
#endif

extern "C" __attribute__((visibility("default"))) int
wavecrate_window_entry(uint32_t version, const WindowHost* host, uint32_t* plugin_version, int argc,
                       char** argv) {
    if (version != WINDOW_PLUGIN_VERSION) {
        if (plugin_version) *plugin_version = WINDOW_PLUGIN_VERSION;
        return WINDOW_REFUSED;
    }
    return run_window(argc, argv, *host);
}

// The entry's type is the same in every version.
static_assert(std::is_same_v<decltype(&wavecrate_window_entry), WindowEntry>);
