// SPDX-License-Identifier: MIT
// Loading samples through the C interface: formats, widths, channels, loop points, slots,
// locking, streams and the error codes of bad input.
#include "soundlib/tests/sound_files.h"
#include "soundlib/zelvo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <latch>
#include <thread>

using namespace zelvo_test;

namespace {

// One parameter row: a file written by write_sound in one libsndfile format, and the sample width
// the library is expected to report for it (ZVOICE_8BITS or ZVOICE_16BITS, compared against the
// mode's width bits).
struct FormatCase {
    const char* name;
    int format;
    int channels;
    int rate;
    unsigned width_bit;
    bool exact; // PCM: the locked data must equal what was written
};

// Each row of the INSTANTIATE_TEST_SUITE_P list below runs DecodesWidthChannelsRateAndData once,
// with GetParam() returning that row.
class SampleFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(SampleFormats, DecodesWidthChannelsRateAndData) {
    const FormatCase& c = GetParam();
    const int frames = 4410;
    // 4410 frames is 0.1 s at 44100 Hz. The same count is written at every rate, so the length
    // check below does not depend on the rate.
    std::string path = write_sound(c.name, c.format, c.channels, c.rate, frames);
    ASSERT_FALSE(path.empty());
    ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u) << "error " << ZVOICE_GetError();

    unsigned mode = ZVOICE_Sample_GetMode(s);
    EXPECT_EQ(mode & (ZVOICE_8BITS | ZVOICE_16BITS), c.width_bit);
    EXPECT_EQ(mode & (ZVOICE_MONO | ZVOICE_STEREO), c.channels == 1 ? ZVOICE_MONO : ZVOICE_STEREO);
    int freq = 0, vol = -1, pan = -1, prio = -1;
    ASSERT_TRUE(ZVOICE_Sample_GetDefaults(s, &freq, &vol, &pan, &prio));
    EXPECT_EQ(freq, c.rate);
    EXPECT_EQ(vol, ZVOICE_DEFAULT_VOLUME);
    EXPECT_EQ(pan, ZVOICE_DEFAULT_PAN);
    EXPECT_EQ(prio, ZVOICE_DEFAULT_PRIORITY);

    unsigned length = ZVOICE_Sample_GetLength(s);
    if (c.exact)
        EXPECT_EQ(length, unsigned(frames));
    else
        EXPECT_NEAR(double(length), frames, 1200.0); // codec padding

