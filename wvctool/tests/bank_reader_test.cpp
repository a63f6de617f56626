// SPDX-License-Identifier: MIT
// The bank reader and decoder on banks made with the shared bank writer and codecs:
// every codec and layout reads back whole and decodes to its input, and each way a bank can
// contradict itself or its file is reported.
#include <gtest/gtest.h>

#include "wvctool/header_defines.h"
#include "wvctool/sample_decode.h"
#include "wvctool/tests/bank_maker.h"

namespace {

using wvc_test::MadeSample;

// Signal-to-noise in dB over the shorter of the two; identical inputs give 1e9 instead of dividing
// by zero.
double snr_db(const std::vector<int16_t>& ref, const std::vector<int16_t>& got) {
    double s = 0, e = 0;
    for (size_t i = 0; i < ref.size() && i < got.size(); ++i) {
        s += double(ref[i]) * ref[i];
        e += (double(ref[i]) - got[i]) * (double(ref[i]) - got[i]);
    }
    return e == 0 ? 1e9 : 10 * std::log10(s / e);
}

struct CodecCase {
    Codec codec;
    int channels;
    double min_snr; // 0: bit-exact
};

// Parameterized over CodecCase; each case builds and reads two-sample banks in both header
// layouts.
class WholeBanks : public ::testing::TestWithParam<CodecCase> {};

TEST_P(WholeBanks, ReadBackWholeAndDecodeToTheirInput) {
    const CodecCase& c = GetParam();
    // A small header's sample plays with the first one's loop: it lies inside both.
    MadeSample s = wvc_test::made("first.wav", c.codec, c.channels, 3000, 1000);
    // Loop 1000-1400 lies inside both the 3000-frame first sample and the 1500-frame second.
    s.loop_end = 1400;
    MadeSample t = s;
    t.name = "second.wav";
    // The second sample copies the first's loop but has its own shorter signal.
    t.frames = wvc_test::signal(1500, c.channels);
    // Every case runs once with full headers and once with a small header for the second sample.
    for (bool small : {false, true}) {
        SCOPED_TRACE(small ? "small headers" : "full headers");
        const std::vector<uint8_t> file = wvc_test::make_bank({s, t}, small);
        const Bank bank = read_bank(file);
        ASSERT_TRUE(bank.readable);
        EXPECT_TRUE(bank.problems.empty()) << bank.problems.front();
        ASSERT_EQ(bank.samples.size(), 2u);
        // Only the second sample can be small; the first always has a full header.
        EXPECT_EQ(bank.samples[1].small, small);
        for (size_t i = 0; i < 2; ++i) {
            const BankSample& got = bank.samples[i];
            const MadeSample& made = i ? t : s;
            EXPECT_EQ(got.codec, c.codec);
            EXPECT_EQ(got.channels, c.channels);
            // A small header carries no name, so its sample reads back unnamed.
            EXPECT_EQ(sample_name(got), small && i ? "" : made.name);
            std::vector<int16_t> decoded = decode_sample(got, file);
            // Decoding gives exactly the header's length times channels, including IMA's padded
            // length and VAG's dropped tail.
            ASSERT_EQ(decoded.size(), size_t(got.header.length_samples) * size_t(c.channels));
            std::vector<int16_t> ref = made.frames;
            // PCM8 loses the low byte the same way the encoder does, so the reference is quantized
            // before comparing.
            if (c.codec == Codec::PCM8)
                for (int16_t& v : ref)
                    v = int16_t(v / 256 * 256);
            // Lossy cases compare by SNR, since their decoded values differ from the input.
            if (c.min_snr == 0)
                EXPECT_EQ(decoded, ref);
            else
                EXPECT_GT(snr_db(ref, decoded), c.min_snr);
        }
    }
    // One that ends past the later sample is no loop it can play; a loop over the whole first
    // sample (a source without one) is one over the whole of each.
    s.loop_start = 0;
    // Loop 0-3000 covers the whole first sample, which the reader accepts for the 1500-frame
    // second one too.
    s.loop_end = 3000;
    EXPECT_TRUE(read_bank(wvc_test::make_bank({s, t}, true)).problems.empty());
    // Loop 1000-3000 neither spans the whole first sample nor fits the second, so exactly one
    // problem names sample 1.
    s.loop_start = 1000;
    const Bank bank = read_bank(wvc_test::make_bank({s, t}, true));
    ASSERT_EQ(bank.problems.size(), 1u);
    // The problem names the loop and marks it as the first sample's, reused by the small-header
    // sample.
    EXPECT_NE(bank.problems[0].find("sample 1: loop 1000-"), std::string::npos) << bank.problems[0];
    EXPECT_NE(bank.problems[0].find("(the first sample's) ends past its"), std::string::npos);
}

// SNR bounds: 20 dB for VAG, 25 dB for GCADPCM and 15 dB for the IMA codecs; the PCM cases must
// match exactly.
INSTANTIATE_TEST_SUITE_P(
    Codecs, WholeBanks,
    ::testing::Values(CodecCase{Codec::PCM16, 1, 0}, CodecCase{Codec::PCM16, 2, 0},
                      CodecCase{Codec::PCM8, 2, 0}, CodecCase{Codec::VAG, 1, 20},
                      CodecCase{Codec::VAG, 2, 20}, CodecCase{Codec::GCADPCM, 1, 25},
                      CodecCase{Codec::GCADPCM, 2, 25}, CodecCase{Codec::IMA_ADPCM, 1, 15},
                      CodecCase{Codec::XBOX_ADPCM, 2, 15}));

// A lone source copy is the bank's last bytes, so everything from data_offset to the end is its
// data.
TEST(SourceCopies, KeepTheirBytesAndDecodeToNothing) {
    MadeSample s = wvc_test::made("hit.ogg", Codec::SOURCE, 1, 100);
    s.source_bytes = "OggS and the rest";
    const std::vector<uint8_t> file = wvc_test::make_bank({s});
    const Bank bank = read_bank(file);
    ASSERT_TRUE(bank.problems.empty()) << bank.problems.front();
    const BankSample& got = bank.samples.at(0);
    EXPECT_EQ(got.codec, Codec::SOURCE);
    EXPECT_EQ(std::string(file.begin() + long(got.data_offset), file.end()), s.source_bytes);
    EXPECT_TRUE(decode_sample(got, file).empty());
}

// Writes v little-endian at offset at; at() throws rather than writing past the vector.
void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}
// Reads 4 bytes little-endian; the last is widened first so its shift by 24 stays unsigned.
uint32_t get32(const std::vector<uint8_t>& f, size_t at) {
    return uint32_t(f.at(at) | f.at(at + 1) << 8 | f.at(at + 2) << 16 |
                    uint32_t(f.at(at + 3)) << 24);
}

