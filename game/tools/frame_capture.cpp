// SPDX-License-Identifier: MIT
#include "game/tools/frame_capture.h"

#include "game/testing/render/test_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

// glFinish waits until every queued GL command has finished, so the pixels read back are the
// finished frame.
std::vector<uint8_t> read_frame(int width, int height) {
    glFinish();
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // Rows are packed with no padding. With the default alignment of 4, a width of 201 gives
    // 603-byte rows padded to 604, which would overrun the vector sized at width * height * 3.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

bool save_frame(const std::string& path, int width, int height) {
    if (write_ppm(path, read_frame(width, height), width, height)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

void camera(int size, float distance, float height, float aim) {
    glViewport(0, 0, size, size);
    glClearColor(0.25f, 0.27f, 0.32f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, 1.0, 0.05, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, height, distance, 0, aim, 0, 0, 1, 0);
    // These are set after gluLookAt, so the modelview matrix transforms them. The lights stay at
    // these world positions wherever the camera stands.
    const float light0[4] = {1.5f, 3, 3, 1}, light2[4] = {-2, 1, -2, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glLightfv(GL_LIGHT2, GL_POSITION, light2);
}
