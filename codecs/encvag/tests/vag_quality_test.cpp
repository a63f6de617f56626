// SPDX-License-Identifier: MIT
// Quality of libencvag on the generated corpus as the console decodes it, the codec's decoder
// held to a decoder written from the console's arithmetic, FFmpeg's decoding of the same bytes,
// and the same bytes every time a signal is coded.
#include "codecs/encvag/encvag.h"
#include "codecs/encvag/vag_codec.h"
#include "codecs/testing/codec_corpus.h"
#include "codecs/testing/loaded_library.h"
#include "codecs/testing/vag_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> encode_with_library(const LoadedLibrary& lib, const std::vector<int16_t>& x) {
    const auto init = lib.function<EncVagInitFn>("EncVagInit");
    const auto block = lib.function<EncVagFn>("EncVag");
    const size_t blocks = x.size() / VAG_BLOCK_SAMPLES;
    std::vector<uint8_t> data(blocks * VAG_BLOCK_BYTES);
    init(1);
    for (size_t b = 0; b < blocks; ++b)
        block(x.data() + b * VAG_BLOCK_SAMPLES, data.data() + b * VAG_BLOCK_BYTES,
              b + 1 == blocks ? ENCVAG_ATTR_END : ENCVAG_ATTR_BODY);
    return data;
}

// The corpus, made once for the tests of this file.
class VagQuality : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string dir = make_temp_dir("vag_quality_");
        corpus = make_codec_corpus(dir, corpus_error);
        remove_dir(dir);
    }
    static inline std::vector<CorpusSignal> corpus;
    static inline std::string corpus_error;
    LoadedLibrary lib{"libencvag.so"};
};

// Floors per signal in dB, every channel coded as its own stream and decoded as the console
// decodes it: what this encoder reaches on the repeatable corpus less 0.3 dB. On the reference
// set they lie at or above the target of 1 dB over the reference encoder's figures (speech
// 30.2, chord 26.8, pluck 25.6, pink 21.8) except on the sweep, where the target (25.8) lies
// beyond what the format gives: the ceiling benchmark's searches over every filter and shift,
// and over whole streams with the blocks to come in view, reach 25.7.
const std::map<std::string, double> VAG_FLOORS = {
    {"speech", 33.3},     {"sweep", 25.2},      {"pluck", 35.5},      {"pink", 24.9},
    {"chord", 31.3},      {"tone 440", 56.9},   {"tone 2000", 44.3},  {"tone 40", 61.7},
    {"tone quiet", 59.4}, {"tone soft", 75.5},  {"tone 880", 63.4},   {"tone decay", 56.1},
    {"sines", 58.5},      {"tone steps", 42.0}, {"percussion", 32.2}, {"stereo", 50.7}};

TEST_F(VagQuality, EveryCorpusSignalDecodesAboveItsFloorTheSameWayTwice) {
    ASSERT_TRUE(lib.loaded()) << lib.error();
    ASSERT_EQ(corpus.size(), VAG_FLOORS.size()) << corpus_error;
    for (const auto& s : corpus) {
        NoiseMeter meter;
        for (int c = 0; c < s.channels; ++c) {
            const std::vector<int16_t> x = channel_samples(s, c);
            const std::vector<uint8_t> data = encode_with_library(lib, x);
            EXPECT_EQ(encode_with_library(lib, x), data) << s.kind << ": coded differently";
            const std::vector<int16_t> console = reference_vag_decode(data, VagPrediction::Console);
            std::vector<int16_t> ours(console.size());
            vag_decode_stream(data.data(), data.size(), ours.data());
            EXPECT_EQ(ours, console) << s.kind << ", channel " << c;
            meter.add(x.data(), console.data(), console.size());
        }
        EXPECT_GE(meter.db(), VAG_FLOORS.at(s.kind)) << s.kind << " at " << s.rate << " Hz";
    }
}

// Every corpus signal's stream in a VAG file (48-byte header, big-endian size and rate),
// decoded by FFmpeg. Its decoder truncates the prediction where the console rounds it: its
// samples are exactly those of the reference decoder with a truncating prediction. They stray
// from the console's: each truncation lies up to one below or above the rounded prediction, and
// the filters carry the difference on (their gain at low frequencies reaches 32), so on quiet
// low tones the stray outweighs the coding noise (the codec benchmark prints both figures).
// The bound: no sample strays by more than STRAY_BOUND (at most 79 on this corpus).
constexpr int STRAY_BOUND = 100;

TEST_F(VagQuality, FfmpegDecodesEveryStreamWithATruncatingPrediction) {
    ASSERT_TRUE(lib.loaded()) << lib.error();
    ASSERT_FALSE(corpus.empty()) << corpus_error;
    const std::string dir = make_temp_dir("vag_ffmpeg_");
    const std::string vag = dir + "/out.vag", back = dir + "/back.raw";
    for (const auto& s : corpus) {
        for (int c = 0; c < s.channels; ++c) {
            const std::vector<uint8_t> data = encode_with_library(lib, channel_samples(s, c));
            std::vector<uint8_t> file(48, 0);
            const auto put_be32 = [&](size_t at, uint32_t v) {
                for (int i = 0; i < 4; ++i)
                    file[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
            };
            file[0] = 'V', file[1] = 'A', file[2] = 'G', file[3] = 'p';
            put_be32(4, 0x20);
            put_be32(12, static_cast<uint32_t>(data.size()));
            put_be32(16, static_cast<uint32_t>(s.rate));
            file.insert(file.end(), data.begin(), data.end());
            ASSERT_TRUE(write_file_bytes(vag, file.data(), file.size()));
            ASSERT_TRUE(run_command("ffmpeg -v error -y -f vag -i '" + vag +
                                    "' -f s16le -acodec pcm_s16le '" + back + "'"));
            const std::vector<int16_t> theirs = read_raw_samples(back);
            EXPECT_EQ(theirs, reference_vag_decode(data, VagPrediction::Truncating))
                << s.kind << ", channel " << c;
            const std::vector<int16_t> console = reference_vag_decode(data, VagPrediction::Console);
            ASSERT_EQ(theirs.size(), console.size());
            int stray = 0;
            for (size_t i = 0; i < theirs.size(); ++i)
                stray = std::max(stray, std::abs(theirs[i] - console[i]));
            EXPECT_LE(stray, STRAY_BOUND) << s.kind << ", channel " << c;
        }
    }
    remove_dir(dir);
}

} // namespace
