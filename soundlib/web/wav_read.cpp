// SPDX-License-Identifier: MIT
#include "soundlib/web/wav_read.h"

#include "soundlib/zelvo.h"

#include <algorithm>
#include <cstring>

namespace zelvo {

namespace {

// Assembles the value from bytes low to high, so the result is the same on any host; bytes 0x10
// 0x27 0x00 0x00 give 10000.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

int read_wav(const uint8_t* d, size_t size, WavSound& out, std::string& why) {
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        why = "not a WAV file (the browser's sound plays WAV samples only)";
        return ZVOICE_ERR_FILE_FORMAT;
    }
    const uint8_t* data = nullptr;
    size_t data_size = 0;
    bool have_format = false;
    int block = 0;
    uint32_t loop_start = 0, loop_end = 0;
    // Each chunk is a four-letter id and a 32-bit length, then its body padded to an even size;
    // fewer than eight bytes left ends the walk.
    for (size_t pos = 12; size - pos >= 8;) {
        const uint32_t length = le32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        const size_t available = size - pos - 8;
        // The data chunk is checked before the length test, so a data length that overruns the
        // file keeps the bytes that are there.
        if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            data_size = std::min<size_t>(length, available); // a writer's open length: the rest
        } else if (length > available) {
            // Any other chunk claiming more than remains ends the walk, keeping what was read
            // before it.
            break;
        } else if (std::memcmp(d + pos, "fmt ", 4) == 0 && length >= 16) {
            int tag = le16(body);
            // The extensible form keeps the real format tag in the first two bytes of its
            // sub-format, at body offset 24.
            if (tag == 0xFFFE && length >= 26) tag = le16(body + 24); // the extensible form
            out.channels = le16(body + 2);
            out.rate = int(le32(body + 4));
            out.bits = le16(body + 14);
            block = le16(body + 12);
            if (tag != 1 || (out.bits != 8 && out.bits != 16) || out.channels < 1 ||
                out.channels > 2) {
                why = "a WAV encoding other than 8- or 16-bit PCM in one or two channels";
                return ZVOICE_ERR_FILE_FORMAT;
            }
            have_format = true;
        } else if (std::memcmp(d + pos, "smpl", 4) == 0 && length >= 36 + 24 &&
                   le32(body + 28) > 0) {
            // The "smpl" body has a 36-byte header (its loop count at offset 28); the first loop
            // record follows, with its start at +8 and its end at +12.
            loop_start = le32(body + 36 + 8);
            loop_end = le32(body + 36 + 12) + 1; // the chunk's end is inclusive
        }
        pos += 8 + size_t(length) + (length & 1);
    }
    // The block must match the format: stereo 16-bit needs 2 * 16 / 8 = 4.
    if (!have_format || !data || block != out.channels * out.bits / 8 || out.rate < 1000 ||
        out.rate > 768000) {
        why = "a damaged WAV file (no format, no data, or a format that contradicts itself)";
        return ZVOICE_ERR_FILE_LOAD;
    }
    // Bytes that do not fill a frame are dropped: 1001 bytes at block 4 give 250 frames, and 1000
    // bytes are copied.
    out.frames = uint32_t(data_size / size_t(block));
    if (out.frames == 0) {
        why = "a WAV file without sound";
        return ZVOICE_ERR_FILE_LOAD;
    }
    out.bytes.assign(data, data + size_t(out.frames) * size_t(block));
    // 8-bit WAV data is unsigned; the library's 8-bit frames are signed.
    if (out.bits == 8)
        for (uint8_t& b : out.bytes)
            b = uint8_t(b ^ 0x80);
    // A loop that is empty, reversed or past the data gives way to the whole sample, 0 to frames.
    const bool loop_ok = loop_end > loop_start && loop_end <= out.frames;
    out.loop_start = loop_ok ? loop_start : 0;
    out.loop_end = loop_ok ? loop_end : out.frames;
    return 0;
}

} // namespace zelvo
