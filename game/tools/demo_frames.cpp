// SPDX-License-Identifier: MIT
// Chosen frames of a demo as pictures: replays it as -timedemo does (the render path chosen as
// on the game's command line) and writes the frames asked for as PPM, read back from the back
// buffer just after the swap, which the virtual X server's software renderer keeps. The web
// page's frame grab (?grabframes=) follows the same plan, so the two builds' pictures of a frame
// can be set side by side. Run from the game's working directory:
//   dh_demo_frames DEMO OUT_DIR FRAME[,FRAME...] [-renderpath PATH] [-keys F3,F11...]
// With -keys, those function keys are pressed once, after the first frame of the game view.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/render/buffers.h"
#include "game/render/render_state.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/glut_front.h"
#include "game/shell/modes.h"
#include "game/shell/startup.h"
#include "game/shell/window.h"
#include "game/tools/frame_capture.h"
#include "game/tools/frame_plan.h"
#include "game/world/scene.h"
#include "platform/help_option.h"
#include "platform/pointer.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const USAGE = "usage: dh_demo_frames DEMO OUT_DIR FRAME[,FRAME...] [-renderpath PATH] "
                          "[-keys F3,F11...]\n";

FramePlan plan;
std::string out_dir;

void frame_shown(int64_t frame) {
    if (!frame_plan_step(plan, frame)) return;
    glReadBuffer(GL_BACK);
    const bool saved = save_frame(out_dir + "/" + frame_file_name(frame),
                                  glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    // Nothing after the last frame asked for is wanted: the rest of the replay is not drawn.
    if (!saved || frame == plan.frames.back()) {
        std::fflush(stdout);
        std::_Exit(saved ? 0 : 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, USAGE)) return 0;
    glutInit(&argc, argv);
    DemoOptions options;
    std::string error;
    if (argc < 4 || !parse_demo_options(argc, argv, options, error) ||
        !parse_frame_list(argv[3], plan.frames, error)) {
        std::fprintf(stderr, "%s%s", error.empty() ? "" : (error + "\n").c_str(), USAGE);
        return 2;
    }
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "-keys") == 0 && i + 1 < argc &&
            !parse_key_list(argv[++i], plan.keys, error)) {
            std::fprintf(stderr, "%s\n%s", error.c_str(), USAGE);
            return 2;
        }
    }
    out_dir = argv[2];
    Demo demo;
    if (!load_demo(argv[1], demo, error)) {
        std::fprintf(stderr, "ERROR: %s\n", error.c_str());
        return 1;
    }
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitDisplayString("rgb double depth hw=1");
    read_config_file("dnh_config.cfg");
    open_game_window(game_mode_string);
    show_pointer(false);
    initialise_game();
    build_level();
    if (options.render_path >= 0) {
        render_path = options.render_path;
        use_display_lists = options.display_lists;
        if (render_path == DRAW_BUFFERS) scene_create_buffers(scene);
    }
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);
    register_glut_callbacks();
    glutIgnoreKeyRepeat(1);
    ignore_glut_events();
    replay_frame_shown = frame_shown;
    play_demo(demo, true);
}