// One way to damage a bank: the codec to build it with, the change, a substring that one problem
// must contain, and whether the reader still calls the bank readable.
struct Damage {
    const char* what;
    Codec codec;
    void (*apply)(std::vector<uint8_t>&);
    const char* expected; // in one of the problems
    bool readable;
};

// Offsets in a bank of two mono samples: the file header, sample 0's header at 24.
constexpr size_t NUM = 4, HEADERS = 8, DATA = 12, S0 = 24, S0_BYTES = S0 + 36, S0_MODE = S0 + 48,
                 S0_CHANNELS = S0 + 62, S0_LOOP_END = S0 + 44, S0_RATE = S0 + 52;

// Every entry with readable false changes the file header or cuts the file inside the headers; all
// the others leave the bank readable and only add a problem.
const Damage DAMAGES[] = {
    {"cut by one byte", Codec::PCM16, [](auto& f) { f.pop_back(); }, "the file is truncated", true},
    {"cut inside the headers", Codec::PCM16, [](auto& f) { f.resize(100); },
     "reaches past the end of the file", false},
    {"shorter than a file header", Codec::PCM16, [](auto& f) { f.resize(10); },
     "shorter than the 24-byte file header", false},
    {"another id", Codec::PCM16, [](auto& f) { f[3] = '2'; }, "not a WVC bank", false},
    {"another version", Codec::PCM16, [](auto& f) { put32(f, 16, 0x20000); }, "version", false},
    {"data_size too large", Codec::PCM16, [](auto& f) { put32(f, DATA, get32(f, DATA) + 2); },
     "data_size says", true},
    {"data_size negative", Codec::PCM16, [](auto& f) { put32(f, DATA, 0x80000000u); },
     "negative count", false},
    {"one sample more", Codec::PCM16, [](auto& f) { put32(f, NUM, 3); },
     "header runs past sample_headers_size", false},
    {"a billion samples", Codec::PCM16, [](auto& f) { put32(f, NUM, 1000000000); },
     "cannot fit in sample_headers_size", false},
    {"headers size too small", Codec::PCM16,
     [](auto& f) { put32(f, HEADERS, get32(f, HEADERS) - 8); },
     "header runs past sample_headers_size", false},
    {"headers size too large", Codec::PCM16,
     [](auto& f) { put32(f, HEADERS, get32(f, HEADERS) + 4); }, "the sample headers take", true},
    {"a sample's bytes too many", Codec::PCM16,
     [](auto& f) { put32(f, S0_BYTES, get32(f, S0_BYTES) + 2); }, "take 6000", true},
    {"a sample's data past the end", Codec::PCM16, [](auto& f) { put32(f, S0_BYTES, 100000); },
     "runs past the end of the file", true},
    {"bytes after the data", Codec::PCM16, [](auto& f) { f.push_back(0); }, "not padding", true},
    {"two codecs in one mode", Codec::VAG,
     [](auto& f) { put32(f, S0_MODE, get32(f, S0_MODE) | WVC_MODE_GCADPCM); }, "names no one codec",
     true},
    {"a PCM mode of no width", Codec::PCM16,
     [](auto& f) { put32(f, S0_MODE, get32(f, S0_MODE) & ~WVC_MODE_16BITS); },
     "names no one codec or sample width", true},
    {"channels against the mode", Codec::PCM16, [](auto& f) { f[S0_CHANNELS] = 2; },
     "2 channels, but mode", true},
    {"VAG length not whole blocks", Codec::VAG,
     [](auto& f) { put32(f, S0 + 32, get32(f, S0 + 32) - 1); }, "not whole blocks of 28", true},
    {"GameCube bank without padding", Codec::GCADPCM,
     [](auto& f) { f.resize(24 + get32(f, HEADERS) + get32(f, DATA)); },
     "not padded to a multiple of 32 bytes", true},
    {"DSP record's pred_scale wrong", Codec::GCADPCM, [](auto& f) { f[S0 + 64 + 35] ^= 0x01; },
     "pred_scale", true},
    {"DSP record's loop context wrong", Codec::GCADPCM, [](auto& f) { f[S0 + 64 + 41] ^= 0x10; },
     "loop_pred_scale", true},
    {"DSP record's predictor out of range", Codec::GCADPCM, [](auto& f) { f[S0 + 64 + 35] = 0x90; },
     "DSP ADPCM record with pred_scale 0x00000090", true},
    // Fields a player takes as they are.
    {"DSP record's loop history wrong", Codec::GCADPCM, [](auto& f) { f[S0 + 64 + 43] ^= 0x01; },
     "loop_yn1", true},
    {"DSP record's starting history not silent", Codec::GCADPCM,
     [](auto& f) { f[S0 + 64 + 37] = 0x01; }, "yn1 1, yn2 0 are not zero", true},
    {"loop end past the length", Codec::PCM16, [](auto& f) { put32(f, S0_LOOP_END, 3001); },
     "loop 1500-3001 ends past its 3000 frames", true},
    {"VAG loop end in the dropped tail", Codec::VAG, [](auto& f) { put32(f, S0_LOOP_END, 3000); },
     "loop 1500-3000 ends past its 2996 frames", true},
    {"rate past any player's", Codec::PCM16, [](auto& f) { put32(f, S0_RATE, 800000); },
     "rate 800000 Hz", true},
    {"volume past 255", Codec::PCM16, [](auto& f) { f[S0_RATE + 5] = 1; },
     "volume 511, pan 128, priority 128 (each 0 to 255)", true},
    {"pan negative", Codec::PCM16, [](auto& f) { f[S0_RATE + 7] = 0x80; }, "pan -32640", true},
};

