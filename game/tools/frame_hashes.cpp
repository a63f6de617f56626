// SPDX-License-Identifier: MIT
// The pictures of a demo as hashes: replays it as -timedemo does (the render path and culling
// chosen as on the game's command line, mipmaps on or off) and prints, for every Nth frame, a
// hash of the back buffer read just after the swap, the cell the eye is in and the surfaces sent
// to the GL. Two runs that differ only in culling must print the same hashes. Run from the
// game's working directory:
//   dh_frame_hashes DEMO EVERY [-renderpath PATH] [-culling off|frustum|cells] [-mipmaps]
#include "game/level/level.h"
#include "game/overlay/screens.h"
#include "game/render/buffers.h"
#include "game/render/cells.h"
#include "game/render/render_state.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/glut_front.h"
#include "game/shell/modes.h"
#include "game/shell/startup.h"
#include "game/shell/window.h"
#include "game/tools/frame_capture.h"
#include "game/world/hero.h"
#include "game/world/scene.h"
#include "platform/help_option.h"
#include "platform/pointer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const USAGE =
    "usage: dh_frame_hashes DEMO EVERY [-renderpath PATH] [-culling off|frustum|cells] "
    "[-mipmaps]\n";

int64_t every = 10;
int64_t surfaces_before = 0;

const char* eye_cell() {
    const Vec3 eye{hero.position.x, hero.position.y + hero.eye_height_now, hero.position.z};
    for (const CellBox& box : level_cell_map.cells)
        if (eye.x >= box.low.x && eye.x <= box.high.x && eye.y >= box.low.y &&
            eye.y <= box.high.y && eye.z >= box.low.z && eye.z <= box.high.z)
            return box.name;
    return "none";
}

void frame_shown(int64_t frame) {
    const int64_t surfaces = surfaces_drawn - surfaces_before;
    surfaces_before = surfaces_drawn;
    if (frame % every != 0) return;
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    glReadBuffer(GL_BACK);
    const std::vector<uint8_t> rgb = read_frame(w, h);
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : rgb)
        hash = (hash ^ byte) * 1099511628211ull;
    std::printf("frame %lld hash %016llx surfaces %lld cell %s\n", (long long)frame,
                (unsigned long long)hash, (long long)surfaces, eye_cell());
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, USAGE)) return 0;
    glutInit(&argc, argv);
    DemoOptions options;
    std::string error;
    if (argc < 3 || !parse_demo_options(argc, argv, options, error)) {
        std::fprintf(stderr, "%s%s", error.empty() ? "" : (error + "\n").c_str(), USAGE);
        return 2;
    }
    every = std::max(1LL, std::atoll(argv[2]));
    bool mipmaps = false;
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], "-mipmaps") == 0) mipmaps = true;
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
    if (options.culling >= 0) {
        frustum_culling = options.culling > 0 ? 1 : 0;
        cell_culling = options.culling == 2 ? 1 : 0;
    }
    mipmapping = mipmaps ? 1 : 0;
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);
    register_glut_callbacks();
    glutIgnoreKeyRepeat(1);
    ignore_glut_events();
    replay_frame_shown = frame_shown;
    play_demo(demo, true);
}
