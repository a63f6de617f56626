// SPDX-License-Identifier: MIT
// The songs the web build plays, rendered at build time by the sound library: each game song is
// one pass long (the modules as long as libopenmpt says they last) and carries sound; the
// renderer ends a MIDI song at its last event, checked on a song of a known length.
#include "game/sound/generate/midi_writer.h"
#include "soundlib/sample_data.h"
#include "soundlib/tests/sound_files.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string RUN = std::string(DH_BUILD_DIR) + "/run/";

struct Rendered {
    double seconds = 0;
    double rms = 0, peak = 0;
    int rate = 0, channels = 0;
};

Rendered measure(const std::string& ogg) {
    zelvo::SampleData data;
    std::string why;
    Rendered r;
    if (zelvo::decode_sample_file(ogg.c_str(), 0, 0, data, &why) != 0) {
        ADD_FAILURE() << ogg << ": " << why;
        return r;
    }
    r.rate = data.rate;
    r.channels = data.channels;
    r.seconds = double(data.frames) / data.rate;
    double sum = 0;
    for (uint32_t f = 0; f < data.frames; ++f)
        for (int c = 0; c < data.channels; ++c) {
            const double v = data.value(f, c);
            sum += v * v;
            r.peak = std::max(r.peak, std::fabs(v));
        }
    r.rms = std::sqrt(sum / double(data.frames) / data.channels);
    return r;
}

double module_seconds(const std::string& path) {
    const std::vector<uint8_t> bytes = zelvo_test::read_bytes(path);
    openmpt_module* m = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!m) return -1;
    const double seconds = openmpt_module_get_duration_seconds(m);
    openmpt_module_destroy(m);
    return seconds;
}

int render(const std::string& song, const std::string& ogg) {
    const std::string command =
        std::string(RENDER_PATH) + " '" + song + "' '" + ogg + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

} // namespace

TEST(WebSongs, GameSongsAreOnePassLongAndNotSilent) {
    for (const char* name : {"barbaria.mod", "dreamles.it", "Bard_Dance.mid"}) {
        SCOPED_TRACE(name);
        const Rendered r = measure(std::string(WEB_SONG_DIR) + "/" + name + ".ogg");
        EXPECT_EQ(r.rate, 32000);
        EXPECT_EQ(r.channels, 2);
        EXPECT_GT(r.rms, 0.02);
        EXPECT_LE(r.peak, 1.0);
        if (std::string(name).ends_with(".mid")) {
            // The generated songs last one to two minutes (the data test's bounds).
            EXPECT_GE(r.seconds, 60.0);
            EXPECT_LE(r.seconds, 120.0);
        } else {
            EXPECT_NEAR(r.seconds, module_seconds(RUN + name), 0.01);
        }
    }
}

// A MIDI pass lasts as long as the native library plays it before it starts the song again:
// up to its last event, then the synthesiser's end of the pass (the release of the last notes
// and a pause of its own, about three seconds). So a song two seconds longer renders two
// seconds longer, and each lies between its length and that pause after it.
TEST(WebSongs, MidiPassFollowsTheSongsLength) {
    double rendered[2] = {};
    for (int beats : {4, 8}) {
        // Quarter notes at 120 beats a minute, then the end of the track: beats / 2 seconds.
        song_writer::MidiTrack track;
        track.tempo(0, 120.0);
        track.program(0, 0, 0);
        for (int beat = 0; beat < beats; ++beat)
            track.note(uint32_t(beat) * 480, 400, 0, 60 + beat % 12, 100);
        track.end_at(uint32_t(beats) * 480);
        const std::string name = "beats" + std::to_string(beats);
        const std::string mid =
            zelvo_test::write_bytes(name + ".mid", song_writer::write_midi(480, {track}));
        const std::string ogg = (zelvo_test::temp_dir() / (name + ".ogg")).string();
        ASSERT_EQ(render(mid, ogg), 0);
        const Rendered r = measure(ogg);
        const double length = beats / 2.0;
        EXPECT_GE(r.seconds, length) << name;
        EXPECT_LE(r.seconds, length + 3.5) << name;
        EXPECT_GT(r.rms, 0.01) << name;
        rendered[beats / 8] = r.seconds;
    }
    EXPECT_NEAR(rendered[1] - rendered[0], 2.0, 0.01);
}

TEST(WebSongs, RendererRefusesWhatIsNoSong) {
    const std::string junk = zelvo_test::write_bytes("junk.mod", std::vector<uint8_t>(64, 7));
    const std::string ogg = (zelvo_test::temp_dir() / "junk.ogg").string();
    EXPECT_NE(render(junk, ogg), 0);
    EXPECT_NE(render((zelvo_test::temp_dir() / "missing.mid").string(), ogg), 0);
    EXPECT_FALSE(std::filesystem::exists(ogg));
}
