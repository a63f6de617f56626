// SPDX-License-Identifier: MIT
// The generated data, checked from outside the game's sound library: the songs load in
// libopenmpt and FluidSynth without a single warning, last at least a minute and loop without a
// gap, and the menu song is as loud on the left as on the right; the samples are valid WAV files
// with sound in them and no clipping, and the cues of a fight sound apart.
#include "game/sound/sound.h"
#include "game/sound/tests/cue_measures.h"

#include <fluidsynth.h>
#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path RUN = fs::path(DH_BUILD_DIR) / "run";

std::vector<std::string> messages;
void collect_openmpt(const char* message, void*) {
    messages.push_back(message);
}
void collect_fluid(int level, const char* message, void*) {
    if (level <= FLUID_WARN) messages.push_back(message);
}

// The strongest rise of the long-term spectrum between 5 and 14 kHz over the median of the bins
// within 1.5 kHz of it, in dB, and where it is: a steady narrow tone stands out, music's
// transients and notes that come and go do not.
std::pair<double, double> strongest_high_rise(const cues::Sound& s) {
    const std::vector<double> p = cues::power_spectrum(s);
    double worst = -100, at = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        const double f = cues::bin_hz(s, k);
        if (f < 5000 || f > 14000) continue;
        std::vector<double> around;
        for (size_t j = 0; j < p.size(); ++j)
            if (std::fabs(cues::bin_hz(s, j) - f) <= 1500) around.push_back(p[j]);
        std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
        const double rise = 10 * std::log10(p[k] / around[around.size() / 2]);
        if (rise > worst) worst = rise, at = f;
    }
    return {worst, at};
}

double rms(const float* v, size_t n) {
    double s = 0;
    for (size_t i = 0; i < n; ++i)
        s += double(v[i]) * v[i];
    return std::sqrt(s / double(n));
}

