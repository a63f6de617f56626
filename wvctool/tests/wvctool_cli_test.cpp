// SPDX-License-Identifier: MIT
// wvctool against the real wavecrate: banks of every platform, format and build mode built from
// sox-made sources, verified with their C headers, described as JSON (read with jq), extracted,
// and the extracted files (read with sox) compared with the sources: bit-exact for PCM and
// source copies, by signal-to-noise ratio for the codecs, VAG sample for sample with a decoder
// written from the console's arithmetic, and against FFmpeg's decoding of the same data where
// FFmpeg reads the codec. Then damaged banks and headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "codecs/testing/vag_reference.h"
#include "wvc/testing/cli_support.h"
#include "wvc/wvc_format.h"
#include "wvctool/wav_file.h"

namespace {

using wc_test::le32;
using wc_test::read_bytes;
using wc_test::read_text;

std::vector<int16_t> channel_of(const std::vector<int16_t>& frames, int channels, int c) {
    std::vector<int16_t> v;
    for (size_t i = size_t(c); i < frames.size(); i += size_t(channels))
        v.push_back(frames[i]);
    return v;
}

struct Source {
    std::string name;
    int channels;
    std::vector<int16_t> frames; // interleaved, as sox reads the file
};

struct Result {
    int code;
    std::string out, err;
};

class WvctoolCli : public ::testing::Test {
  protected:
    static inline wc_test::TempDir* tmp = nullptr;
    // Folder -> its sources in the order wavecrate takes them (by name).
    static inline std::map<std::string, std::vector<Source>> sources;

    static std::string path(const std::string& name) { return *tmp / name; }

    // A sox-made sound file (repeatable: -R) and its samples.
    static Source make_source(const std::string& folder, const std::string& name, int frames,
                              int channels, int bits, int rate, const std::string& synth) {
        const std::string file = path(folder + "/" + name);
        std::filesystem::create_directories(path(folder));
        const std::string cmd = "sox -R -r " + std::to_string(rate) + " -c " +
                                std::to_string(channels) + " -n -b " + std::to_string(bits) + " '" +
                                file + "' synth " + std::to_string(frames) + "s " + synth +
                                " vol 0.8";
        EXPECT_EQ(wc_test::run(cmd), 0) << cmd;
        return {name, channels, wc_test::s16(wc_test::sox_raw16(file, path("sox.raw")))};
    }

    static void SetUpTestSuite() {
        tmp = new wc_test::TempDir;
        auto& mixed = sources["src"];
        mixed.push_back(make_source("src", "a_sweep.wav", 20000, 1, 16, 22050, "sine 60-9000"));
        // A source with a loop: sox's samples with a "smpl" chunk, loop 1000 to 7000.
        Source loop = make_source("src", "b_loop.wav", 9000, 1, 16, 22050, "sine 440");
        std::vector<uint8_t> wav;
        EXPECT_TRUE(wav_file_bytes(loop.frames, 1, 22050, {1000, 7000}, wav));
        wc_test::write_text(path("src/b_loop.wav"), std::string(wav.begin(), wav.end()));
        mixed.push_back(loop);
        mixed.push_back(
            make_source("src", "c_stereo.wav", 15000, 2, 16, 22050, "sine 300 sine 770"));
        // Small headers take every attribute from the first sample: sources of one layout (one
        // rate, one channel, no loop), the later one shorter.
        std::filesystem::create_directories(path("srcm"));
        std::filesystem::copy(path("src/" + mixed[0].name), path("srcm/" + mixed[0].name));
        sources["srcm"].push_back(mixed[0]);
        sources["srcm"].push_back(
            make_source("srcm", "b_plain.wav", 9000, 1, 16, 22050, "sine 440"));
        sources["src8"].push_back(
            make_source("src8", "d_8bit.wav", 6000, 1, 8, 11025, "sine 200-3000"));
    }

    static void TearDownTestSuite() {
        delete tmp;
        tmp = nullptr;
        sources.clear();
    }

