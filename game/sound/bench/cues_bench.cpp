// SPDX-License-Identifier: MIT
// Figures that tell the game's sound cues apart, for make bench: per sample its length, spectral
// centroid, voicing at a grunt's pitch and share of power below 250 Hz, then how alike the four
// combat cues' third-octave profiles are (1 = the same shape), then the menu song's loudness on
// each side. Run from the build folder (or give the game's run folder).
//   sound_cues_bench [RUN_DIR]
#include "game/sound/tests/cue_measures.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::string run = argc > 1 ? argv[1] : "run";
    struct Cue {
        const char* role;
        const char* file;
    };
    const Cue cues_played[] = {{"hurt", "snd_ston.wav"},
                               {"miss", "whoosh.wav"},
                               {"hit", "hit.wav"},
                               {"clang", "snd_klirr.wav"},
                               {"lever", "snd_door_reverb.wav"}};
    std::vector<std::vector<double>> profiles;
    std::printf("%-6s %-20s %8s %12s %9s %10s\n", "cue", "file", "seconds", "centroid Hz",
                "voicing", "<250 Hz");
    for (const Cue& c : cues_played) {
        const cues::Sound s = cues::read_wav(run + "/" + c.file);
        if (s.pcm.empty()) {
            std::fprintf(stderr, "cannot read %s/%s\n", run.c_str(), c.file);
            return 1;
        }
        const double seconds = double(s.pcm.size()) / s.rate;
        std::printf("%-6s %-20s %8.2f %12.0f %9.2f %9.0f%%\n", c.role, c.file, seconds,
                    cues::centroid(s), cues::voicing(s, 0.05, 0.2, 100, 180),
                    100 * cues::low_share(s, 0, seconds, 250));
        profiles.push_back(cues::band_profile(s));
    }
    std::printf("band-profile correlation:\n%-6s", "");
    for (int j = 0; j < 4; ++j)
        std::printf(" %6s", cues_played[j].role);
    std::printf("\n");
    for (int i = 0; i < 4; ++i) {
        std::printf("%-6s", cues_played[i].role);
        for (int j = 0; j < 4; ++j)
            std::printf(" %6.2f",
                        cues::profile_correlation(profiles[size_t(i)], profiles[size_t(j)]));
        std::printf("\n");
    }

    std::ifstream in(run + "/barbaria.mod", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    openmpt_module* m = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!m) {
        std::fprintf(stderr, "cannot load %s/barbaria.mod\n", run.c_str());
        return 1;
    }
    std::vector<float> left(4800), right(4800);
    double sum_l = 0, sum_r = 0;
    size_t frames = 0;
    for (size_t n; (n = openmpt_module_read_float_stereo(m, 48000, left.size(), left.data(),
                                                         right.data())) > 0;
         frames += n)
        for (size_t i = 0; i < n; ++i)
            sum_l += double(left[i]) * left[i], sum_r += double(right[i]) * right[i];
    openmpt_module_destroy(m);
    const double db_l = 10 * std::log10(sum_l / double(frames)),
                 db_r = 10 * std::log10(sum_r / double(frames));
    std::printf("menu song (full stereo separation): RMS left %.1f dB, right %.1f dB, "
                "difference %.1f dB\n",
                db_l, db_r, db_r - db_l);
    return 0;
}
