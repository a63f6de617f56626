// SPDX-License-Identifier: MIT
// Frames per second of draw_scene over the test room in each render path, at 1024 x 768:
//   scripts/with-xvfb.sh build/bench/render_bench [seconds per path] [picture dir]
// Each frame is the game's world part (camera, lights, draw_scene) followed by glFinish and a
// buffer swap, so the figure includes the rasterisation of the software renderer.
#include "game/testing/render/test_scene.h"
#include "platform/help_option.h"

#include "game/render/buffers.h"
#include "game/render/camera.h"
#include "game/render/draw_objects.h"
#include "game/render/render_state.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The window, the viewport and the projection's aspect ratio all use this size.
constexpr int W = 1024, H = 768;

// The projection is rebuilt every frame: 60 degrees vertical, aspect 1024 / 768 (about 1.33),
// depth from 0.1 to 200.
void draw_one_frame() {
    glViewport(0, 0, W, H);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, double(W) / H, 0.1, 200.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera_apply(hero);
    // These positions are set after camera_apply, so GL transforms them by the view and they stay
    // fixed in the world.
    const float light0[4] = {0, 5, 2, 1}, light2[4] = {3, 1.5f, 3, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glLightfv(GL_LIGHT2, GL_POSITION, light2);
    draw_scene(scene);
    // Without glFinish the timer would mostly measure queued commands, not finished pixels.
    glFinish();
    glutSwapBuffers();
}

// Five untimed frames come first. The do-while always counts at least one frame, so a zero or
// negative duration still measures one frame: 540 frames in 3.0 s gives 180.
double frames_per_second(double seconds) {
    for (int i = 0; i < 5; ++i)
        draw_one_frame();
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int frames = 0;
    double elapsed = 0;
    do {
        draw_one_frame();
        ++frames;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < seconds);
    return frames / elapsed;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: render_bench [seconds per path] [picture dir]\nPrints the frames per "
                   "second of each render path (under scripts/with-xvfb.sh).\n"))
        return 0;
    // atof gives 0 for text that is not a number, which measures a single frame.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    open_test_window(W, H, "render bench");
    load_test_textures(argc > 2 ? argv[2] : "");
    TestScene test;
    build_test_scene(test);
    std::printf(
        "draw_scene at %dx%d, test room (%zu surfaces, %zu figures, %zu items, %zu props)\n", W, H,
        scene.surfaces.size(), scene.figures.size(), scene.items.size(), scene.props.size());
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const char* names[4] = {"vertex arrays", "immediate mode", "vertex buffers", "display lists"};
    // Paths 0 to 2 set render_path directly with display lists off; path 3 is render_path 0 with
    // display lists on.
    for (int path = 0; path < 4; ++path) {
        use_display_lists = path == 3 ? 1 : 0;
        render_path = path == 3 ? 0 : path;
        // Buffers exist only while path 2 is measured, so the other paths draw without them.
        if (path == 2) scene_create_buffers(scene);
        const double fps = frames_per_second(seconds);
        if (path == 2) scene_delete_buffers(scene);
        std::printf("%-15s %8.1f frames per second\n", names[path], fps);
    }
    return 0;
}
