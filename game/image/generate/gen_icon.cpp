// SPDX-License-Identifier: MIT
// The game's icon for the desktop: a sword before a torch-lit doorway in the dungeon's stone,
// painted at 256 and 48 pixels a side (32-bit TGA; the build turns them into PNG files).
//
//   image_gen_icon OUTPUT_DIR     writes durnhold_256.tga and durnhold_48.tga
#include "game/image/generate/canvas.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

Canvas icon(int size) {
    Canvas c(size, size);
    const float k = size / 256.f;
    c.paint([](int, int) { return Colour{}; });
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The plate: grey-blue stone, lighter at the top.
            const float plate = box_coverage(px, py, 8 * k, 8 * k, 248 * k, 248 * k, 36 * k);
            Colour colour = mix(rgb(92, 96, 108), rgb(40, 42, 52), py / size);
            // Joints of the stone blocks.
            const int row = int(py / (40 * k));
            const float shift = (row % 2) * 32 * k;
            const bool joint =
                std::fmod(py, 40 * k) < 3 * k || std::fmod(px + shift, 64 * k) < 3 * k;
            if (joint) colour = colour * 0.6f;
            // The doorway: an arch full of torch light, brightest low in the middle.
            const float door = std::max(box_coverage(px, py, 64 * k, 112 * k, 192 * k, 240 * k),
                                        disc_coverage(px, py, 128 * k, 112 * k, 64 * k));
            const float glow = clamp01(1.f - std::hypot(px - 128 * k, py - 200 * k) / (150 * k));
            colour = mix(colour, mix(rgb(60, 12, 4), rgb(255, 170, 60), glow * glow), door);
            c.set(x, y, colour, plate);
        }
    // The sword, point up: blade, guard, grip and pommel.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float blade_half = 9 * k * clamp01((py - 28 * k) / (30 * k) + 0.25f);
            const float blade = (py > 28 * k && py < 176 * k)
                                    ? clamp01(blade_half - std::fabs(px - 128 * k) + 0.5f)
                                    : 0.f;
            const Colour steel =
                std::fabs(px - 128 * k) < 1.5f * k
                    ? rgb(250, 250, 255)
                    : mix(rgb(225, 230, 240), rgb(150, 155, 170), (px > 128 * k) ? 0.7f : 0.f);
            c.blend(x, y, steel, blade);
            c.blend(x, y, rgb(214, 170, 60),
                    box_coverage(px, py, 84 * k, 172 * k, 172 * k, 186 * k, 5 * k));
            c.blend(x, y, rgb(98, 58, 30),
                    box_coverage(px, py, 120 * k, 186 * k, 136 * k, 222 * k, 3 * k));
            c.blend(x, y, rgb(214, 170, 60), disc_coverage(px, py, 128 * k, 228 * k, 10 * k));
        }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: image_gen_icon OUTPUT_DIR\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argv[1];
    bool ok = icon(256).save_tga32(dir + "/durnhold_256.tga");
    ok = icon(48).save_tga32(dir + "/durnhold_48.tga") && ok;
    return ok ? 0 : 1;
}