    static Result wvctool(const std::string& args) {
        Result r;
        r.code = wc_test::run("cd '" + tmp->path() + "' && '" DH_BUILD_DIR "/bin/wvctool' " + args +
                              " >wvctool.out 2>wvctool.err");
        r.out = read_text(path("wvctool.out"));
        r.err = read_text(path("wvctool.err"));
        return r;
    }

    static std::string jq(const std::string& filter, const std::string& json_file) {
        EXPECT_EQ(
            wc_test::run("jq -r '" + filter + "' '" + path(json_file) + "' >" + path("jq.out")), 0);
        return read_text(path("jq.out"));
    }

    // Every sample of a VAG bank (described in info.json) decoded by the reference decoder
    // written from the console's arithmetic, its channels taking turns by 16-byte block: the
    // samples of extract's files, exactly.
    static void expect_console_decoding(const std::string& bank, const std::string& out_dir) {
        const std::vector<uint8_t> b = read_bytes(path(bank));
        std::istringstream rows(jq(".samples[] | \"\\(.name) \\(.channels) \\(.length_samples) "
                                   "\\(.data_offset) \\(.length_bytes)\"",
                                   "info.json"));
        std::string name;
        int channels = 0, samples = 0;
        size_t frames = 0, offset = 0, bytes = 0;
        while (rows >> name >> channels >> frames >> offset >> bytes) {
            SCOPED_TRACE(name);
            ++samples;
            ASSERT_LE(offset + bytes, b.size());
            const std::vector<int16_t> got = wc_test::s16(wc_test::sox_raw16(
                path(out_dir + "/" + name.substr(0, name.find('.')) + ".wav"), path("x.raw")));
            ASSERT_EQ(got.size(), frames * size_t(channels));
            for (int c = 0; c < channels; ++c) {
                std::vector<uint8_t> stream;
                for (size_t at = offset + size_t(c) * 16; at + 16 <= offset + bytes;
                     at += 16 * size_t(channels))
                    stream.insert(stream.end(), b.begin() + long(at), b.begin() + long(at + 16));
                std::vector<int16_t> console = reference_vag_decode(stream, VagPrediction::Console);
                ASSERT_GE(console.size(), frames);
                console.resize(frames);
                EXPECT_EQ(console, channel_of(got, channels, c)) << "channel " << c;
            }
        }
        EXPECT_GT(samples, 0);
    }
};

struct Build {
    const char* platform;
    const char* format;
    const char* mode;
    const char* folder;
    bool small_headers;
    double min_snr; // 0: bit-exact
};

// Frames the encoder reports for a source of `frames` frames.
uint32_t coded_frames(const std::string& format, uint32_t frames) {
    if (format == "vag") return frames / 28 * 28;
    if (format == "xadpcm" || format == "adpcm") return (frames + 63) / 64 * 64;
    return frames;
}

void compare(const std::vector<int16_t>& source, const std::vector<int16_t>& extracted,
             uint32_t frames, double min_snr, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GE(extracted.size(), frames);
    const size_t n = std::min<size_t>(frames, source.size());
    if (min_snr == 0) {
        EXPECT_TRUE(std::equal(source.begin(), source.begin() + long(n), extracted.begin()));
    } else {
        EXPECT_GT(wc_test::snr_db(source, extracted, n), min_snr);
    }
    // PCM past the source's end (a longer file of an interleaved bank) is silence. A codec
    // goes on from its history there, so only PCM is checked.
    for (size_t i = source.size(); min_snr == 0 && i < frames; ++i)
        ASSERT_EQ(extracted[i], 0) << "frame " << i;
}

const Build BUILDS[] = {
    {"ps2", "vag", "s", "src", false, 25},     {"ps2", "pcm", "s", "src", false, 0},
    {"gc", "gcadpcm", "s", "src", false, 35},  {"gc", "pcm", "s", "src", false, 0},
    {"xbox", "xadpcm", "s", "src", false, 20}, {"xbox", "pcm", "s", "src", false, 0},
    {"cross", "pcm", "s", "src", false, 0},    {"cross", "adpcm", "s", "src", false, 20},
    {"cross", "source", "s", "src", false, 0}, {"ps2", "vag", "i", "src", false, 25},
    {"ps2", "pcm", "i", "src", false, 0},      {"gc", "gcadpcm", "i", "src", false, 35},
    {"gc", "pcm", "i", "src", false, 0},       {"xbox", "xadpcm", "i", "src", false, 20},
    {"xbox", "pcm", "i", "src", false, 0},     {"cross", "pcm", "i", "src", false, 0},
    {"cross", "adpcm", "m", "src", false, 20}, {"gc", "gcadpcm", "s", "srcm", true, 35},
    {"cross", "pcm", "s", "srcm", true, 0},    {"cross", "pcm", "s", "src8", false, 0},
    {"ps2", "vag", "s", "src8", false, 20},
};

TEST_F(WvctoolCli, EveryBankRoundTripsThroughWavecrateAndWvctool) {
    int run = 0;
    for (const Build& b : BUILDS) {
        const std::string id = std::string(b.platform) + "_" + b.format + "_" + b.mode +
                               (b.small_headers ? "_small" : "") + "_" + b.folder;
        SCOPED_TRACE(id);
        const std::string dir = "b" + std::to_string(run++);
        std::filesystem::create_directories(path(dir));
        // Small headers are a setting of the window: the command line takes them from there.
        if (b.small_headers)
            wc_test::write_text(path("config/Zelvo Sample Bank Builder/wavecrate.conf"),
                                "[Settings]\nbasicheaders=1\n");
        const std::string dest = std::string(b.mode) == "m" ? dir : dir + "/bank.wvc";
        const int built = wc_test::run_wavecrate(
            tmp->path(), "-o " + dest + " " + b.folder + " -p " + b.platform + " -f " + b.format +
                             " -m " + b.mode + " -h");
        std::filesystem::remove_all(path("config"));
        ASSERT_EQ(built, 0) << read_text(path("log.txt"));

        const std::vector<Source>& src = sources[b.folder];
        const bool interleaved = std::string(b.mode) == "i";
        // The banks and the sources in each.
        std::vector<std::pair<std::string, std::vector<Source>>> banks;
        if (std::string(b.mode) == "m")
            for (const Source& s : src)
                banks.push_back({dir + "/" + s.name.substr(0, s.name.find('.')), {s}});
        else
            banks.push_back({dir + "/bank", src});

        for (const auto& [base, in] : banks) {
            SCOPED_TRACE(base);
            Result r = wvctool("verify " + base + ".wvc " + base + ".h");
            EXPECT_EQ(r.code, 0) << r.out << r.err;

            r = wvctool("info " + base + ".wvc --json");
            ASSERT_EQ(r.code, 0) << r.err;
            wc_test::write_text(path("info.json"), r.out);
            std::string expected_rows;
            uint32_t longest = 0;
            int total_channels = 0;
            for (const Source& s : in) {
                const uint32_t frames =
                    coded_frames(b.format, uint32_t(s.frames.size()) / uint32_t(s.channels));
                longest = std::max(longest, frames);
                total_channels += s.channels;
                expected_rows +=
                    s.name + " " + std::to_string(s.channels) + " " + std::to_string(frames) + "\n";
            }
            if (interleaved)
                expected_rows = in.back().name + " " + std::to_string(total_channels) + " " +
                                std::to_string(longest) + "\n";
            if (b.small_headers) {
                // Only the first sample keeps its name; the others take its channels.
                expected_rows.clear();
                for (size_t i = 0; i < in.size(); ++i)
                    expected_rows +=
                        (i ? "" : in[i].name) + " " + std::to_string(in[0].channels) + " " +
                        std::to_string(coded_frames(b.format, uint32_t(in[i].frames.size()) /
                                                                  uint32_t(in[i].channels))) +
                        "\n";
            }
            EXPECT_EQ(
                jq(".samples[] | \"\\(.name) \\(.channels) \\(.length_samples)\"", "info.json"),
                expected_rows);
            EXPECT_EQ(jq(".problems | length", "info.json"), "0\n");

            const std::string out_dir = base + "_x";
            r = wvctool("extract " + base + ".wvc " + out_dir);
            ASSERT_EQ(r.code, 0) << r.err;
            if (std::string(b.format) == "vag") expect_console_decoding(base + ".wvc", out_dir);

            if (std::string(b.format) == "source") {
                for (const Source& s : in)
                    EXPECT_EQ(read_bytes(path(out_dir + "/" + s.name)),
                              read_bytes(path(std::string(b.folder) + "/" + s.name)))
                        << s.name;
                continue;
            }
            if (interleaved) {
                // One file: the channels of the sources, in list order.
                const std::vector<int16_t> got = wc_test::s16(
                    wc_test::sox_raw16(path(out_dir + "/" + in.back().name), path("x.raw")));
                ASSERT_EQ(got.size(), size_t(longest) * size_t(total_channels));
                int at = 0;
                for (const Source& s : in)
                    for (int c = 0; c < s.channels; ++c, ++at)
                        compare(channel_of(s.frames, s.channels, c),
                                channel_of(got, total_channels, at), longest, b.min_snr,
                                s.name + " channel " + std::to_string(c));
                continue;
            }
            for (size_t i = 0; i < in.size(); ++i) {
                const Source& s = in[i];
                const std::string file = b.small_headers && i > 0
                                             ? "sample_" + std::to_string(i) + ".wav"
                                             : s.name.substr(0, s.name.find('.')) + ".wav";
                const std::vector<int16_t> got =
                    wc_test::s16(wc_test::sox_raw16(path(out_dir + "/" + file), path("x.raw")));
                const uint32_t frames =
                    coded_frames(b.format, uint32_t(s.frames.size()) / uint32_t(s.channels));
                // A small header's sample has the first sample's channel count.
                const int channels = b.small_headers ? in[0].channels : s.channels;
                ASSERT_EQ(got.size(), size_t(frames) * size_t(channels)) << file;
                if (channels != s.channels) continue;
                for (int c = 0; c < s.channels; ++c)
                    compare(channel_of(s.frames, s.channels, c), channel_of(got, s.channels, c),
                            frames, b.min_snr, file + " channel " + std::to_string(c));
            }
        }
    }
}

// The loop of a source survives the bank and extraction: a bank built again from the extracted
// file has the same loop points and the same data.
TEST_F(WvctoolCli, LoopPointsSurviveExtractionIntoTheSmplChunk) {
    for (const char* platform_format : {"cross -f pcm", "ps2 -f vag"}) {
        SCOPED_TRACE(platform_format);
        std::filesystem::remove_all(path("loop"));
        std::filesystem::create_directories(path("loop"));
        ASSERT_EQ(wc_test::run_wavecrate(tmp->path(), std::string("-o loop/first.wvc src -p ") +
                                                          platform_format + " -h"),
                  0);
        ASSERT_EQ(wvctool("extract loop/first.wvc loop/x").code, 0);
        std::filesystem::create_directories(path("loop/again"));
        std::filesystem::copy(path("loop/x/b_loop.wav"), path("loop/again/b_loop.wav"));
        ASSERT_EQ(
            wc_test::run_wavecrate(tmp->path(), "-o loop/again.wvc loop/again -p cross -f pcm -h"),
            0);
        for (const char* bank : {"loop/first.wvc", "loop/again.wvc"}) {
            Result r = wvctool(std::string("info ") + bank + " --json");
            wc_test::write_text(path("info.json"), r.out);
            EXPECT_EQ(jq(".samples[] | select(.name == \"b_loop.wav\") | "
                         "\"\\(.loop_start) \\(.loop_end)\"",
                         "info.json"),
                      "1000 7000\n")
                << bank;
        }
        // The PCM bank's data of the sample is the same both times.
        if (std::string(platform_format) == "cross -f pcm") {
            const auto first = read_bytes(path("loop/first.wvc")),
                       again = read_bytes(path("loop/again.wvc"));
            const std::vector<int16_t>& src = sources["src"][1].frames;
            ASSERT_GE(again.size(), src.size() * 2);
            EXPECT_TRUE(std::equal(again.end() - long(src.size() * 2), again.end(),
                                   first.begin() + 24 + 3 * 64 + 40000));
        }
    }
}

// FFmpeg reads the VAG, DSP ADPCM and Xbox ADPCM data of a bank (behind a file header of its
// own). Its decoders round the prediction differently from the consoles' (VAG truncated where
// the console rounds; no rounding of the DSP prediction; the IMA difference by multiplying
// instead of adding shifted steps), so the two decodings agree closely (59, 60 and 71 dB here),
// and extract's, which the encoders aim at, is the nearer to the source.
TEST_F(WvctoolCli, ExtractDecodesLikeFfmpeg) {
    struct Case {
        const char* platform;
        const char* format;
    };
    for (const Case& c : {Case{"ps2", "vag"}, Case{"gc", "gcadpcm"}, Case{"xbox", "xadpcm"}}) {
        SCOPED_TRACE(c.format);
        std::filesystem::remove_all(path("ff"));
        std::filesystem::create_directories(path("ff/src"));
        std::filesystem::copy(path("src/a_sweep.wav"), path("ff/src/a_sweep.wav"));
        ASSERT_EQ(wc_test::run_wavecrate(tmp->path(), std::string("-o ff/bank.wvc ff/src -p ") +
                                                          c.platform + " -f " + c.format + " -h"),
                  0);
        ASSERT_EQ(wvctool("extract ff/bank.wvc ff/x").code, 0);
        const std::vector<int16_t> ours =
            wc_test::s16(wc_test::sox_raw16(path("ff/x/a_sweep.wav"), path("x.raw")));
        const std::vector<uint8_t> b = read_bytes(path("ff/bank.wvc"));
        const uint32_t headers = le32(b, 8), size = le32(b, 12), frames = le32(b, 24 + 32);
        const auto data = b.begin() + 24 + headers;
        std::vector<int16_t> theirs;
        if (std::string(c.format) == "vag") {
            std::vector<uint8_t> f = wc_test::vagp(size, 22050);
            f.insert(f.end(), data, data + size);
            theirs = wc_test::ffmpeg_s16(tmp->path(), "vag", f);
        } else if (std::string(c.format) == "gcadpcm") {
            std::vector<uint8_t> f = wc_test::genh(12, 8, frames);
            std::copy(b.begin() + 24 + 64, b.begin() + 24 + 64 + 32, f.begin() + 64);
            f.insert(f.end(), data, data + size);
            theirs = wc_test::ffmpeg_s16(tmp->path(), "genh", f);
        } else {
            std::vector<uint8_t> f = wc_test::genh(1, 36, frames / 64 * 65);
            f.insert(f.end(), data, data + size);
            // FFmpeg gives 65 samples per block, the last from the block's padding nibble.
            const std::vector<int16_t> wide = wc_test::ffmpeg_s16(tmp->path(), "genh", f);
            for (size_t i = 0; i < wide.size(); ++i)
                if (i % 65 != 64) theirs.push_back(wide[i]);
        }
        ASSERT_EQ(ours.size(), frames);
        ASSERT_GE(theirs.size(), frames);
        theirs.resize(frames);
        EXPECT_GT(wc_test::snr_db(ours, theirs, frames), 45.0);
        const std::vector<int16_t>& source = sources["src"][0].frames;
        const size_t n = std::min<size_t>(frames, source.size());
        EXPECT_GE(wc_test::snr_db(source, ours, n), wc_test::snr_db(source, theirs, n));
    }
}

// verify finds what is wrong with a bank or its header, one line per problem; info and extract
// refuse a damaged bank in one line.
TEST_F(WvctoolCli, DamageIsFoundAndNamed) {
    std::filesystem::remove_all(path("d"));
    std::filesystem::create_directories(path("d"));
    ASSERT_EQ(wc_test::run_wavecrate(tmp->path(), "-o d/bank.wvc src -p cross -f pcm -h"), 0);
    const std::vector<uint8_t> bank = read_bytes(path("d/bank.wvc"));
    const std::string header = read_text(path("d/bank.h"));
    ASSERT_EQ(wvctool("verify d/bank.wvc d/bank.h").code, 0);
    auto bytes = [](std::vector<uint8_t> b) { return std::string(b.begin(), b.end()); };

    struct Case {
        const char* what;
        std::string bank, header;
        std::vector<std::string> lines; // each problem line contains one of these, in order
    };
    std::vector<uint8_t> truncated(bank.begin(), bank.end() - 100);
    std::vector<uint8_t> lying = bank;
    wc_test::put32(lying, 12, le32(bank, 12) + 64, false); // data_size
    std::vector<uint8_t> lying_count = bank;
    lying_count[4] = 2; // num_samples: a sample's header read as data
    std::string ghost = header;
    ghost.insert(ghost.rfind("#endif"), "#define GHOST            3\n");
    // The names of the first two samples swapped; the header without the line that says which
    // bank it belongs to; a whole bank whose loop ends past its sample.
    std::string swapped = header;
    const size_t a = swapped.find("A_SWEEP "), b = swapped.find("B_LOOP  ");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << header;
    swapped.replace(b, 8, "A_SWEEP ").replace(a, 8, "B_LOOP  ");
    std::string unpaired = header;
    const size_t record = unpaired.find("/* wvc bank: ");
    ASSERT_NE(record, std::string::npos) << header;
    unpaired.erase(record, unpaired.find('\n', record) + 1 - record);
    std::vector<uint8_t> long_loop = bank;
    const uint32_t frames = le32(bank, 24 + 64 + 32); // sample 1 (b_loop.wav)
    wc_test::put32(long_loop, 24 + 64 + 44, frames + 1, false);
    const Case cases[] = {
        {"a header of another bank",
         bytes(long_loop),
         header,
         {"loop 1000-" + std::to_string(frames + 1) + " ends past its", "belongs to another bank"}},
        {"names swapped",
         bytes(bank),
         swapped,
         {"B_LOOP 0: the builder names sample 0 (a_sweep.wav) A_SWEEP",
          "A_SWEEP 1: the builder names sample 1 (b_loop.wav) B_LOOP"}},
        {"no word of its bank", bytes(bank), unpaired, {"does not say which bank"}},
        {"truncated",
         bytes(truncated),
         header,
         {"runs past the end of the file", "the file is truncated"}},
        {"data_size lies", bytes(lying), header, {"data_size says", "the file is truncated"}},
        {"num_samples lies",
         bytes(lying_count),
         header,
         {"the sample headers take 128 bytes, sample_headers_size says 192",
          "the samples' data adds up to", "header line"}},
        {"the header names a missing sample",
         bytes(bank),
         ghost,
         {"GHOST 3 names no sample (the bank has 3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wc_test::write_text(path("d/bad.wvc"), c.bank);
        // The header speaks of this bank, except where the case is about that.
        std::string text = c.header;
        const size_t at = text.find("/* wvc bank: ");
        if (at != std::string::npos && std::string(c.what) != "a header of another bank")
            text.replace(at, text.find('\n', at) + 1 - at,
                         bank_record_line(c.bank.size(),
                                          wvc_crc32(reinterpret_cast<const uint8_t*>(c.bank.data()),
                                                    c.bank.size())));
        wc_test::write_text(path("d/bad.h"), text);
        const Result r = wvctool("verify d/bad.wvc d/bad.h");
        EXPECT_EQ(r.code, 1);
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), c.lines.size()) << r.out;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.lines[i]), std::string::npos) << lines[i];
    }

    // info and extract: one line on standard error, exit 1, nothing extracted.
    wc_test::write_text(path("d/bad.wvc"), bytes(truncated));
    for (const char* args : {"info d/bad.wvc", "extract d/bad.wvc d/x"}) {
        const Result r = wvctool(args);
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path("d/x/a_sweep.wav")));
    wc_test::write_text(path("d/bad.wvc"), "RIFF....WAVEfmt and more: not a bank");
    Result r = wvctool("info d/bad.wvc");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "wvctool: d/bad.wvc: not a WVC bank (its file does not start with \"WVC3\")\n");
    r = wvctool("verify d");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "wvctool: d: a folder, not a regular file\n");
}

