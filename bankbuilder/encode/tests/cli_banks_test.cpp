// SPDX-License-Identifier: MIT
// Banks of every codec built by the real wavecrate from its command line, their sample data
// taken out of the bank and decoded by FFmpeg: an outside check of the bank layout, the DSP
// record and the codecs together.
#include <gtest/gtest.h>

#include "wvc/testing/cli_support.h"

namespace {

using wc_test::genh;
using wc_test::le16;
using wc_test::le32;

class CliBanks : public ::testing::Test {
  protected:
    wc_test::TempDir tmp;
    std::vector<int16_t> source;

    void SetUp() override {
        const std::string wav = tmp / "src/sweep.wav";
        wc_test::make_wav(wav, 33075, 1, 16, 22050, "sine 60-9000");
        source = wc_test::s16(wc_test::sox_raw16(wav, tmp / "source.raw"));
    }

    // Builds out/bank.wvc for the platform and format; returns the bank's bytes.
    std::vector<uint8_t> build(const std::string& platform, const std::string& format) {
        std::filesystem::create_directories(tmp / "out");
        EXPECT_EQ(wc_test::run_wavecrate(tmp.path(), "-o out/bank.wvc src -p " + platform + " -f " +
                                                         format + " -h"),
                  0)
            << wc_test::read_text(tmp / "log.txt");
        return wc_test::read_bytes(tmp / "out/bank.wvc");
    }

    // FFmpeg's decoding of a file we wrote, as 16-bit samples.
    std::vector<int16_t> ffmpeg(const std::string& demuxer, const std::vector<uint8_t>& file) {
        return wc_test::ffmpeg_s16(tmp.path(), demuxer, file);
    }