    // Lock works in bytes. For example, 16-bit stereo gives frame_bytes = 2 * 2 = 4, so locking
    // 4410 frames asks for 17640 bytes.
    const unsigned frame_bytes = (c.width_bit == ZVOICE_8BITS ? 1 : 2) * unsigned(c.channels);
    // p2 and l2 start at non-empty values, so the checks below prove that Lock itself sets the
    // second region to null and 0 when the whole range fits in one piece.
    void *p1 = nullptr, *p2 = reinterpret_cast<void*>(1);
    unsigned l1 = 0, l2 = 99;
    ASSERT_TRUE(ZVOICE_Sample_Lock(s, 0, int(length * frame_bytes), &p1, &p2, &l1, &l2));
    EXPECT_EQ(l1, length * frame_bytes);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(l2, 0u);
    if (c.exact) {
        for (int f = 0; f < frames; f += 97)
            for (int ch = 0; ch < c.channels; ++ch) {
                int16_t want = test_value(f, ch);
                size_t i = size_t(f) * c.channels + ch;
                // The writer's values are 16-bit. An 8-bit sample keeps only the high byte, so
                // want >> 8 turns 0x1234 into 0x12.
                if (c.width_bit == ZVOICE_8BITS)
                    ASSERT_EQ(static_cast<int8_t*>(p1)[i], int8_t(want >> 8)) << f;
                else
                    ASSERT_EQ(static_cast<int16_t*>(p1)[i], want) << f;
            }
    } else {
        // Lossy codecs: the signal must still be there, at about its level.
        double energy = 0;
        // Lossy formats come back as 16-bit data. Every interleaved value counts toward one RMS
        // over all channels.
        for (unsigned i = 0; i < length * unsigned(c.channels); ++i) {
            double v = static_cast<int16_t*>(p1)[i];
            energy += v * v;
        }
        double rms = std::sqrt(energy / (length * unsigned(c.channels)));
        // The bounds are wide enough for codec loss but reject silence or a wrong gain.
        EXPECT_GT(rms, 5000.0);
        EXPECT_LT(rms, 12000.0);
    }
    EXPECT_TRUE(ZVOICE_Sample_Unlock(s, p1, p2, l1, l2));
    ZVOICE_Sample_Free(s);
    // A freed handle answers like any unknown handle: a length of 0.
    EXPECT_EQ(ZVOICE_Sample_GetLength(s), 0u); // the handle is gone
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SampleFormats,
    testing::Values(
        FormatCase{"m16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, ZVOICE_16BITS, true},
        FormatCase{"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, ZVOICE_16BITS, true},
        FormatCase{"m8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 11025, ZVOICE_8BITS, true},
        FormatCase{"s8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 2, 8000, ZVOICE_8BITS, true},
        FormatCase{"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 32000, ZVOICE_16BITS, true},
        FormatCase{"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, ZVOICE_16BITS, true},
        FormatCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, ZVOICE_16BITS, true},
        FormatCase{"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 44100, ZVOICE_16BITS, true},
        FormatCase{"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 22050, ZVOICE_16BITS, true},
        FormatCase{"m.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, ZVOICE_16BITS, false},
        FormatCase{"s.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, ZVOICE_16BITS,
                   false}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in test names, so "s16.aiff" becomes
        // "s16_aiff".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Loads, reads the loop points and frees, returning 0 only when the load fails. The result of
// GetLoopPoints is not checked, so start and end keep their old values if it refuses.
int loop_of(const std::string& path, int& start, int& end) {
    ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 0, 0);
    if (!s) return 0;
    ZVOICE_Sample_GetLoopPoints(s, &start, &end);
    ZVOICE_Sample_Free(s);
    return 1;
}

TEST(SampleLoops, WavSmplChunkAiffMarkersAndDefault) {
    int start = -1, end = -1;
    // The last two write_sound arguments give a loop from frame 100 to 1000, which the test
    // expects back as the sample's loop points.
    ASSERT_TRUE(loop_of(
        write_sound("loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2000, 100, 1000), start,
        end));
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 1000);

    // libsndfile writes no AIFF markers, so add MARK and INST chunks (sustain loop 1 -> 2).
    std::vector<uint8_t> d =
        read_bytes(write_sound("plain.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, 2000));
    // AIFF is big-endian, so each helper appends the high byte first. be32 is built from two be16
    // halves.
    auto be16 = [](std::vector<uint8_t>& v, int x) {
        v.push_back(uint8_t(x >> 8));
        v.push_back(uint8_t(x));
    };
    auto be32 = [&](std::vector<uint8_t>& v, uint32_t x) {
        be16(v, int(x >> 16));
        be16(v, int(x & 0xFFFF));
    };
    // MARK body length 22 = 2 bytes of marker count + 2 markers × (2-byte id + 4-byte position +
    // 4-byte counted name: a length byte and three letters).
    std::vector<uint8_t> chunks = {'M', 'A', 'R', 'K', 0, 0, 0, 22};
    be16(chunks, 2);
    be16(chunks, 1), be32(chunks, 300), chunks.insert(chunks.end(), {3, 'b', 'e', 'g'});
    be16(chunks, 2), be32(chunks, 1500), chunks.insert(chunks.end(), {3, 'e', 'n', 'd'});
    // INST body length 20 = the eight single bytes listed here + six 16-bit words appended by the
    // be16 calls on the next line (8 + 12). The loop words refer to marker ids 1 and 2.
    chunks.insert(chunks.end(), {'I', 'N', 'S', 'T', 0, 0, 0, 20, 60, 0, 0, 127, 1, 127, 0, 0});
    be16(chunks, 1), be16(chunks, 1), be16(chunks, 2), be16(chunks, 0), be16(chunks, 0),
        be16(chunks, 0);
    // Offset 12 skips the FORM header (id, size, form type). Each chunk is then an 8-byte header
    // plus its big-endian length rounded up to even, e.g. length 21 advances 8 + 22. The walk
    // stops at SSND and assumes the file has one.
    size_t at = 12;
    while (std::memcmp(&d[at], "SSND", 4) != 0)
        at += 8 + ((uint32_t(d[at + 4]) << 24 | uint32_t(d[at + 5]) << 16 |
                    uint32_t(d[at + 6]) << 8 | d[at + 7]) +
                   1) /
                      2 * 2;
    // The new chunks go before the sound data. The FORM size must then be rewritten as the file
    // size minus its own 8-byte header, or the grown file would be inconsistent.
    d.insert(d.begin() + long(at), chunks.begin(), chunks.end());
    uint32_t form = uint32_t(d.size() - 8);
    d[4] = uint8_t(form >> 24), d[5] = uint8_t(form >> 16), d[6] = uint8_t(form >> 8),
    d[7] = uint8_t(form);
    ASSERT_TRUE(loop_of(write_bytes("markers.aiff", d), start, end));
    EXPECT_EQ(start, 300);
    EXPECT_EQ(end, 1500);

    // A file with no loop gets the whole sample as its loop: start 0 and end equal to the
    // 777-frame length.
    ASSERT_TRUE(loop_of(write_sound("noloop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 777),
                        start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 777);

    // A loop past the end of the data is not believed.
    ASSERT_TRUE(loop_of(
        write_sound("badloop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 500, 100, 90000),
        start, end));
    // End 90000 lies past the 500 frames, so both points fall back to the whole-sample default
    // instead of being clipped.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 500);
}

TEST(SampleChannels, SurroundFoldsIntoStereoAverages) {
    std::string path = write_sound("quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 22050, 300);
    ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(ZVOICE_Sample_GetMode(s) & (ZVOICE_MONO | ZVOICE_STEREO), unsigned(ZVOICE_STEREO));
    void* p = nullptr;
    unsigned len = 0;
    // A length of 0 locks the whole data. The result is in bytes: 300 frames × 2 output channels ×
    // 2 bytes = 1200.
    ASSERT_TRUE(ZVOICE_Sample_Lock(s, 0, 0, &p, nullptr, &len, nullptr));
    ASSERT_EQ(len, 300u * 4);
    const int16_t* v = static_cast<int16_t*>(p);
    for (int f = 0; f < 300; f += 37) {
        // Channels 0 and 2 fold into the left output and 1 and 3 into the right. The expected
        // value uses C++ int division, which truncates toward zero.
        EXPECT_EQ(v[2 * f], (test_value(f, 0) + test_value(f, 2)) / 2);
        EXPECT_EQ(v[2 * f + 1], (test_value(f, 1) + test_value(f, 3)) / 2);
    }
    ZVOICE_Sample_Free(s);
}

TEST(SampleSlots, SlotsReplaceAndFreeSlotSearch) {
    std::string a = write_sound("slot_a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 100);
    std::string b = write_sound("slot_b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 200);
    ZVOICE_SAMPLE first = ZVOICE_Sample_Load(7, a.c_str(), 1, 0, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(ZVOICE_Sample_Get(7), first);
    // Loading into an occupied slot gives a new handle and frees the old one. The check on first
    // below therefore fails and sets INVALID_PARAM.
    ZVOICE_SAMPLE second = ZVOICE_Sample_Load(7, b.c_str(), 1, 0, 0);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(ZVOICE_Sample_Get(7), second);
    EXPECT_EQ(ZVOICE_Sample_GetLength(first), 0u); // replaced, so freed
    EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_INVALID_PARAM);
    EXPECT_EQ(ZVOICE_Sample_GetLength(second), 200u);
    ZVOICE_Sample_Free(second);
    EXPECT_EQ(ZVOICE_Sample_Get(7), 0u);

    // The caller's own mode bits pass through; width and channel bits come from the file.
    ZVOICE_SAMPLE c =
        ZVOICE_Sample_Load(ZVOICE_FREE, a.c_str(), 0x100 | ZVOICE_STEREO | ZVOICE_8BITS, 0, 0);
    // 0x100 is an arbitrary caller bit. The requested stereo and 8-bit bits are replaced by what
    // the mono 16-bit file holds.
    EXPECT_EQ(ZVOICE_Sample_GetMode(c), 0x100u | ZVOICE_MONO | ZVOICE_16BITS);
    ZVOICE_Sample_Free(c);
}

TEST(SampleRange, LoadsAFileEmbeddedAtAnOffset) {
    std::vector<uint8_t> wav =
        read_bytes(write_sound("inner.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 321));
    std::vector<uint8_t> outer(1000, 0xAB);
    outer.insert(outer.end(), wav.begin(), wav.end());
    outer.insert(outer.end(), 500, 0xCD);
    std::string path = write_bytes("outer.bin", outer);
    // Offset and length select the 1000-byte-in embedded file. Reading from offset 0 instead meets
    // filler bytes where a header should be, giving FILE_FORMAT rather than a load error.
    ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 1000, int(wav.size()));
    ASSERT_NE(s, 0u) << ZVOICE_GetError();
    EXPECT_EQ(ZVOICE_Sample_GetLength(s), 321u);
    ZVOICE_Sample_Free(s);
    EXPECT_EQ(ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_FILE_FORMAT);
}

TEST(SampleStreams, StreamOwnsItsSample) {
    std::string path = write_sound("stream.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 900);
    ZVOICE_STREAM st = ZVOICE_Stream_Open(path.c_str(), 0x130, 0, 0);
    ASSERT_NE(st, 0u);
    ZVOICE_SAMPLE s = ZVOICE_Stream_GetSample(st);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(ZVOICE_Sample_GetMode(s) & (ZVOICE_MONO | ZVOICE_STEREO), unsigned(ZVOICE_STEREO));
    EXPECT_EQ(ZVOICE_Sample_GetLength(s), 900u);
    // The stream's sample refuses Free with INVALID_PARAM and stays valid until Stream_Close
    // releases it. After that both the sample and the stream handle answer as unknown.
    ZVOICE_Sample_Free(s); // not the caller's to free
    EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_INVALID_PARAM);
    EXPECT_EQ(ZVOICE_Sample_GetLength(s), 900u);
    EXPECT_TRUE(ZVOICE_Stream_Close(st));
    EXPECT_EQ(ZVOICE_Sample_GetLength(s), 0u);
    EXPECT_FALSE(ZVOICE_Stream_Close(st));
    EXPECT_EQ(ZVOICE_Stream_GetSample(st), 0u);
    EXPECT_EQ(ZVOICE_Stream_Open("/nonexistent/x.wav", 0x130, 0, 0), 0u);
    EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_FILE_NOT_FOUND);
}

struct BadFileCase {
    const char* name;
    // A plain function pointer is enough because each case's lambda captures nothing and converts
    // to it.
    std::vector<uint8_t> (*make)();
    int code;
};

std::vector<uint8_t> good_wav() {
    return read_bytes(write_sound("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1000));
}

TEST(SampleErrors, BadFilesGiveZeroAndTheRightCode) {
    const BadFileCase cases[] = {
        {"empty.wav", [] { return std::vector<uint8_t>{}; }, ZVOICE_ERR_FILE_FORMAT},
        {"text.wav",
         [] {
             std::string t = "this is not a sound file at all, just some words";
             return std::vector<uint8_t>(t.begin(), t.end());
         },
         ZVOICE_ERR_FILE_FORMAT},
        {"header_cut.wav",
         [] {
             // 30 bytes still start like a WAV but end inside the header. This gives FILE_LOAD
             // rather than the FILE_FORMAT of unrecognisable bytes.
             auto d = good_wav();
             d.resize(30);
             return d;
         },
         ZVOICE_ERR_FILE_LOAD},
        {"absurd_rate.wav",
         [] {
             // 2,000,000,000 frames a second: no recording has that, and ten seconds of it do
             // not fit an int.
             auto d = good_wav();
             // Bytes 24..27 of the canonical 44-byte WAV header hold the sample rate,
             // little-endian. The loop stores the rate's low byte first.
             const uint32_t rate = 2000000000u;
             for (int i = 0; i < 4; ++i)
                 d[24 + i] = uint8_t(rate >> (8 * i));
             return d;
         },
         ZVOICE_ERR_FILE_LOAD},
        {"no_frames.wav",
         [] {
             auto d = good_wav();
             d.resize(44); // a complete header, but the data is gone
             return d;
         },
         ZVOICE_ERR_FILE_LOAD},
    };
    for (const BadFileCase& c : cases) {
        std::string path = write_bytes(c.name, c.make());
        EXPECT_EQ(ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 0, 0), 0u) << c.name;
        EXPECT_EQ(ZVOICE_GetError(), c.code) << c.name;
    }
    // A truncated data chunk still gives the frames that are there.
    auto cut = good_wav();
    // 600 bytes of 16-bit mono data after the 44-byte header is 600 / 2 = 300 frames.
    cut.resize(44 + 600);
    ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, write_bytes("cut.wav", cut).c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(ZVOICE_Sample_GetLength(s), 300u);
    ZVOICE_Sample_Free(s);

    struct {
        int slot;
        const char* file;
        int offset, length, code;
    } calls[] = {
        {0, "/nonexistent/missing.wav", 0, 0, ZVOICE_ERR_FILE_NOT_FOUND},
        {0, "/tmp", 0, 0, ZVOICE_ERR_NOT_A_FILE},
        {0, nullptr, 0, 0, ZVOICE_ERR_INVALID_PARAM},
        {-2, "x.wav", 0, 0, ZVOICE_ERR_INVALID_PARAM},
        {ZVOICE_MAX_SLOTS, "x.wav", 0, 0, ZVOICE_ERR_INVALID_PARAM},
        {0, "x.wav", -1, 0, ZVOICE_ERR_INVALID_PARAM},
        {0, "x.wav", 0, -5, ZVOICE_ERR_INVALID_PARAM},
    };
    // Each call fails before any file is opened or found: a null name, a slot outside
    // 0..ZVOICE_MAX_SLOTS-1, or a negative offset or length. So "x.wav" never needs to exist, and
    // /tmp checks the folder case.
    for (const auto& c : calls) {
        EXPECT_EQ(ZVOICE_Sample_Load(c.slot, c.file, 0, c.offset, c.length), 0u);
        EXPECT_EQ(ZVOICE_GetError(), c.code) << (c.file ? c.file : "null") << " slot " << c.slot;
    }
}

// What exists but is no regular file is said as what it is, never waited on (a named pipe
// without a writer would hold a blocking open for good); only a missing name is "not found".
TEST(SampleErrors, FoldersPipesAndDevicesAreSaidAsWhatTheyAre) {
    // The process id keeps the pipe's name apart from that of another run of the tests at the same
    // time.
    const std::string fifo = testing::TempDir() + "zelvo_fifo_" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        int code;
        const char* words;
    } cases[] = {
        {fifo, ZVOICE_ERR_NOT_A_FILE, "a named pipe, not a regular file"},
        {"/tmp", ZVOICE_ERR_NOT_A_FILE, "a folder, not a regular file"},
        {"/dev/null", ZVOICE_ERR_NOT_A_FILE, "a character device, not a regular file"},
        {"/nonexistent/missing.wav", ZVOICE_ERR_FILE_NOT_FOUND, "no such file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZVOICE_Sample_Load(ZVOICE_FREE, c.path.c_str(), 0, 0, 0), 0u) << c.path;
        EXPECT_EQ(ZVOICE_GetError(), c.code) << c.path;
        // The text is the quoted path, a colon and the words, e.g. "/tmp": a folder, not a regular
        // file.
        EXPECT_EQ(std::string(ZVOICE_GetErrorText()), "\"" + c.path + "\": " + c.words);
    }
    // The words go with the failure they belong to.
    EXPECT_EQ(ZVOICE_Sample_Load(-2, "x.wav", 0, 0, 0), 0u);
    // A parameter failure leaves the previous failure's words empty, not kept.
    EXPECT_STREQ(ZVOICE_GetErrorText(), "");
    ::unlink(fifo.c_str());
}

TEST(SampleErrors, BadHandlesAreNoOpsWithInvalidParameter) {
    std::string path = write_sound("h.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 100);
    ZVOICE_SAMPLE good = ZVOICE_Sample_Load(ZVOICE_FREE, path.c_str(), 0, 0, 0);
    ASSERT_NE(good, 0u);
    void* p = nullptr;
    unsigned len = 0;
    int a = 0, b = 0;
    // Zero, an arbitrary value, all bits set and the next value after a real handle stand for
    // handles the library never issued. Every call must refuse them without effect.
    for (ZVOICE_SAMPLE bad : {0u, 12345u, 0xFFFFFFFFu, good + 1}) {
        EXPECT_EQ(ZVOICE_Sample_GetMode(bad), 0u);
        EXPECT_EQ(ZVOICE_Sample_GetLength(bad), 0u);
        EXPECT_FALSE(ZVOICE_Sample_GetDefaults(bad, &a, nullptr, nullptr, nullptr));
        EXPECT_FALSE(ZVOICE_Sample_GetLoopPoints(bad, &a, &b));
        EXPECT_FALSE(ZVOICE_Sample_Lock(bad, 0, 0, &p, nullptr, &len, nullptr));
        EXPECT_FALSE(ZVOICE_Sample_Unlock(bad, p, nullptr, len, 0));
        ZVOICE_Sample_Free(bad);
        EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_INVALID_PARAM);
        EXPECT_EQ(ZVOICE_Stream_GetSample(bad), 0u);
    }
    // Lock ranges past the data are refused; a length past the end is clipped.
    EXPECT_FALSE(ZVOICE_Sample_Lock(good, 200, 2, &p, nullptr, &len, nullptr));
    EXPECT_FALSE(ZVOICE_Sample_Lock(good, -1, 2, &p, nullptr, &len, nullptr));
    EXPECT_FALSE(ZVOICE_Sample_Lock(good, 0, 2, nullptr, nullptr, &len, nullptr));
    ASSERT_TRUE(ZVOICE_Sample_Lock(good, 100, 1000, &p, nullptr, &len, nullptr));
    EXPECT_EQ(len, 100u);
    EXPECT_EQ(ZVOICE_Sample_Get(-1), 0u);
    EXPECT_EQ(ZVOICE_Sample_Get(ZVOICE_MAX_SLOTS), 0u);
    ZVOICE_Sample_Free(good);
    // The second Free meets an already freed handle and only sets INVALID_PARAM.
    ZVOICE_Sample_Free(good); // twice: harmless
    EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_INVALID_PARAM);
}

TEST(SampleErrors, CodeStaysUntilTheNextFailure) {
    EXPECT_EQ(ZVOICE_Sample_Load(0, "/nonexistent/a.wav", 0, 0, 0), 0u);
    std::string path = write_sound("ok.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 100);
    ZVOICE_SAMPLE s = ZVOICE_Sample_Load(1, path.c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    // A successful load does not reset the code, so the earlier FILE_NOT_FOUND is still read.
    EXPECT_EQ(ZVOICE_GetError(), ZVOICE_ERR_FILE_NOT_FOUND);
    ZVOICE_Sample_Free(s);
}

// The code and the words are each thread's own: two threads whose loads fail for different
// reasons both read their own failure, whichever failed last.
TEST(SampleErrors, EachThreadReadsItsOwnFailure) {
    const std::string folder = temp_dir().string();
    const std::string not_sound = write_bytes("words.wav", std::vector<uint8_t>(64, 'x'));
    const struct {
        std::string file;
        int code;
    } loads[] = {{"/nonexistent/a.wav", ZVOICE_ERR_FILE_NOT_FOUND},
                 {folder, ZVOICE_ERR_NOT_A_FILE},
                 {not_sound, ZVOICE_ERR_FILE_FORMAT}};
    // The latch holds every thread until all three loads have failed. A code shared across threads
    // would then show one thread's failure in all three reads.
    std::latch all_failed(3);
    int seen[3] = {};
    std::string words[3];
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&, i] {
            EXPECT_EQ(ZVOICE_Sample_Load(ZVOICE_FREE, loads[i].file.c_str(), 0, 0, 0), 0u);
            all_failed.arrive_and_wait(); // every load has failed before any code is read
            seen[i] = ZVOICE_GetError();
            words[i] = ZVOICE_GetErrorText();
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seen[i], loads[i].code) << loads[i].file;
    // Only the folder load produces "a folder", so finding it in thread 1's words and not in
    // thread 0's shows the words are per thread too.
    EXPECT_NE(words[1].find("a folder"), std::string::npos) << words[1];
    EXPECT_EQ(words[0].find("a folder"), std::string::npos) << words[0];
}

// A file that is no sound is reported as such however many good files other threads open at the
// same moment (a build loads on every core; the decoder's reason for a failed open must not be
// another thread's).
TEST(SampleErrors, AFailureKeepsItsReasonWhileOtherThreadsLoad) {
    const std::string good =
        write_sound("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 64);
    const std::string not_sound = write_bytes("words.wav", std::vector<uint8_t>(64, 'x'));
    std::atomic<bool> done{false};
    std::vector<std::thread> loaders;
    // Two threads keep opening and freeing a good file while this thread's 2000 failing loads run,
    // so failures overlap successful opens.
    for (int i = 0; i < 2; ++i)
        loaders.emplace_back([&] {
            while (!done)
                if (ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, good.c_str(), 0, 0, 0))
                    ZVOICE_Sample_Free(s);
        });
    int wrong = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(ZVOICE_Sample_Load(ZVOICE_FREE, not_sound.c_str(), 0, 0, 0), 0u);
        if (ZVOICE_GetError() != ZVOICE_ERR_FILE_FORMAT) ++wrong;
    }
    done = true;
    for (std::thread& t : loaders)
        t.join();
    EXPECT_EQ(wrong, 0) << "of 2000 loads";
}

} // namespace

namespace {
// The 16-bit stereo frames the WAV output at `path` holds after its 44-byte header.
std::vector<int16_t> wav_frames(const std::string& path) {
    // This assumes the output writes the plain 44-byte header. An odd trailing byte is dropped by
    // the division by 2.
    const std::vector<uint8_t> bytes = read_bytes(path);
    std::vector<int16_t> v(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    if (!v.empty()) std::memcpy(v.data(), bytes.data() + 44, v.size() * 2);
    return v;
}
} // namespace

// What plays is the sample's data as the caller last left it through Lock and Unlock, whether
// the sample was made ready for the mixer at load (ZVOICE_PREPARE) or waits for its first play.
TEST(SampleLock, WhatTheCallerWroteIsWhatPlays) {
    const struct {
        const char* name;
        unsigned mode;
        bool zeroed;
        bool audible;
    } cases[] = {{"made ready at load, then zeroed", ZVOICE_PREPARE, true, false},
                 {"converted on first play, zeroed before it", 0, true, false},
                 {"made ready at load, left as it was", ZVOICE_PREPARE, false, true}};
    // The mix rate equals the file's 22050 Hz, so the sample plays as 2205 output frames.
    const int frames = 2205; // 0.1 s at the mix rate
    const std::string source =
        write_sound("lock_play.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, frames);
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out =
            (temp_dir() / ("played" + std::to_string(round++) + ".wav")).string();
        setenv("ZELVO_OUTPUT", ("wav:" + out).c_str(), 1);
        // Init opens the WAV output file, which is why the stat below can require the file to
        // exist before the play.
        ASSERT_TRUE(ZVOICE_Init(22050, 4, 0));
        ZVOICE_SAMPLE s = ZVOICE_Sample_Load(ZVOICE_FREE, source.c_str(), c.mode, 0, 0);
        ASSERT_NE(s, 0u);
        if (c.zeroed) {
            void* data = nullptr;
            unsigned bytes = 0;
            ASSERT_TRUE(ZVOICE_Sample_Lock(s, 0, 0, &data, nullptr, &bytes, nullptr));
            // Zeroing through Lock and Unlock must reach whatever the mixer plays. In the zeroed
            // cases the output therefore has to stay exactly silent.
            std::memset(data, 0, bytes);
            ASSERT_TRUE(ZVOICE_Sample_Unlock(s, data, nullptr, bytes, 0));
        }
        struct stat before {};
        ASSERT_EQ(stat(out.c_str(), &before), 0);
        ASSERT_GE(ZVOICE_PlaySound(ZVOICE_FREE, s), 0);
        // The output has mixed the whole sample once it has written its length and a few blocks
        // more after the play.
        const off_t enough = before.st_size + off_t(4) * (frames + 3 * 220);
        struct stat now {};
        // This polls every 10 ms, up to 3000 times (about 30 s), until the file is large enough.
        for (int wait = 0; wait < 3000 && (stat(out.c_str(), &now) != 0 || now.st_size < enough);
             ++wait)
            usleep(10000);
        ASSERT_GE(now.st_size, enough) << "the output stopped writing";
        // Close comes before reading the frames, so the output has finished writing its file.
        ZVOICE_Close();
        int16_t loudest = 0;
        for (int16_t v : wav_frames(out))
            loudest = std::max<int16_t>(loudest, int16_t(std::abs(v)));
        if (c.audible)
            EXPECT_GT(loudest, 1000);
        else
            EXPECT_EQ(loudest, 0);
    }
    // Clearing the variable stops later tests in this program from writing to the last file.
    unsetenv("ZELVO_OUTPUT");
}