TEST_F(WvctoolCli, CommandLine) {
    struct Case {
        const char* args;
        int code;
    };
    for (const Case& c :
         {Case{"-?", 0}, Case{"--help", 0}, Case{"", 2}, Case{"play x.wvc", 2}, Case{"info", 2},
          Case{"extract x.wvc", 2}, Case{"verify a b c", 2}, Case{"info x.wvc --yaml", 2}}) {
        const Result r = wvctool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        // Help goes to standard output; a bad command line says why, then the usage.
        EXPECT_NE((c.code == 0 ? r.out : r.err).find("Usage: wvctool info BANK"), std::string::npos)
            << c.args;
    }
}

// Extracting twice gives the same files.
TEST_F(WvctoolCli, ExtractIsRepeatable) {
    std::filesystem::remove_all(path("r"));
    std::filesystem::create_directories(path("r"));
    ASSERT_EQ(wc_test::run_wavecrate(tmp->path(), "-o r/bank.wvc src -p gc -f gcadpcm -h"), 0);
    ASSERT_EQ(wvctool("extract r/bank.wvc r/one").code, 0);
    ASSERT_EQ(wvctool("extract r/bank.wvc r/two").code, 0);
    for (const char* name : {"a_sweep.wav", "b_loop.wav", "c_stereo.wav"})
        EXPECT_EQ(read_bytes(path(std::string("r/one/") + name)),
                  read_bytes(path(std::string("r/two/") + name)))
            << name;
}

