// SPDX-License-Identifier: MIT
// The build pipeline on real sound files (made by sox) through the real sound library: bank
// bytes, header accounting, interleaving, build modes, the mixing checks, cancel and budgets.
#include <gtest/gtest.h>

#include "bankbuilder/pipeline.h"
#include "recording_reporter.h"
#include "soundlib/zelvo.h"
#include "wvc/testing/test_support.h"

namespace {
using wc_test::le16;
using wc_test::le32;
using V = std::vector<std::string>;

class Pipeline : public ::testing::Test {
  protected:
    wc_test::TempDir tmp;
    RecordingReporter reporter;
    EncoderTable encoders;
    BuildSettings settings;
    std::atomic<bool> cancel{false};
    std::string src, out;

    static void SetUpTestSuite() {
        setenv("ZELVO_OUTPUT", "null", 1);
        ASSERT_EQ(ZVOICE_Init(44100, 32, 0), 1);
    }
    static void TearDownTestSuite() { ZVOICE_Close(); }

    void SetUp() override {
        settings.platform = PLATFORM_CROSS;
        settings.format = FORMAT_PCM;
        encoders.pcm = encode_pcm;
        encoders.source = copy_source;
        src = tmp / "src";
        out = tmp / "out";
        std::filesystem::create_directories(src);
        std::filesystem::create_directories(out);
        settings.source_path = src;
        settings.dest_path = out + "/bank";
        setenv("XDG_CACHE_HOME", (tmp / "cache").c_str(), 1);
    }
    void TearDown() override { encoder_libraries = EncoderLibraries{}; }
    int build(const EncoderTable& with) {
        cancel = false;
        return run_build(settings, reporter, with, cancel);
    }
    std::string raw(const std::string& wav) {
        return bytes_text(wc_test::sox_raw16(wav, tmp / "raw"));
    }
    static std::string bytes_text(const std::vector<uint8_t>& b) {
        return std::string(b.begin(), b.end());
    }
    std::vector<uint8_t> bank(const std::string& base = "") {
        return wc_test::read_bytes((base.empty() ? out + "/bank" : base) + ".wvc");
    }
};

TEST_F(Pipeline, PcmBankOfTwoMonoFiles) {
    wc_test::make_wav(src + "/boom-big.wav", 100, 1, 16, 22050, "sine 440");
    wc_test::make_wav(src + "/3d_hit.wav", 100, 1, 16, 22050, "sine 1000");
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    ASSERT_EQ(b.size(), 552u);
    EXPECT_EQ(le32(b, 4), 2u);
    EXPECT_EQ(le32(b, 8), 128u);
    EXPECT_EQ(le32(b, 12), 400u);
    EXPECT_EQ(le32(b, 20), 0u) << "flags";
    // Name order: "3d_hit.wav" comes before "boom-big.wav".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[26])), "3d_hit.wav");
    EXPECT_EQ(le16(b, 24), 64);
    EXPECT_EQ(le32(b, 24 + 32), 100u) << "length_samples";
    EXPECT_EQ(le32(b, 24 + 36), 200u) << "length_bytes";
    EXPECT_EQ(le32(b, 24 + 48), 0x30u) << "16-bit mono";
    EXPECT_EQ(le32(b, 24 + 52), 22050u);
    EXPECT_EQ(le16(b, 24 + 62), 1);
    // The data is the decoded samples, checked against sox's own decoding.
    EXPECT_EQ(bytes_text(std::vector<uint8_t>(b.begin() + 152, b.end())),
              raw(src + "/3d_hit.wav") + raw(src + "/boom-big.wav"));
    EXPECT_EQ(wc_test::read_text(out + "/bank.h"),
              "#ifndef _BANK_H\n#define _BANK_H\n\n#define _3D_HIT            0\n"
              "#define BOOM_BIG            1\n\n" +
                  wc_test::bank_record(out + "/bank.wvc") + "\n#endif\n");
    EXPECT_FALSE(std::filesystem::exists(out + "/bank.000"));
    EXPECT_EQ(reporter.size_texts.back(), "       0 kb");
    EXPECT_TRUE(reporter.memory_bar.empty()) << "no budget on the cross platform";
    EXPECT_EQ(reporter.building, (std::vector<bool>{true, false}));
    EXPECT_EQ(reporter.button, "Build");
    EXPECT_EQ(reporter.ended, 1);
    EXPECT_EQ(reporter.shown_warning_windows, 0);
}

TEST_F(Pipeline, InterleavedBanks) {
    wc_test::make_wav(src + "/a.wav", 100, 1, 16, 22050, "sine 300");
    wc_test::make_wav(src + "/b.wav", 100, 1, 16, 22050, "sine 700");
    settings.build_mode = BUILD_INTERLEAVED;
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    ASSERT_EQ(b.size(), 24u + 64 + 400);
    EXPECT_EQ(le32(b, 4), 1u);
    EXPECT_EQ(le32(b, 8), 64u);
    EXPECT_EQ(le32(b, 12), 400u);
    EXPECT_EQ(le16(b, 24 + 62), 2) << "channels of all files";
    EXPECT_EQ(le32(b, 24 + 48), 0x4000010u) << "mono cleared, interleaved set";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[26])), "b.wav") << "the last file";
    std::string a = raw(src + "/a.wav"), c = raw(src + "/b.wav"), expect;
    for (size_t i = 0; i < 200; i += 2)
        expect += a.substr(i, 2) + c.substr(i, 2);
    EXPECT_EQ(bytes_text(std::vector<uint8_t>(b.begin() + 88, b.end())), expect);
    EXPECT_EQ(wc_test::read_text(out + "/bank.h"),
              "#ifndef _BANK_H\n#define _BANK_H\n\n#define A            0\n"
              "#define B            1\n\n" +
                  wc_test::bank_record(out + "/bank.wvc") + "\n#endif\n");
}

