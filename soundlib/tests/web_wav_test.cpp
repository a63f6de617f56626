// SPDX-License-Identifier: MIT
// The browser backend's WAV reader against the native decoder: on the WAV files the library
// reads (8 and 16 bits, mono and stereo, with and without a loop) both give the same frames,
// layout, rate and loop; files of other encodings and damaged ones are refused with the codes
// the native decoder gives them.
#include "soundlib/sample_data.h"
#include "soundlib/tests/sound_files.h"
#include "soundlib/web/wav_read.h"
#include "soundlib/zelvo.h"

#include <gtest/gtest.h>

using namespace zelvo;
using namespace zelvo_test;

namespace {

int read_file(const std::string& path, WavSound& out) {
    const std::vector<uint8_t> bytes = read_bytes(path);
    std::string why;
    return read_wav(bytes.data(), bytes.size(), out, why);
}

} // namespace

TEST(WebWav, ReadsWhatTheNativeDecoderReads) {
    struct Case {
        const char* name;
        int format, channels, rate, frames, loop_start, loop_end;
    };
    const Case cases[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1000, -1, -1},
        {"stereo16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 777, -1, -1},
        {"mono8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 11025, 500, -1, -1},
        {"stereo8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 8000, 321, -1, -1},
        {"loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2000, 100, 1000},
        {"badloop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 500, 100, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            write_sound(c.name, c.format, c.channels, c.rate, c.frames, c.loop_start, c.loop_end);
        SampleData native;
        ASSERT_EQ(decode_sample_file(path.c_str(), 0, 0, native), 0);
        WavSound web;
        ASSERT_EQ(read_file(path, web), 0);
        EXPECT_EQ(web.channels, native.channels);
        EXPECT_EQ(web.bits, native.bits);
        EXPECT_EQ(web.rate, native.rate);
        EXPECT_EQ(web.frames, native.frames);
        EXPECT_EQ(web.loop_start, native.loop_start);
        EXPECT_EQ(web.loop_end, native.loop_end);
        EXPECT_TRUE(std::equal(web.bytes.begin(), web.bytes.end(), native.bytes.begin(),
                               native.bytes.end()));
    }
}

TEST(WebWav, RefusesOtherEncodingsAndDamagedFiles) {
    WavSound out;
    // Encodings the browser backend leaves to the native library.
    EXPECT_EQ(
        read_file(write_sound("float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 22050, 100), out),
        ZVOICE_ERR_FILE_FORMAT);
    EXPECT_EQ(
        read_file(write_sound("s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 22050, 100), out),
        ZVOICE_ERR_FILE_FORMAT);
    EXPECT_EQ(
        read_file(write_sound("x.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, 100), out),
        ZVOICE_ERR_FILE_FORMAT);
    // A WAV file cut inside its header, and one without a data chunk.
    std::vector<uint8_t> wav =
        read_bytes(write_sound("whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 100));
    const std::vector<uint8_t> cut(wav.begin(), wav.begin() + 30);
    std::string why;
    EXPECT_EQ(read_wav(cut.data(), cut.size(), out, why), ZVOICE_ERR_FILE_LOAD);
    EXPECT_FALSE(why.empty());
    wav.resize(36); // RIFF, WAVE and the format chunk only
    EXPECT_EQ(read_wav(wav.data(), wav.size(), out, why), ZVOICE_ERR_FILE_LOAD);
}
