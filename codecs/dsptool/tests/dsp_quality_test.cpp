// SPDX-License-Identifier: MIT
// Quality of libdsptool on the generated corpus, decoded by our decoder and by FFmpeg's, and the
// same bytes every time a signal is coded.
#include "codecs/dsptool/dsp_codec.h"
#include "codecs/dsptool/dsptool.h"
#include "codecs/testing/codec_corpus.h"
#include "codecs/testing/loaded_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Encoded {
    std::vector<uint8_t> data;
    int16_t coefs[16];
};

Encoded encode_with_library(const LoadedLibrary& lib, std::vector<int16_t> x) {
    const auto bytes = lib.function<DsptoolGetBytesFn>("getBytesForAdpcmBuffer");
    const auto encode = lib.function<DsptoolEncodeFn>("encode");
    Encoded e;
    e.data.resize(bytes(static_cast<uint32_t>(x.size())));
    DspAdpcmInfo info{};
    encode(x.data(), e.data.data(), &info, static_cast<uint32_t>(x.size()));
    for (int i = 0; i < 16; ++i)
        e.coefs[i] = static_cast<int16_t>(info.coef[i]);
    return e;
}

std::vector<int16_t> decode(const Encoded& e, size_t samples) {
    std::vector<int16_t> out(samples);
    DspHistory h;
    dsp_decode_stream(e.coefs, h, e.data.data(), e.data.size(), samples, out.data());
    return out;
}

// The corpus, made once for the tests of this file.
class DspQuality : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string dir = make_temp_dir("dsp_quality_");
        corpus = make_codec_corpus(dir, corpus_error);
        remove_dir(dir);
    }
    static inline std::vector<CorpusSignal> corpus;
    static inline std::string corpus_error;
    LoadedLibrary lib{"libdsptool.so"};
};

// Floors per signal in dB, every channel coded as its own stream: what this encoder reaches
// on the repeatable corpus less 0.3 dB, and on the reference set never below the reference
// encoder's figure (speech 35.9, sweep 41.7, pluck 37.6, pink 27.4, chord 35.3).
const std::map<std::string, double> DSP_FLOORS = {
    {"speech", 36.1},     {"sweep", 42.1},      {"pluck", 37.6},      {"pink", 27.7},
    {"chord", 35.3},      {"tone 440", 89.5},   {"tone 2000", 76.8},  {"tone 40", 105.5},
    {"tone quiet", 99.8}, {"tone soft", 75.2},  {"tone 880", 76.6},   {"tone decay", 69.2},
    {"sines", 86.8},      {"tone steps", 45.3}, {"percussion", 35.9}, {"stereo", 53.6}};

TEST_F(DspQuality, EveryCorpusSignalDecodesAboveItsFloorTheSameWayTwice) {
    ASSERT_TRUE(lib.loaded()) << lib.error();
    ASSERT_EQ(corpus.size(), DSP_FLOORS.size()) << corpus_error;
    for (const auto& s : corpus) {
        NoiseMeter meter;
        for (int c = 0; c < s.channels; ++c) {
            const std::vector<int16_t> x = channel_samples(s, c);
            const Encoded e = encode_with_library(lib, x);
            const Encoded again = encode_with_library(lib, x);
            EXPECT_EQ(again.data, e.data) << s.kind << ": coded differently";
            EXPECT_TRUE(std::equal(e.coefs, e.coefs + 16, again.coefs)) << s.kind;
            const std::vector<int16_t> decoded = decode(e, x.size());
            meter.add(x.data(), decoded.data(), decoded.size());
        }
        EXPECT_GE(meter.db(), DSP_FLOORS.at(s.kind)) << s.kind << " at " << s.rate << " Hz";
    }
}

// Our stream in a generic header that FFmpeg reads (codec 12, the coefficients big-endian at
// offset 64, data at 96), decoded by FFmpeg and compared with our decoder. FFmpeg rounds the
// prediction down where the format's decoder (and ours) adds half a step first; the
// one-unit differences travel through the filter but stay far below the coding noise of this
// sweep. (On signals with strong resonant predictors they do not: on the reference chord
// FFmpeg's decoding gives 34.9 dB where the format's rounding gives 35.5.)
TEST_F(DspQuality, FfmpegDecodesOurStreamAsWeDo) {
    ASSERT_TRUE(lib.loaded()) << lib.error();
    const std::string dir = make_temp_dir("dsp_ffmpeg_");
    const std::string raw = dir + "/in.raw", genh = dir + "/out.genh", back = dir + "/back.raw";
    ASSERT_TRUE(run_command("sox -R -n -r 32000 -c 1 -b 16 -e signed -t raw '" + raw +
                            "' synth 2 sine 200-9000 vol 0.9 2>/dev/null"));
    const std::vector<int16_t> x = read_raw_samples(raw);
    const Encoded e = encode_with_library(lib, x);

    std::vector<uint8_t> file(96, 0);
    const auto put_le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'G', file[1] = 'E', file[2] = 'N', file[3] = 'H';
    put_le32(4, 1); // channels
    put_le32(8, 8); // interleave: one frame
    put_le32(12, 32000);
    put_le32(20, static_cast<uint32_t>(x.size()));
    put_le32(24, 12); // DSP ADPCM
    put_le32(28, 96); // data start
    put_le32(32, 96); // header size
    put_le32(36, 64); // coefficients of channel 0
    for (int i = 0; i < 16; ++i) {
        file[64 + 2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(e.coefs[i]) >> 8);
        file[65 + 2 * i] = static_cast<uint8_t>(e.coefs[i]);
    }
    file.insert(file.end(), e.data.begin(), e.data.end());
    ASSERT_TRUE(write_file_bytes(genh, file.data(), file.size()));
    ASSERT_TRUE(run_command("ffmpeg -v error -y -f genh -i '" + genh +
                            "' -f s16le -acodec pcm_s16le '" + back + "'"));
    std::vector<int16_t> theirs = read_raw_samples(back);
    remove_dir(dir);

    const std::vector<int16_t> ours = decode(e, x.size());
    ASSERT_GE(theirs.size(), ours.size());
    theirs.resize(ours.size());
    const double ours_snr = snr_db(x.data(), ours.data(), ours.size());
    const double theirs_snr = snr_db(x.data(), theirs.data(), theirs.size());
    EXPECT_GE(ours_snr, 40.0);
    EXPECT_GE(theirs_snr, ours_snr - 0.5);
    EXPECT_GE(snr_db(ours.data(), theirs.data(), ours.size()), 55.0)
        << "ours " << ours_snr << " dB, FFmpeg's " << theirs_snr << " dB";
}

} // namespace