TEST_F(Pipeline, InterleavedMonoThenLongerStereo) {
    wc_test::make_wav(src + "/1.wav", 50, 1, 16, 22050, "sine 300");
    wc_test::make_wav(src + "/2.wav", 80, 2, 16, 22050, "sine 500");
    settings.build_mode = BUILD_INTERLEAVED;
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    // Three channels per frame: the mono file at 0, the stereo file at 1 and 2; the mono file
    // leaves zeros after its 50 frames; the header's lengths come from the longest file.
    ASSERT_EQ(b.size(), 24u + 64 + 80 * 6);
    EXPECT_EQ(le32(b, 12), 480u);
    EXPECT_EQ(le16(b, 24 + 62), 3);
    EXPECT_EQ(le32(b, 24 + 32), 80u);
    EXPECT_EQ(le32(b, 24 + 36), 480u);
    std::string m = raw(src + "/1.wav"), s = raw(src + "/2.wav"), expect;
    for (size_t f = 0; f < 80; ++f)
        expect += (f < 50 ? m.substr(f * 2, 2) : std::string(2, '\0')) + s.substr(f * 4, 4);
    EXPECT_EQ(bytes_text(std::vector<uint8_t>(b.begin() + 88, b.end())), expect);
}

TEST_F(Pipeline, SmallHeadersAfterTheFirstFullOne) {
    wc_test::write_text(src + "/0-broken.wav", "not a wav");
    for (const char* n : {"a.wav", "b.wav", "c.wav"})
        wc_test::make_wav(src + "/" + n, 10);
    settings.basic_headers = true;
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    EXPECT_EQ(le32(b, 4), 3u);
    // The broken first entry is skipped; the first sample written still has a full header.
    EXPECT_EQ(le32(b, 8), 64u + 8 + 8);
    EXPECT_EQ(le32(b, 20), 2u);
    EXPECT_EQ(le16(b, 24), 64);
    EXPECT_EQ(le32(b, 24 + 64), 10u);
    EXPECT_EQ(le32(b, 24 + 64 + 4), 20u);
    EXPECT_EQ(b.size(), 24u + 80 + 60);
    EXPECT_EQ(reporter.warnings, V{src + "/0-broken.wav - ERROR! - not a sound file, or its "
                                         "encoding cannot be decoded"});
    EXPECT_EQ(reporter.shown_warning_windows, 1);
    // Defines give the index in the bank: the skipped entry takes none.
    EXPECT_NE(wc_test::read_text(out + "/bank.h").find("#define C            2\n"),
              std::string::npos);
}

