// SPDX-License-Identifier: MIT
// The pictures of a demo drawn with and without the cells: replays it as -timedemo does, with
// frustum culling and the cells on (the render path chosen as on the game's command line,
// mipmaps on or off), and every Nth frame draws the game view again with the cells and then with
// the frustum test alone, hashing the back buffer after each. One line a frame: both hashes, the
// surfaces each sent to the GL and the fragments that passed the depth test in each, the cell
// the eye is in. Run from the game's working directory:
//   dh_frame_hashes DEMO EVERY [-renderpath PATH] [-mipmaps] [-pictures DIR]
// With -pictures, both pictures of a frame that differs are written to DIR as PPM.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/render/buffers.h"
#include "game/render/cells.h"
#include "game/render/frame.h"
#include "game/render/render_state.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/frames.h"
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

const char* const USAGE = "usage: dh_frame_hashes DEMO EVERY [-renderpath PATH] [-mipmaps]\n";

int64_t every = 10;
std::string pictures; // where the two pictures of a frame that differs are written

const char* eye_cell() {
    const Vec3 eye{hero.position.x, hero.position.y + hero.eye_height_now, hero.position.z};
    for (const CellBox& box : level_cell_map.cells)
        if (eye.x >= box.low.x && eye.x <= box.high.x && eye.y >= box.low.y &&
            eye.y <= box.high.y && eye.z >= box.low.z && eye.z <= box.high.z)
            return box.name;
    return "none";
}

uint64_t hash_of_back_buffer() {
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    glReadBuffer(GL_BACK);
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : read_frame(w, h))
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

struct Drawn {
    uint64_t hash = 0;
    int64_t surfaces = 0;
    int64_t fragments = 0; // of the world, that passed the depth test
};

// The game view drawn again into the back buffer, with or without the cells.
Drawn draw_again(int32_t cells) {
    cell_culling = cells;
    Drawn drawn;
    const int64_t surfaces = surfaces_drawn, fragments = fragments_drawn;
    count_fragments = 1;
    render_clear();
    draw_game_view();
    count_fragments = 0;
    drawn.surfaces = surfaces_drawn - surfaces;
    drawn.fragments = fragments_drawn - fragments;
    cell_culling = 1;
    drawn.hash = hash_of_back_buffer();
    return drawn;
}

void frame_shown(int64_t frame) {
    if (frame % every != 0) return;
    Drawn cells, frustum;
    // A game frame is drawn twice more, as it was drawn and without the cells (the back buffer
    // after a swap need not hold the frame); menu frames draw no world.
    if (game_mode == MODE_GAME) {
        cells = draw_again(1);
        frustum = draw_again(0);
        if (cells.hash != frustum.hash && !pictures.empty()) {
            const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
            const std::string name = pictures + "/frame_" + std::to_string(frame);
            save_frame(name + "_frustum.ppm", w, h);
            draw_again(1);
            save_frame(name + "_cells.ppm", w, h);
        }
    } else {
        cells.hash = frustum.hash = hash_of_back_buffer();
    }
    std::printf("frame %lld cells %016llx frustum %016llx surfaces %lld %lld fragments %lld %lld "
                "cell %s\n",
                (long long)frame, (unsigned long long)cells.hash, (unsigned long long)frustum.hash,
                (long long)cells.surfaces, (long long)frustum.surfaces, (long long)cells.fragments,
                (long long)frustum.fragments, eye_cell());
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
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "-mipmaps") == 0) mipmaps = true;
        if (std::strcmp(argv[i], "-pictures") == 0 && i + 1 < argc) pictures = argv[++i];
    }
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
    frustum_culling = 1;
    cell_culling = 1;
    mipmapping = mipmaps ? 1 : 0;
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);
    register_glut_callbacks();
    glutIgnoreKeyRepeat(1);
    ignore_glut_events();
    replay_frame_shown = frame_shown;
    play_demo(demo, true);
}
