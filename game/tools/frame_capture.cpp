#include "game/tools/frame_capture.h"

#include "game/render/tests/test_scene.h"

#include <GL/gl.h>

#include <cstdio>

std::vector<uint8_t> read_frame(int width, int height) {
    glFinish();
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

bool save_frame(const std::string& path, int width, int height) {
    if (write_ppm(path, read_frame(width, height), width, height)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}