TEST(SongData, ModulesLoadCleanlyLastAMinuteAndLoopWithoutAGap) {
    for (const char* name : {"barbaria.mod", "dreamles.it"}) {
        std::ifstream in(RUN / name, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        messages.clear();
        int error = 0;
        openmpt_module* m = openmpt_module_create_from_memory2(
            bytes.data(), bytes.size(), collect_openmpt, nullptr, openmpt_error_func_ignore,
            nullptr, &error, nullptr, nullptr);
        ASSERT_TRUE(m) << name << " error " << error;
        EXPECT_TRUE(messages.empty()) << name << ": " << messages.front();
        const double length = openmpt_module_get_duration_seconds(m);
        EXPECT_GE(length, 60.0) << name;
        EXPECT_LE(length, 120.0) << name;
        const char* type = openmpt_module_get_metadata(m, "type");
        EXPECT_EQ(std::string(type), std::string(name).substr(std::string(name).find('.') + 1));
        openmpt_free_string(type);
        if (std::string(name) == "barbaria.mod") {
            EXPECT_EQ(openmpt_module_get_num_channels(m), 4);
        }

        // Across the loop point every 50 ms window carries sound: no silent seam.
        openmpt_module_set_repeat_count(m, -1);
        openmpt_module_set_position_seconds(m, length - 2.0);
        std::vector<float> pcm(2 * 1600);
        for (int window = 0; window < 80; ++window) {
            ASSERT_EQ(openmpt_module_read_interleaved_float_stereo(m, 32000, 1600, pcm.data()),
                      1600u);
            EXPECT_GT(rms(pcm.data(), pcm.size()), 0.003) << name << " window " << window;
        }
        openmpt_module_destroy(m);
    }
}

TEST(SongData, MenuSongIsEquallyLoudOnBothSides) {
    std::ifstream in(RUN / "barbaria.mod", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    openmpt_module* m = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(m);
    // Full stereo separation: the channels' sides as the file gives them.
    openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT, 100);
    // The whole song, and each pattern of it (7.68 s each) within a little more.
    constexpr size_t PATTERN = 48000 * 768 / 100;
    std::vector<float> left(PATTERN), right(PATTERN);
    double sum_left = 0, sum_right = 0;
    int pattern = 0;
    for (size_t n; (n = openmpt_module_read_float_stereo(m, 48000, left.size(), left.data(),
                                                         right.data())) > 0;
         ++pattern) {
        double l = 0, r = 0;
        for (size_t i = 0; i < n; ++i)
            l += double(left[i]) * left[i], r += double(right[i]) * right[i];
        if (n == PATTERN) {
            EXPECT_LT(std::fabs(10 * std::log10(r / l)), 1.5) << "pattern " << pattern;
        }
        sum_left += l, sum_right += r;
    }
    openmpt_module_destroy(m);
    ASSERT_GT(sum_left, 0);
    EXPECT_LT(std::fabs(10 * std::log10(sum_right / sum_left)), 1.0);
}

// The game's song plays through, without warnings and with no steady high tone (a tambourine on
// every off-eighth once rang on at 6, 10 and 12 kHz, 22 dB over its surroundings).
TEST(SongData, MidiPlaysInFluidSynthWithoutWarningsOrASteadyHighTone) {
    messages.clear();
    for (int level = FLUID_PANIC; level <= FLUID_WARN; ++level)
        fluid_set_log_function(level, collect_fluid, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 32000.0);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    ASSERT_NE(fluid_synth_sfload(synth, "/usr/share/sounds/sf2/TimGM6mb.sf2", 1), FLUID_FAILED);
    fluid_player_t* player = new_fluid_player(synth);
    ASSERT_EQ(fluid_player_add(player, (RUN / "Bard_Dance.mid").c_str()), FLUID_OK);
    fluid_player_play(player);
    std::vector<float> left(3200), right(3200);
    int blocks = 0, loud_blocks = 0;
    cues::Sound mix;
    mix.rate = 32000;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && blocks < 32000) {
        fluid_synth_write_float(synth, 3200, left.data(), 0, 1, right.data(), 0, 1);
        if (rms(left.data(), left.size()) > 0.01) ++loud_blocks;
        for (size_t i = 0; i < left.size(); ++i)
            mix.pcm.push_back(0.5f * (left[i] + right[i]));
        ++blocks;
    }
    const auto [rise, hz] = strongest_high_rise(mix);
    EXPECT_LT(rise, 15.0) << "a steady tone at " << hz << " Hz";
    const double seconds = blocks * 0.1;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    EXPECT_GT(loud_blocks, blocks * 9 / 10) << "long silent stretches";
    EXPECT_TRUE(messages.empty()) << messages.front();
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

TEST(SampleData, EveryGameSampleIsAValidUnclippedSound) {
    for (const char* name : sample_files) {
        SF_INFO info{};
        SNDFILE* f = sf_open((RUN / name).c_str(), SFM_READ, &info);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << name;
        std::vector<float> pcm(size_t(info.frames * info.channels));
        sf_readf_float(f, pcm.data(), info.frames);
        sf_close(f);
        const double seconds = double(info.frames) / info.samplerate;
        EXPECT_GT(seconds, 0.15) << name;
        EXPECT_LT(seconds, 5.0) << name;
        float peak = 0;
        double mean = 0;
        for (float v : pcm)
            peak = std::max(peak, std::fabs(v)), mean += v;
        mean /= double(pcm.size());
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LT(peak, 0.99f) << name;
        EXPECT_LT(std::fabs(mean), 0.02) << name << " has a DC offset";
        // Starts and ends quietly: no click when it starts or stops.
        EXPECT_LT(std::fabs(pcm.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(pcm.back()), 0.01f) << name;
    }
}

// Hurt, miss, hit and clang are told apart by ear in a fight: each sits in its own part of the
// spectrum (centroids at least 1.4 times apart) with a shape of its own (third-octave profiles
// correlating below 0.8), the hurt is a voice (it repeats at a grunt's pitch), the miss and the
// hit are not; the lever's rumble is long and low.
TEST(SampleData, CuesOfAFightSoundApart) {
    const char* files[] = {"snd_ston.wav", "whoosh.wav", "hit.wav", "snd_klirr.wav"};
    double centroid[4];
    cues::Sound sound[4];
    for (int i = 0; i < 4; ++i) {
        sound[i] = cues::read_wav((RUN / files[i]).string());
        ASSERT_FALSE(sound[i].pcm.empty()) << files[i];
        centroid[i] = cues::centroid(sound[i]);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_GT(std::max(centroid[i], centroid[j]) / std::min(centroid[i], centroid[j]), 1.4)
                << files[i] << " " << centroid[i] << " Hz, " << files[j] << " " << centroid[j]
                << " Hz";
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_LT(cues::profile_correlation(cues::band_profile(sound[i]),
                                                cues::band_profile(sound[j])),
                      0.8)
                << files[i] << " and " << files[j] << " have the same spectral shape";
    EXPECT_GT(cues::voicing(sound[0], 0.05, 0.2, 100, 180), 0.45) << "the hurt is no grunt";
    EXPECT_LT(cues::voicing(sound[1], 0.05, 0.2, 100, 180), 0.2);
    EXPECT_LT(cues::voicing(sound[2], 0.05, 0.2, 100, 180), 0.2);

    const cues::Sound lever = cues::read_wav((RUN / "snd_door_reverb.wav").string());
    EXPECT_GT(double(lever.pcm.size()) / lever.rate, 3.5);
    EXPECT_GT(cues::low_share(lever, 0.3, 3.3, 250), 0.5);
}

} // namespace
