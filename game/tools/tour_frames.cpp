// SPDX-License-Identifier: MIT
// How light the frames of a demo are: replays it as -timedemo does and reads every Nth frame back
// (from the back buffer just after the swap, which the virtual X server's software renderer
// keeps). One line per frame read (its mean luminance, the share of its pixels clipped
// to white, a hash of its pixels), then the median and the 10th percentile of the frames' mean
// luminance and the most clipped frame. Run from the game's working directory:
//   dh_tour_frames DEMO EVERY [OUT_DIR PICTURE_EVERY]
// With OUT_DIR, every PICTURE_EVERYth frame (a multiple of EVERY) is also written there as PPM.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/glut_front.h"
#include "game/shell/modes.h"
#include "game/shell/startup.h"
#include "game/shell/window.h"
#include "game/testing/render/test_scene.h"
#include "platform/help_option.h"
#include "platform/pointer.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int64_t every = 10, picture_every = 0;
std::string out_dir;
std::vector<double> means;
double worst_clipped = 0;
int64_t worst_frame = 0;

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void frame_shown(int64_t frame) {
    if (frame % every != 0) return;
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    double sum = 0;
    size_t clipped = 0;
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const uint8_t r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        sum += 0.299 * r + 0.587 * g + 0.114 * b;
        if (r >= 250 && g >= 250 && b >= 250) ++clipped;
        for (int k = 0; k < 3; ++k)
            hash = (hash ^ rgb[i + size_t(k)]) * 1099511628211ull;
    }
    const double pixels = double(size_t(w) * size_t(h));
    const double mean = sum / pixels, share = 100.0 * double(clipped) / pixels;
    means.push_back(mean);
    if (share > worst_clipped) worst_clipped = share, worst_frame = frame;
    std::printf("frame %lld mean %.2f clipped %.3f %% hash %016llx\n", (long long)frame, mean,
                share, (unsigned long long)hash);
    if (!out_dir.empty() && picture_every > 0 && frame % picture_every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06lld.ppm", (long long)frame);
        if (!write_ppm(out_dir + name, rgb, w, h))
            std::fprintf(stderr, "cannot write %s%s\n", out_dir.c_str(), name);
    }
}

void summary() {
    std::printf("light: %zu frames read (every %lld), mean luminance median %.2f, 10th percentile "
                "%.2f; most clipped to white %.3f %% (frame %lld)\n",
                means.size(), (long long)every, percentile(means, 0.5), percentile(means, 0.1),
                worst_clipped, (long long)worst_frame);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: dh_tour_frames DEMO EVERY [OUT_DIR PICTURE_EVERY]\nReplays DEMO from "
                   "the game's working directory and prints the light of every EVERYth frame.\n"))
        return 0;
    glutInit(&argc, argv);
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: dh_tour_frames DEMO EVERY [OUT_DIR PICTURE_EVERY]\n");
        return 2;
    }
    every = std::max(1LL, std::atoll(argv[2]));
    if (argc == 5) out_dir = argv[3], picture_every = std::atoll(argv[4]);
    Demo demo;
    std::string error;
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
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);
    register_glut_callbacks();
    glutIgnoreKeyRepeat(1);
    ignore_glut_events();
    replay_frame_shown = frame_shown;
    std::atexit(summary);
    play_demo(demo, true);
}