TEST_F(Pipeline, MultipleModeWithAndWithoutTree) {
    wc_test::make_wav(src + "/a.wav", 10);
    wc_test::make_wav(src + "/sub/x.y.wav", 12);
    settings.build_mode = BUILD_MULTIPLE;
    settings.dest_path = out + "/flat";
    ASSERT_EQ(build(encoders), 0);
    EXPECT_EQ(bank(out + "/flat/a").size(), 24u + 64 + 20);
    EXPECT_EQ(bank(out + "/flat/x").size(), 24u + 64 + 24);
    EXPECT_EQ(wc_test::read_text(out + "/flat/x.h"),
              "#ifndef _X_H\n#define _X_H\n\n#define X            0\n\n" +
                  wc_test::bank_record(out + "/flat/x.wvc") + "\n#endif\n");

    settings.rebuild_tree = true;
    settings.dest_path = out + "/tree";
    ASSERT_EQ(build(encoders), 0);
    EXPECT_TRUE(std::filesystem::exists(out + "/tree/a.wvc"));
    EXPECT_TRUE(std::filesystem::exists(out + "/tree/sub/x.wvc"));
    EXPECT_FALSE(std::filesystem::exists(out + "/tree/x.wvc"));
}

TEST_F(Pipeline, MultipleModeRefusesAFileAsDestination) {
    wc_test::make_wav(src + "/a.wav", 10);
    wc_test::write_text(out + "/file", "x");
    settings.build_mode = BUILD_MULTIPLE;
    settings.dest_path = out + "/file";
    EXPECT_EQ(build(encoders), 1);
    EXPECT_EQ(reporter.boxes, V{"Wavecrate - ERROR: \"" + out +
                                "/file\" is an existing file. The specified build mode requires a "
                                "destination directory, not a file."});
}

TEST_F(Pipeline, MixingChecks) {
    wc_test::make_wav(src + "/1-first.wav", 10, 1, 16, 22050);
    wc_test::make_wav(src + "/2-stereo.wav", 10, 2, 16, 22050);
    wc_test::make_wav(src + "/3-eight.wav", 10, 1, 8, 22050);
    wc_test::make_wav(src + "/4-rate.wav", 10, 1, 16, 11025);
    ASSERT_EQ(build(encoders), 0);
    // Single mode: the stereo file is listed but kept, the 8-bit file is left out, another
    // rate is fine.
    EXPECT_EQ(reporter.warnings,
              (V{src + "/2-stereo.wav - ERROR! - cannot mix stereo and mono files in an WVC file",
                 src + "/3-eight.wav - ERROR! - cannot mix 8 and 16bit files in an WVC file"}));
    EXPECT_EQ(le32(bank(), 4), 3u);

    reporter.warnings.clear();
    settings.build_mode = BUILD_INTERLEAVED;
    ASSERT_EQ(build(encoders), 0);
    EXPECT_EQ(reporter.warnings,
              (V{src + "/3-eight.wav - ERROR! - cannot mix 8 and 16bit files in an WVC file",
                 src + "/4-rate.wav - ERROR! - cannot mix sample rates (ie 44khz,22khz,11khz) an "
                       "interleaved WVC file!"}));
    auto b = bank();
    EXPECT_EQ(le16(b, 24 + 62), 3) << "only the channels of files in the bank";
    EXPECT_EQ(le32(b, 12), 10u * 3 * 2);
}

// 8-bit values alternate one byte at a time: each file is coded on a worker as if alone, and
// the bank places its channels value by value.
TEST_F(Pipeline, InterleavedEightBitFilesAlternateByValue) {
    wc_test::make_wav(src + "/1.wav", 30, 1, 8, 22050, "sine 300");
    wc_test::make_wav(src + "/2.wav", 20, 2, 8, 22050, "sine 500");
    settings.build_mode = BUILD_INTERLEAVED;
    settings.jobs = 2;
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    ASSERT_EQ(b.size(), 24u + 64 + 30 * 3);
    EXPECT_EQ(le16(b, 24 + 62), 3);
    std::string raw8[2];
    for (int k = 0; k < 2; ++k) {
        const std::string wav = src + "/" + std::to_string(k + 1) + ".wav", to = tmp / "raw8";
        ASSERT_EQ(wc_test::run("sox -R '" + wav + "' -t raw -e signed-integer -b 8 '" + to + "'"),
                  0);
        raw8[k] = bytes_text(wc_test::read_bytes(to));
    }
    std::string expect;
    for (size_t f = 0; f < 30; ++f)
        expect += raw8[0].substr(f, 1) + (f < 20 ? raw8[1].substr(f * 2, 2) : std::string(2, '\0'));
    EXPECT_EQ(bytes_text(std::vector<uint8_t>(b.begin() + 88, b.end())), expect);
}