    double snr(const std::vector<int16_t>& decoded, size_t n) {
        return wc_test::snr_db(source, decoded, n);
    }
};

TEST_F(CliBanks, PlayStation2VagBankDecodesWithFfmpeg) {
    const std::vector<uint8_t> b = build("ps2", "vag");
    ASSERT_GE(b.size(), 88u);
    const uint32_t headers = le32(b, 8), size = le32(b, 12), frames = le32(b, 24 + 32);
    EXPECT_EQ(frames, 33068u) << "rounded down to 28";
    EXPECT_EQ(size, frames / 28 * 16);
    ASSERT_EQ(b.size(), 24 + headers + size);
    std::vector<uint8_t> vag = wc_test::vagp(size, 22050);
    vag.insert(vag.end(), b.begin() + 24 + headers, b.end());
    const std::vector<int16_t> decoded = ffmpeg("vag", vag);
    EXPECT_EQ(decoded.size(), frames);
    // FFmpeg's decoder truncates the prediction the console rounds; on this loud sweep that
    // costs next to nothing: 31.4 dB.
    EXPECT_GT(snr(decoded, frames), 30.5);
}

TEST_F(CliBanks, GameCubeDspAdpcmBankDecodesWithFfmpeg) {
    const std::vector<uint8_t> b = build("gc", "gcadpcm");
    ASSERT_GE(b.size(), 134u);
    const uint32_t headers = le32(b, 8), size = le32(b, 12), frames = le32(b, 24 + 32);
    EXPECT_EQ(le16(b, 24), 64 + 46);
    EXPECT_EQ(frames, 33075u);
    EXPECT_EQ(size, (33075 + 13) / 14 * 8);
    EXPECT_EQ(b.size() % 32, 0u);
    // The record's coefficients are stored big-endian, as the generic header wants them.
    std::vector<uint8_t> f = genh(12, 8, frames);
    std::copy(b.begin() + 24 + 64, b.begin() + 24 + 64 + 32, f.begin() + 64);
    f.insert(f.end(), b.begin() + 24 + headers, b.begin() + 24 + headers + size);
    const std::vector<int16_t> decoded = ffmpeg("genh", f);
    ASSERT_GE(decoded.size(), frames);
    // 44.3 dB on this source (ours 44.4). FFmpeg rounds the prediction down where the format
    // adds half a step first; the one-unit differences run through the resonant predictors,
    // and on other sources of the same kind (the sweep with another dither) they cost up to
    // 7 dB, hence the wide margin.
    EXPECT_GT(snr(decoded, frames), 38.0);
    EXPECT_EQ(b[24 + 64 + 35], b[24 + headers + 0]) << "pred_scale: the first frame's header";
}

TEST_F(CliBanks, XboxAdpcmBankDecodesWithFfmpeg) {
    const std::vector<uint8_t> b = build("xbox", "xadpcm");
    const uint32_t headers = le32(b, 8), size = le32(b, 12), frames = le32(b, 24 + 32);
    EXPECT_EQ(frames, (33075 + 63) / 64 * 64);
    EXPECT_EQ(size, frames / 64 * 36);
    ASSERT_EQ(b.size(), 24 + headers + size);
    std::vector<uint8_t> f = genh(1, 36, frames / 64 * 65);
    f.insert(f.end(), b.begin() + 24 + headers, b.end());
    const std::vector<int16_t> wide = ffmpeg("genh", f);
    ASSERT_EQ(wide.size(), frames / 64 * 65);
    // FFmpeg gives 65 samples per 36-byte block; the 65th comes from the padding nibble.
    std::vector<int16_t> decoded;
    for (size_t i = 0; i < wide.size(); ++i)
        if (i % 65 != 64) decoded.push_back(wide[i]);
    EXPECT_GT(snr(decoded, 33075), 24.0) << "24.7 dB on this source";
}

TEST_F(CliBanks, EveryCodecWritesTheSameBankOnEveryRun) {
    for (const auto& [platform, format] :
         {std::pair{"ps2", "vag"}, {"gc", "gcadpcm"}, {"xbox", "xadpcm"}}) {
        const std::vector<uint8_t> first = build(platform, format);
        ASSERT_GT(first.size(), 24u) << platform;
        EXPECT_EQ(build(platform, format), first) << platform << " " << format;
    }
}

// The bytes of every codec's bank, C header and debug text, pinned: a change in how the data is
// read, encoded or written in pieces shows here even where the decoded sound stays close. The
// files are long enough to span many of the builder's pieces; the stereo one has odd lengths.
TEST(CliBankBytes, EveryFormatWritesTheBytesItAlwaysHas) {
    wc_test::TempDir tmp;
    wc_test::make_wav(tmp / "s16/a.wav", 150001, 1, 16, 22050, "sine 60-9000");
    wc_test::make_wav(tmp / "s16/b.wav", 90001, 2, 16, 44100, "pinknoise");
    wc_test::make_wav(tmp / "s8/c.wav", 70001, 2, 8, 22050, "sawtooth 200:300");
    const struct {
        const char *folder, *args;
        uint64_t hash;
    } cases[] = {
        {"s16", "-p cross -f pcm", 0xddf051eaaa060266ull},
        {"s16", "-p cross -f pcm -m i", 0x0d7d4bc9368bc829ull},
        {"s16", "-p cross -f source", 0xf76cd042638f6b47ull},
        {"s16", "-p cross -f adpcm", 0xa0c7578bbf5bc2d4ull},
        {"s16", "-p ps2 -f vag", 0xe7254381129b1a2cull},
        {"s16", "-p ps2 -f vag -m i", 0xf8dca109288c41afull},
        {"s16", "-p gc -f gcadpcm", 0x6dcf71ced08decb3ull},
        {"s16", "-p gc -f gcadpcm -m i", 0x282e3234aa4f662eull},
        {"s16", "-p xbox -f xadpcm", 0x34524268f0e71dfcull},
        {"s16", "-p xbox -f xadpcm -m i", 0xe6e2e93b4f2755efull},
        {"s8", "-p cross -f pcm", 0x8ec72ea6a7867291ull},
        {"s8", "-p ps2 -f vag -m i", 0xcebc4ce39ba2776bull},
        {"s8", "-p xbox -f xadpcm", 0xb1bb04aa63638fecull},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(tmp / "out");
        std::filesystem::create_directories(tmp / "out");
        ASSERT_EQ(wc_test::run_wavecrate(tmp.path(), std::string("-o out/bank.wvc ") + c.folder +
                                                         " " + c.args + " -h"),
                  0)
            << c.args << ": " << wc_test::read_text(tmp / "log.txt");
        // FNV-1a over the outputs in turn (the debug text is there for GameCube only), the C
        // header without the line that names its bank; that line must name this bank.
        uint64_t hash = 14695981039346656037ull;
        for (const char* name : {"bank.wvc", "bank.h", "bank.txt"}) {
            std::vector<uint8_t> bytes = wc_test::read_bytes(tmp / ("out/" + std::string(name)));
            if (std::string(name) == "bank.h") {
                std::string text(bytes.begin(), bytes.end());
                const std::string record = wc_test::bank_record(tmp / "out/bank.wvc");
                const size_t at = text.find("\n" + record);
                EXPECT_NE(at, std::string::npos) << c.args << ": " << text;
                if (at != std::string::npos) text.erase(at + 1, record.size());
                bytes.assign(text.begin(), text.end());
            }
            for (uint8_t byte : bytes)
                hash = (hash ^ byte) * 1099511628211ull;
        }
        EXPECT_EQ(hash, c.hash) << c.folder << " " << c.args << std::hex << " 0x" << hash;
    }
}

} // namespace
