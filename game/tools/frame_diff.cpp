// SPDX-License-Identifier: MIT
// How far two pictures of the same frame lie apart (the native game's and the web page's, or two
// render paths'): the mean absolute difference of each colour channel in levels of 255, and the
// share of pixels where some channel differs by more than a threshold. Exits 1 when either
// figure is above its limit, 2 when a picture cannot be read or the sizes differ.
//   dh_frame_diff A.ppm B.ppm [-level N] [-max-mean M] [-max-share S] [-picture DIFF.ppm]
// (defaults: N 24 levels, M 255 and S 100 %, no limit). With -picture, the per-pixel largest
// channel difference, four times brighter, is written as a grey picture.
#include "files/reading.h"
#include "game/testing/render/test_scene.h"
#include "platform/help_option.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const USAGE = "usage: dh_frame_diff A.ppm B.ppm [-level N] [-max-mean M] "
                          "[-max-share S] [-picture DIFF.ppm]\n";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // top row first
};

// A binary PPM with 255 levels, as our tools and the page write them.
bool read_picture(const std::string& path, Picture& p, std::string& why) {
    std::vector<uint8_t> bytes;
    if (!read_outside_file(path, 64u << 20, bytes, why)) return false;
    int fields[3] = {};
    size_t at = 2;
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        why = "not a binary PPM";
        return false;
    }
    for (int& field : fields) {
        while (at < bytes.size() && std::strchr(" \t\r\n", bytes[at]))
            ++at;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && field < 100000)
            field = field * 10 + (bytes[at++] - '0');
    }
    ++at; // the one white-space byte before the pixels
    p.width = fields[0], p.height = fields[1];
    const size_t size = size_t(p.width) * size_t(p.height) * 3;
    if (fields[2] != 255 || p.width <= 0 || p.height <= 0 || at + size > bytes.size()) {
        why = "not a PPM of 255 levels with all its pixels";
        return false;
    }
    p.rgb.assign(bytes.begin() + long(at), bytes.begin() + long(at + size));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, USAGE)) return 0;
    if (argc < 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    int level = 24;
    double max_mean = 255, max_share = 100;
    std::string picture;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "-level")
            level = std::atoi(argv[i + 1]);
        else if (option == "-max-mean")
            max_mean = std::atof(argv[i + 1]);
        else if (option == "-max-share")
            max_share = std::atof(argv[i + 1]);
        else if (option == "-picture")
            picture = argv[i + 1];
        else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    Picture a, b;
    std::string why;
    for (auto [path, p] : {std::pair{argv[1], &a}, std::pair{argv[2], &b}}) {
        if (!read_picture(path, *p, why)) {
            std::fprintf(stderr, "%s: %s\n", path, why.c_str());
            return 2;
        }
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "the pictures differ in size: %dx%d and %dx%d\n", a.width, a.height,
                     b.width, b.height);
        return 2;
    }
    double sum[3] = {};
    size_t over = 0;
    const size_t pixels = size_t(a.width) * size_t(a.height);
    std::vector<uint8_t> diff(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(a.rgb[3 * i + c]) - int(b.rgb[3 * i + c]));
            sum[c] += d;
            largest = std::max(largest, d);
        }
        if (largest > level) ++over;
        // write_ppm takes the bottom row first
        const size_t row = size_t(a.height) - 1 - i / size_t(a.width), column = i % size_t(a.width);
        const uint8_t grey = uint8_t(std::min(255, 4 * largest));
        std::fill_n(diff.begin() + long(3 * (row * size_t(a.width) + column)), 3, grey);
    }
    const double n = double(pixels);
    const double mean = (sum[0] + sum[1] + sum[2]) / (3 * n);
    const double share = 100.0 * double(over) / n;
    std::printf("mean difference %.2f levels (R %.2f, G %.2f, B %.2f); %.3f %% of pixels differ by "
                "more than %d levels\n",
                mean, sum[0] / n, sum[1] / n, sum[2] / n, share, level);
    if (!picture.empty() && !write_ppm(picture, diff, a.width, a.height))
        std::fprintf(stderr, "cannot write %s\n", picture.c_str());
    if (mean > max_mean || share > max_share) {
        std::printf("over the limits (mean %.2f, share %.3f %%)\n", max_mean, max_share);
        return 1;
    }
    return 0;
}