TEST_F(Pipeline, EightBitPcmAndSourceCopy) {
    wc_test::make_wav(src + "/e.wav", 30, 1, 8);
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    EXPECT_EQ(le32(b, 12), 30u) << "one byte per value";
    EXPECT_EQ(le32(b, 24 + 48) & 0x18, 0x8u);
    // Signed 8-bit values, as sox decodes the unsigned bytes of the WAV file.
    ASSERT_EQ(wc_test::run("sox -R '" + src + "/e.wav' -t raw -e signed-integer -b 8 '" +
                           tmp / "raw8" + "'"),
              0);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 88, b.end()), wc_test::read_bytes(tmp / "raw8"));

    settings.format = FORMAT_SOURCE;
    ASSERT_EQ(build(encoders), 0);
    b = bank();
    auto file = wc_test::read_bytes(src + "/e.wav");
    EXPECT_EQ(le32(b, 20), 1u) << "source-format flag";
    EXPECT_EQ(le32(b, 24 + 36), file.size());
    EXPECT_EQ(le32(b, 24 + 32), 30u) << "frames from the decoded sample";
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 88, b.end()), file);
}

TEST_F(Pipeline, CancelLeavesAConsistentBank) {
    for (const char* n : {"a.wav", "b.wav", "c.wav", "d.wav"})
        wc_test::make_wav(src + "/" + n, 20);
    reporter.on_select = [this](int k) {
        if (k == 1) cancel = true; // during the second file
    };
    EXPECT_EQ(build(encoders), 1);
    auto b = bank();
    // The PCM writer stops within the second file; the bank counts exactly the first.
    EXPECT_EQ(le32(b, 4), 1u);
    EXPECT_EQ(le32(b, 8), 64u);
    EXPECT_EQ(le32(b, 12), 40u);
    EXPECT_EQ(b.size(), 24u + 64 + 40);
    EXPECT_EQ(reporter.shown_warning_windows, 0);
}

TEST_F(Pipeline, MemoryBudgets) {
    const auto budget = [this](int32_t platform, int32_t format) {
        settings.platform = platform;
        settings.format = format;
        return memory_budget(settings);
    };
    settings.reverb_core0 = settings.reverb_core1 = true;
    EXPECT_EQ(budget(PLATFORM_PS2, FORMAT_VAG), 1832960);
    settings.reverb_core1 = false;
    EXPECT_EQ(budget(PLATFORM_PS2, FORMAT_VAG), 1964032);
    settings.reverb_core0 = false;
    EXPECT_EQ(budget(PLATFORM_PS2, FORMAT_VAG), 2095104);
    EXPECT_EQ(budget(PLATFORM_PS2, FORMAT_PCM), 2097152);
    EXPECT_EQ(budget(PLATFORM_GAMECUBE, FORMAT_PCM), 16760576);
    EXPECT_EQ(budget(PLATFORM_XBOX, FORMAT_XADPCM), 8388608);
    EXPECT_EQ(budget(PLATFORM_CROSS, FORMAT_PCM), -1);
    show_memory_budget(reporter, settings);
    EXPECT_EQ(reporter.budget_texts.back(), "       0 kb");
    budget(PLATFORM_PS2, FORMAT_PCM);
    show_memory_budget(reporter, settings);
    EXPECT_EQ(reporter.budget_texts.back(), "    2048 kb");
    EXPECT_EQ(reporter.memory_range, 2097152);

    // Over the PlayStation 2 PCM budget, the bar turns red.
    encoder_libraries.vag_loaded = true;
    wc_test::make_wav(src + "/a.wav", 300000, 2);
    wc_test::make_wav(src + "/b.wav", 300000, 2);
    reporter.memory_bar.clear();
    ASSERT_EQ(build(encoders), 0);
    EXPECT_EQ(reporter.memory_bar,
              (std::vector<std::pair<int, bool>>{{1200000, false}, {2400000, true}}));
    EXPECT_EQ(reporter.size_texts.back(), "    2343 kb");
}

