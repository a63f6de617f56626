// SPDX-License-Identifier: MIT
// What the software renderer needs for a frame whatever is culled, at 1024 x 768: a frame that
// only clears, finishes and swaps, and one that also covers the screen once with a lit surface
// drawn as the walls are (base texture and lightmap on two units, modulated). The difference is
// the cost of one screenful of wall fragments; a game frame cannot be cheaper than the fixed part
// plus its visible fragments at that rate.
//   scripts/with-xvfb.sh build/bench/raster_floor_bench [frames]
// Multitexturing is a GL 1.3 entry point.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/help_option.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int W = 1024, H = 768;

GLuint texture(int size, int seed) {
    std::vector<unsigned char> rgb(size_t(size) * size * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>((i * 2654435761u + unsigned(seed)) >> 24);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return name;
}

void wall_quad() {
    glBegin(GL_QUADS);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        glMultiTexCoord2f(GL_TEXTURE0, c[0] * 4, c[1] * 3);
        glMultiTexCoord2f(GL_TEXTURE1, c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f);
        glNormal3f(0, 0, 1);
        glVertex3f(c[0], c[1], -0.5f);
    }
    glEnd();
}

double ms_per_frame(int frames, bool wall) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (wall) wall_quad();
        glFinish();
        glutSwapBuffers();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
               .count() /
           frames;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: raster_floor_bench [frames]\nPrints the cost of a frame that draws "
                   "nothing and of one screenful of lit, lightmapped wall (run under "
                   "scripts/with-xvfb.sh).\n"))
        return 0;
    glutInit(&argc, argv);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(W, H);
    glutCreateWindow("raster floor bench");
    glViewport(0, 0, W, H);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float light[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    texture(256, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    texture(128, 2);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glActiveTexture(GL_TEXTURE0);

    ms_per_frame(30, true); // warm-up: the shaders compiled
    // Alternated, so that the machine's drift falls on both.
    double empty = 0, wall = 0;
    for (int round = 0; round < 4; ++round) {
        empty += ms_per_frame(frames / 4, false) / 4;
        wall += ms_per_frame(frames / 4, true) / 4;
    }
    std::printf("clear, finish and swap at %dx%d: %.2f ms per frame (%.0f frames per second)\n", W,
                H, empty, 1000 / empty);
    std::printf("the same with one screenful of lit, lightmapped wall: %.2f ms per frame (%.0f "
                "frames per second); %.2f ns per fragment\n",
                wall, 1000 / wall, (wall - empty) * 1e6 / (W * H));
    return 0;
}
