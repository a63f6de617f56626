// SPDX-License-Identifier: MIT
// The page's frame grab, for setting its pictures beside the native game's: with
// ?grabframes=120,600 (and ?keys=F3,F11, the function keys to press first) the replay's frames
// of those numbers are read back from the canvas right after they were drawn, before the browser
// shows the canvas and clears its drawing buffer, and sent to the page's server as PPM pictures
// (PUT grab/frame_000120.ppm), the plan and the names being those of the native dh_demo_frames.
#include "game/shell/demo/demo.h"
#include "game/tools/frame_plan.h"

#include <GL/freeglut.h>
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

// The value of a parameter of the page's address, or false when it has none.
EM_JS(int, page_parameter, (const char* name, char* value, int size), {
    const found = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (found == null) return 0;
    stringToUTF8(found, value, size);
    return 1;
});

// The canvas's pixels (bottom row first, four bytes a pixel) as a PPM, sent to the server.
EM_JS(void, send_frame, (const char* name, int width, int height, const unsigned char* rgba), {
    const header = 'P6\n' + width + ' ' + height + '\n255\n';
    const out = new Uint8Array(header.length + width * height * 3);
    for (let i = 0; i < header.length; ++i)
        out[i] = header.charCodeAt(i);
    let o = header.length;
    for (let y = height - 1; y >= 0; --y) {
        let p = rgba + y * width * 4;
        for (let x = 0; x < width; ++x, p += 4) {
            out[o++] = HEAPU8[p];
            out[o++] = HEAPU8[p + 1];
            out[o++] = HEAPU8[p + 2];
        }
    }
    const file = UTF8ToString(name);
    fetch('grab/' + file, {method : 'PUT', body : out})
        .then(
            function(answer) { console.log('grabbed: ' + file + ' ' + answer.status); },
            function(error) { console.warn('grab of ' + file + ' failed: ' + error); });
});

namespace {

FramePlan plan;

std::string parameter(const char* name) {
    std::vector<char> value(256);
    return page_parameter(name, value.data(), int(value.size())) ? std::string(value.data()) : "";
}

void grab(int64_t frame) {
    if (!frame_plan_step(plan, frame)) return;
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    send_frame(frame_file_name(frame).c_str(), width, height, rgba.data());
}

// Installed before main runs, when the page asks for frames.
[[maybe_unused]] const bool installed = [] {
    std::string why;
    const std::string frames = parameter("grabframes"), keys = parameter("keys");
    if (frames.empty()) return false;
    if (!parse_frame_list(frames, plan.frames, why) || !parse_key_list(keys, plan.keys, why)) {
        std::fprintf(stderr, "grabframes: %s\n", why.c_str());
        return false;
    }
    replay_frame_shown = grab;
    return true;
}();

} // namespace