// Stands in for the GameCube codec: per channel k it gives a parameter record (gain k + 1, and
// in an interleaved bank 10 times the file's channels more) and 8 bytes of data per channel of
// the frame.
bool stand_in_dsp(BankContext& bank, const std::string&, ZVOICE_SAMPLE sample, uint32_t& bytes,
                  uint32_t& frames, std::vector<std::string>&) {
    int channels = (ZVOICE_Sample_GetMode(sample) & 0x40) ? 2 : 1;
    if (!bank.interleaved) {
        bank.interleave_channels = channels;
        bank.interleave_offset = 0;
    }
    for (int k = 0; k < channels; ++k) {
        size_t at = size_t(bank.interleave_offset);
        if (bank.dsp_adpcm_records.size() <= at) bank.dsp_adpcm_records.resize(at + 1);
        bank.dsp_adpcm_records[at].gain = uint16_t((bank.interleaved ? 10 * channels : 0) + k + 1);
        ++bank.interleave_offset;
    }
    const size_t size = size_t(8 * bank.interleave_channels);
    std::fseek(bank.working, 0, SEEK_END);
    std::fwrite(std::string(size, '\xAB').data(), 1, size, bank.working);
    bytes = uint32_t(size);
    frames = ZVOICE_Sample_GetLength(sample);
    return true;
}

TEST_F(Pipeline, GameCubeRecordsPaddingAndDebugText) {
    encoder_libraries.dsp_loaded = true;
    settings.platform = PLATFORM_GAMECUBE;
    settings.format = FORMAT_GCADPCM;
    encoders.dsp_adpcm = stand_in_dsp;
    wc_test::make_wav(src + "/a.wav", 10, 1);
    wc_test::make_wav(src + "/b.wav", 10, 2);
    ASSERT_EQ(build(encoders), 0);
    auto b = bank();
    // a: 64 + 46; b: 64 + 2 * 46; data 8 + 16; then zeros to a multiple of 32.
    EXPECT_EQ(le32(b, 8), 110u + 156);
    EXPECT_EQ(le32(b, 12), 24u);
    EXPECT_EQ(b.size(), 320u) << "24 + 266 + 24 = 314, padded";
    EXPECT_EQ(le16(b, 24), 110);
    EXPECT_EQ(b[24 + 64 + 33], 1) << "a's record, big-endian gain";
    EXPECT_EQ(le16(b, 134), 156);
    EXPECT_EQ(b[134 + 64 + 33], 1);
    EXPECT_EQ(b[134 + 64 + 46 + 33], 2);
    EXPECT_EQ(b[290], 0xAB);
    EXPECT_EQ(b[313], 0xAB);
    EXPECT_EQ(b[314], 0);
    EXPECT_EQ(le32(b, 24 + 48), 0x2001020u) << "mono DSP ADPCM mode word";
    std::string txt = wc_test::read_text(out + "/bank.txt");
    EXPECT_EQ(txt.substr(0, txt.find("\nFile: ") + 1), "WVC File: " + out + "/bank\n\n");
    EXPECT_EQ(txt.substr(txt.find("\nFile: ") + 1, 18 + src.size()),
              "File: " + src + "/a.wav\ncoef:");
    size_t blocks = 0;
    for (size_t at = 0; (at = txt.find("\nFile: ", at)) != std::string::npos; ++at)
        ++blocks;
    EXPECT_EQ(blocks, 3u) << "one block per channel";

    // Interleaved: one header and the records of all three channels, rewritten after each file.
    settings.build_mode = BUILD_INTERLEAVED;
    ASSERT_EQ(build(encoders), 0);
    b = bank();
    EXPECT_EQ(le32(b, 8), 64u + 3 * 46);
    EXPECT_EQ(le16(b, 24), 64 + 3 * 46);
    // a's one channel, then b's two, each record at its channel's position.
    const int gains[3] = {11, 21, 22};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(b[88 + 46 * c + 33], gains[c]) << c;
    EXPECT_EQ(le32(b, 12), 24u) << "8 bytes for each of the three channels";
    EXPECT_EQ(b.size(), 256u) << "24 + 202 + 24 = 250, padded";
}