TEST(DamagedBanks, EachContradictionIsReported) {
    for (const Damage& d : DAMAGES) {
        SCOPED_TRACE(d.what);
        // Sample 0 has 3000 frames looping from 1500, so as PCM16 its data is the 6000 bytes one
        // damage expects; sample 1 has 1000 frames.
        const MadeSample s = wvc_test::made("a.wav", d.codec, 1, 3000, 1500);
        const MadeSample t = wvc_test::made("b.wav", d.codec, 1, 1000);
        std::vector<uint8_t> file = wvc_test::make_bank({s, t});
        // Each bank is checked clean before the damage, so a reported problem comes from the
        // damage alone.
        ASSERT_TRUE(read_bank(file).problems.empty());
        d.apply(file);
        const Bank bank = read_bank(file);
        EXPECT_EQ(bank.readable, d.readable);
        std::string all;
        for (const std::string& p : bank.problems)
            all += p + "\n";
        // Problems are joined so the expected text may appear in any of them.
        EXPECT_NE(all.find(d.expected), std::string::npos) << all;
        // Whatever the headers say, decoding stays inside the file.
        for (const BankSample& sample : bank.samples)
            decode_sample(sample, file);
    }
}

TEST(DamagedBanks, PaddingIsAcceptedOnlyAsZerosUpToAMultipleOf32) {
    const MadeSample s = wvc_test::made("a.wav", Codec::PCM16, 1, 1001);
    std::vector<uint8_t> file = wvc_test::make_bank({s}); // 24 + 64 + 2002 = 2090 bytes
    // 2112 is 66 × 32, so this adds 22 zero bytes, the padding the reader reports.
    file.resize(2112, 0);
    Bank bank = read_bank(file);
    EXPECT_TRUE(bank.problems.empty());
    EXPECT_EQ(bank.padding, 22u);
    file.back() = 1;
    EXPECT_FALSE(read_bank(file).problems.empty()) << "padding that is not zeros";
    // 2144 bytes leave 54 past the data, more than padding up to the next multiple of 32 can need.
    file.resize(2144, 0);
    EXPECT_FALSE(read_bank(file).problems.empty()) << "32 bytes or more";
}

