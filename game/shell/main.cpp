// SPDX-License-Identifier: MIT
// The game's entry: GLUT, the configuration file, the full-screen window, the start-up routine,
// the level and the menu, then the GLUT main loop, or a demo recorded or replayed over it.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/render/buffers.h"
#include "game/render/cells.h"
#include "game/render/render_state.h"
#include "game/shell/comfort.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/folders.h"
#include "game/shell/glut_front.h"
#include "game/shell/modes.h"
#include "game/shell/startup.h"
#include "game/shell/usage.h"
#include "game/shell/window.h"
#include "game/sound/sound.h"
#include "platform/clock.h"
#include "platform/pointer.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void finish_recording_at_exit() {
    std::string error;
    if (finish_recording(error)) {
        std::cout << demo_summary() << std::endl;
        return;
    }
    // The play is lost: the exit code says so (the sound is closed as at a normal exit).
    std::cerr << "ERROR: " << error << std::endl;
    ZVOICE_Close();
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (answer_help_or_version(argc, argv)) return 0;
    glutInit(&argc, argv);
    // What GLUT left of the command line is ours.
    DemoOptions demo_options;
    std::string error;
    Demo demo;
    if (!parse_demo_options(argc, argv, demo_options, error) ||
        (!demo_options.play.empty() && !load_demo(demo_options.play, demo, error)) ||
        (!demo_options.record.empty() && !check_record_path(demo_options.record, error))) {
        std::cerr << "ERROR: " << error << std::endl;
        return 1;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitDisplayString("rgb double depth hw=1");
    read_config_file(settle_game_folders(demo_options));
    open_game_window(game_mode_string);
    show_pointer(false);
    initialise_game();
    build_level();
    // The render path chosen on the command line, as F6 and F7 would choose it.
    if (demo_options.render_path >= 0) {
        render_path = demo_options.render_path;
        use_display_lists = demo_options.display_lists;
        if (render_path == DRAW_BUFFERS) scene_create_buffers(scene);
    }
    // Culling chosen on the command line: F8's frustum test, with or without the cells.
    if (demo_options.culling >= 0) {
        frustum_culling = demo_options.culling > 0 ? 1 : 0;
        cell_culling = demo_options.culling == 2 ? 1 : 0;
    }
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);
    register_glut_callbacks();
    glutIgnoreKeyRepeat(1);
    if (!demo_options.play.empty()) {
        ignore_glut_events();
        play_demo(demo, demo_options.timed);
    }
    apply_comfort_settings();
    if (!demo_options.record.empty()) {
        begin_recording(demo_options.record, perf_counter_now(), calendar_seconds_now(),
                        perf_counter_frequency());
        record_glut_events();
        std::atexit(finish_recording_at_exit);
    }
    glutMainLoop();
    ZVOICE_Close();
    glutLeaveGameMode();
    show_pointer(true);
    return 0;
}
