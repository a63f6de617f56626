// SPDX-License-Identifier: MIT
// Makes the demos of the build: a scripted play recorded event by event, from the state the
// game's start-up leaves (the level built, the start menu shown), through the modes' headless
// callbacks and the gameplay tick: no window, no GL, no display. The tour (the whole game won)
// and a watch (standing in the teletubbies' room while they walk). The clocks are the script's
// own (60 frames a second from a fixed day), so the same level always gives the same files, and
// every build (a packager's too) ships the same demos.
//   make_tour <game's working folder> tour|watch <demo file>
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/shell/demo/autopilot.h"
#include "game/shell/demo/demo.h"
#include "game/shell/modes.h"
#include "game/shell/timing.h"
#include "game/sound/sound.h"
#include "platform/help_option.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: make_tour <game folder> tour|watch <demo file>\n")) return 0;
    const std::string play = argc == 4 ? argv[2] : "";
    if (play != "tour" && play != "watch") {
        std::cerr << "usage: make_tour <game folder> tour|watch <demo file>\n";
        return 2;
    }
    const std::string out = argv[3];
    if (chdir(argv[1]) != 0) {
        std::cerr << "make_tour: no folder " << argv[1] << "\n";
        return 1;
    }
    setenv("ZELVO_OUTPUT", "null", 1);
    start_timers();
    start_sound();
    // The lightmaps only change the picture, not the play.
    build_level_scene();
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);

    // The size of the window the demos were first recorded in: the pointer's turns are counted
    // from its centre.
    constexpr int W = 160, H = 120;
    constexpr int64_t DAY = 1750000000;
    begin_recording(out, 0, DAY, Autopilot::FREQUENCY);
    Autopilot pilot(record_and_dispatch_headless, DAY);
    record_and_dispatch_headless({DEMO_RESHAPE, W, H, 0});
    std::string failure;
    const bool played = play == "tour" ? play_winning_tour(pilot, failure)
                                       : play_watching_the_teletubbies(pilot, 30, failure);
    if (!played) {
        std::cerr << "make_tour: the " << play << " failed: " << failure << "\n";
        return 1;
    }
    std::string error;
    if (!finish_recording(error)) {
        std::cerr << "make_tour: " << error << "\n";
        return 1;
    }
    std::cout << play << ": " << demo_summary() << "\n";
    return 0;
}