TEST_F(Pipeline, BuildLevelErrors) {
    EXPECT_EQ(build(encoders), 1);
    EXPECT_EQ(reporter.boxes, V{"Wavecrate - ERROR: No files to process!"});

    wc_test::make_wav(src + "/a.wav", 10);
    settings.dest_path = tmp / "no/such/dir/bank";
    reporter.boxes.clear();
    EXPECT_EQ(build(encoders), 1);
    EXPECT_EQ(reporter.boxes, V{"Wavecrate - ERROR: Cannot create destination file \"" +
                                tmp.path() + "/no/such/dir/bank.wvc\": the folder \"" + tmp.path() +
                                "/no/such/dir/\" does not exist"});
    EXPECT_EQ(reporter.building.back(), false);

    // A format without an encoder here is listed per file; a bank that would hold no sample is
    // not written.
    settings.dest_path = out + "/bank";
    settings.format = FORMAT_IMA_ADPCM;
    reporter.boxes.clear();
    EXPECT_EQ(build(EncoderTable{}), 1);
    EXPECT_EQ(reporter.warnings,
              V{src + "/a.wav - ERROR! - Format not supported on this platform yet!"});
    EXPECT_EQ(reporter.boxes, V{"Wavecrate - ERROR: No file could be added to \"" + out +
                                "/bank.wvc\"; it was not written."});
    EXPECT_FALSE(std::filesystem::exists(out + "/bank.wvc"));

    // Multiple mode: no bank at all is a failed build.
    settings.build_mode = BUILD_MULTIPLE;
    settings.dest_path = out;
    reporter.boxes.clear();
    EXPECT_EQ(build(EncoderTable{}), 1);
    EXPECT_EQ(reporter.boxes,
              V{"Wavecrate - ERROR: No file could be added to a bank; nothing was written."});
}

// An encoder that runs out of memory on the file named "b.wav", and codes the others as the
// stand-in GameCube codec does.
bool throws_on_b(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                 uint32_t& frames, std::vector<std::string>& warnings) {
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "b.wav") == 0) throw std::bad_alloc();
    return stand_in_dsp(bank, path, sample, bytes, frames, warnings);
}

// A job that throws on a worker (or on the caller, with one) ends the build with a message,
// not the program: the previous bank stays, and neither a temporary nor the set's lock is left.
TEST_F(Pipeline, AJobThatThrowsFailsTheBuildWithAMessage) {
    encoder_libraries.dsp_loaded = true;
    settings.platform = PLATFORM_GAMECUBE;
    settings.format = FORMAT_GCADPCM;
    encoders.dsp_adpcm = stand_in_dsp;
    int frames = 10; // each file of other bytes: none is found in the cache as another's twin
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        wc_test::make_wav(src + "/" + name, frames++, 1);
    ASSERT_EQ(build(encoders), 0);
    const auto previous = wc_test::listing(out);
    const auto previous_bank = bank();
    for (int jobs : {1, 2, 4}) {
        SCOPED_TRACE(jobs);
        settings.jobs = jobs;
        reporter.boxes.clear();
        EncoderTable failing = encoders;
        failing.dsp_adpcm = throws_on_b;
        std::filesystem::remove_all(tmp / "cache"); // every file coded, none found
        EXPECT_EQ(build(failing), 1);
        EXPECT_EQ(reporter.boxes, V{"Wavecrate - ERROR: The build stopped: it ran out of memory."});
        EXPECT_EQ(wc_test::listing(out), previous);
        EXPECT_EQ(bank(), previous_bank);
        EXPECT_EQ(build(encoders), 0) << "the set was let go";
    }
}

TEST_F(Pipeline, ListFileBuild) {
    wc_test::make_wav(tmp / "lib/Kick.wav", 10);
    wc_test::make_wav(tmp / "lib/Snare.wav", 14);
    wc_test::write_text(tmp / "set.lst", tmp / "lib" + "\r\nSnare.wav\r\nKick.wav\r\n");
    settings.use_file_list = true;
    settings.source_path = tmp / "set.lst";
    ASSERT_EQ(build(encoders), 0);
    EXPECT_EQ(reporter.files, (V{tmp / "lib/Snare.wav", tmp / "lib/Kick.wav"}));
    auto b = bank();
    EXPECT_EQ(le32(b, 4), 2u);
    EXPECT_EQ(le32(b, 24 + 32), 14u) << "list order";
}

} // namespace