// Rejected: the guard with no value, the function-like MACRO, the string TEXT, SUM with an
// expression and #defineX with no space; line numbers count blank lines, so _3D_HIT is at 12.
TEST(HeaderDefines, OnlyIntegerDefinesAreRead) {
    const std::string text = "#ifndef _SOUNDS_H\n"
                             "#define _SOUNDS_H\n\n"
                             "#define BOOM_BIG            0\n"
                             "  #  define\tHIT 0x1 // the hit\n"
                             "#define LOUD (2u)\r\n"
                             "#define NEGATIVE -1\n"
                             "#define MACRO(x) 3\n"
                             "#define TEXT \"4\"\n"
                             "#define SUM 1 + 2\n"
                             "#defineX 5\n"
                             "#define _3D_HIT 3 /* interleaved */\n"
                             "\n\n#endif\n";
    std::vector<std::string> got;
    for (const HeaderDefine& d : parse_header_defines(text))
        got.push_back(d.name + "=" + std::to_string(d.value) + "@" + std::to_string(d.line));
    EXPECT_EQ(got, (std::vector<std::string>{"BOOM_BIG=0@4", "HIT=1@5", "LOUD=2@6", "NEGATIVE=-1@7",
                                             "_3D_HIT=3@12"}));
}

TEST(HeaderDefines, ValuesMustNameSamplesAndEverySampleAName) {
    const MadeSample a = wvc_test::made("a.wav", Codec::PCM16, 1, 100);
    const MadeSample b = wvc_test::made("b.wav", Codec::PCM16, 1, 100);
    // The repeated a.wav is what makes the builder give A and then A_2.
    const std::vector<uint8_t> file = wvc_test::make_bank({a, a, b});
    const Bank bank = read_bank(file);
    const std::vector<std::string> names = builder_define_names(bank, "out/sounds.wvc");
    ASSERT_EQ(names, (std::vector<std::string>{"A", "A_2", "B"}));
    auto check = [&](const std::string& text) {
        // Problems are joined one per line, so each case compares the whole list in order.
        std::string all;
        for (const std::string& p : check_header_defines(parse_header_defines(text), bank, names))
            all += p + "\n";
        return all;
    };
    // A repeated define with the same value is silent, GHOST's 3 is out of range, and a repeated A
    // with another value gives both a redefinition and a name mismatch, since its value now names
    // sample 2.
    const struct {
        const char *header, *problems;
    } cases[] = {
        {"#define A 0\n#define A_2 1\n#define B 2\n#define B 2\n", ""},
        {"#define A 0\n#define A_2 1\n#define B 2\n#define GHOST 3\n",
         "header line 4: GHOST 3 names no sample (the bank has 3)\n"},
        {"#define A 0\n#define A_2 1\n#define B 2\n#define A 2\n",
         "header line 4: A 2 redefines the 0 of line 1\n"
         "header line 4: A 2: the builder names sample 2 (b.wav) B\n"},
        {"#define A 0\n#define B 2\n", "header: no #define names sample 1 (a.wav)\n"},
        // Names swapped, or another bank's names with the right count.
        {"#define A_2 0\n#define A 1\n#define B 2\n",
         "header line 1: A_2 0: the builder names sample 0 (a.wav) A\n"
         "header line 2: A 1: the builder names sample 1 (a.wav) A_2\n"},
        {"#define X 0\n#define Y 1\n#define Z 2\n",
         "header line 1: X 0: the builder names sample 0 (a.wav) A\n"
         "header line 2: Y 1: the builder names sample 1 (a.wav) A_2\n"
         "header line 3: Z 2: the builder names sample 2 (b.wav) B\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.header), c.problems) << c.header;
}

// The names as the builder gives them: the guard and every earlier name taken count, whatever
// the order in which the clashes come.
TEST(HeaderDefines, BuilderNamesSkipEveryNameTaken) {
    // The clashes: a repeated name, one matching the guard of out/sounds.wvc, one matching an
    // earlier suffixed name, one that would repeat A under another extension, and one starting
    // with a digit.
    std::vector<MadeSample> samples;
    for (const char* name : {"a.wav", "a.wav", "_sounds_h.wav", "a_2.wav", "a.ogg", "1.wav"})
        samples.push_back(wvc_test::made(name, Codec::PCM16, 1, 10));
    const Bank bank = read_bank(wvc_test::make_bank(samples));
    // Each clash skips every name already taken: a_2.wav finds A_2 used and takes A_2_2, a.ogg
    // finds A and A_2 used and takes A_3, and 1.wav gets a leading underscore.
    EXPECT_EQ(builder_define_names(bank, "out/sounds.wvc"),
              (std::vector<std::string>{"A", "A_2", "_SOUNDS_H_2", "A_2_2", "A_3", "_1"}));
    // A small header's sample has no name to give.
    const Bank small = read_bank(wvc_test::make_bank(samples, true));
    // With small headers only the first sample keeps a name.
    EXPECT_EQ(builder_define_names(small, "sounds.wvc"),
              (std::vector<std::string>{"A", "", "", "", "", ""}));
}

} // namespace