// Two sources of one name in different folders: each keeps its own file, the later one with its
// index added.
TEST_F(WvctoolCli, SamplesOfOneNameAreExtractedSideBySide) {
    std::filesystem::remove_all(path("dup"));
    std::filesystem::create_directories(path("dup/out"));
    std::filesystem::create_directories(path("dup/src/x"));
    std::filesystem::create_directories(path("dup/src/y"));
    std::filesystem::copy(path("src/a_sweep.wav"), path("dup/src/x/a.wav"));
    std::filesystem::copy(path("src/b_loop.wav"), path("dup/src/y/a.wav"));
    ASSERT_EQ(wc_test::run_wavecrate(tmp->path(), "-o dup/out/bank.wvc dup/src -h"), 0);
    ASSERT_EQ(wvctool("extract dup/out/bank.wvc dup/x").code, 0);
    EXPECT_EQ(wc_test::s16(wc_test::sox_raw16(path("dup/x/a.wav"), path("x.raw"))),
              sources["src"][0].frames);
    EXPECT_EQ(wc_test::s16(wc_test::sox_raw16(path("dup/x/a_1.wav"), path("x.raw"))),
              sources["src"][1].frames);
    // info names them as the header does.
    const std::string header = read_text(path("dup/out/bank.h"));
    EXPECT_NE(header.find("#define A            0\n#define A_2            1\n"), std::string::npos)
        << header;
    Result r = wvctool("info dup/out/bank.wvc --json");
    ASSERT_EQ(r.code, 0) << r.err;
    wc_test::write_text(path("info.json"), r.out);
    EXPECT_EQ(jq(".samples[].define", "info.json"), "A\nA_2\n");
    r = wvctool("info dup/out/bank.wvc");
    EXPECT_NE(r.out.find("a.wav  A_2 "), std::string::npos) << r.out;
}

// A source copy named like the bank, extracted into the bank's folder, would write over the
// bank: refused before any file is written.
TEST_F(WvctoolCli, ExtractNeverWritesOverTheBank) {
    std::filesystem::remove_all(path("self"));
    std::filesystem::create_directories(path("self/src"));
    std::filesystem::copy(path("src/a_sweep.wav"), path("self/src/a.wav"));
    std::filesystem::copy(path("src/b_loop.wav"), path("self/src/bank.wav.wvc"));
    ASSERT_EQ(
        wc_test::run_wavecrate(tmp->path(), "-o self/bank.wav.wvc self/src -p cross -f source -h"),
        0);
    const auto bank = read_bytes(path("self/bank.wav.wvc"));
    const Result r = wvctool("extract self/bank.wav.wvc self");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is the input \"self/bank.wav.wvc\" of this run"), std::string::npos)
        << r.err;
    EXPECT_EQ(read_bytes(path("self/bank.wav.wvc")), bank);
    EXPECT_FALSE(std::filesystem::exists(path("self/a.wav"))) << "nothing written";
}

} // namespace
