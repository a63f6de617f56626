// SPDX-License-Identifier: MIT
#include "game/shell/usage.h"

#include <cstdio>
#include <cstring>

#ifndef DH_VERSION
// Builds that leave DH_VERSION undefined report the version as "unknown".
#define DH_VERSION "unknown"
#endif

bool answer_help_or_version(int argc, char** argv) {
    // Arguments are scanned from index 1, past the program name, in order, and the first match
    // decides: "durnhold --help --version" prints only the usage.
    for (int i = 1; i < argc; ++i) {
        // Matching is by whole argument, so "-version" or "--version=1" is not taken and falls
        // through.
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("durnhold %s\n", DH_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: durnhold [-record FILE | -playdemo FILE | -timedemo FILE]\n"
                "                [-renderpath arrays|immediate|buffers|lists]\n"
                "                [-culling off|frustum|cells]\n"
                "       durnhold --help | --version\n"
                "\n"
                "A first-person dungeon game: walk the labyrinth, fight its monsters and rescue\n"
                "the princess. Mouse to look, W A S D to walk, left button to swing the sword,\n"
                "F1 for the controls, Escape to quit.\n"
                "\n"
                "  -record FILE      play and write every input to FILE when the game ends\n"
                "  -playdemo FILE    replay FILE at its pace, print one summary line, exit\n"
                "  -timedemo FILE    replay FILE as fast as possible and print frame times\n"
                "  -renderpath PATH  the render path to start with (F6 and F7 change it)\n"
                "  -culling KIND     start with culling off, by the view frustum, or by the\n"
                "                    frustum and the rooms in sight (F8 switches it)\n"
                "\n"
                "The configuration is dnh_config.cfg in the working directory, else\n"
                "$XDG_CONFIG_HOME/durnhold/dnh_config.cfg, else the installed default.\n"
                "Lightmaps the game computes are kept in $XDG_CACHE_HOME/durnhold/.\n");
            // Both answers return at once without looking at the remaining arguments, even unknown
            // ones.
            return true;
        }
    }
    // Reached when nothing matched, including when argc is 1 or less and the loop never runs.
    return false;
}
