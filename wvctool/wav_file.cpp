// SPDX-License-Identifier: MIT
#include "wvctool/wav_file.h"

#include "files/writing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Appends to the borrowed vector without owning it; every multi-byte value is written
// little-endian, with le32 emitting its low 16 bits before its high 16 bits, so 0x12345678 becomes
// 78 56 34 12.
struct Out {
    std::vector<uint8_t>& b;
    // Copies exactly four characters and no terminator, so the argument must have at least four.
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(t[i]));
    }
    void le16(uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    void le32(uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    }
};

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
// The subformat GUID of integer PCM: 00000001-0000-0010-8000-00AA00389B71.
constexpr uint8_t PCM_SUBFORMAT[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
} // namespace

bool wav_file_bytes(const std::vector<int16_t>& frames, int channels, uint32_t rate,
                    const WavLoop& loop, std::vector<uint8_t>& file) {
    // The channel count has to fit the 16-bit field written below.
    if (channels < 1 || channels > 0xFFFF) return false;
    const bool extensible = channels > 2;
    // A loop whose end is not past its start counts as empty, and then no "smpl" chunk is written.
    const bool looped = loop.end > loop.start;
    const uint64_t data = uint64_t(frames.size()) * 2;
    // The "smpl" body is 36 bytes of fixed fields plus 24 for its single loop record.
    const uint32_t fmt_size = extensible ? 40 : 16, smpl_size = looped ? 36 + 24 : 0;
    // The RIFF size covers "WAVE" plus each chunk's 8-byte header and body; 200 samples with no
    // loop give 4+8+16+8+400 = 436.
    const uint64_t riff = 4 + 8 + fmt_size + 8 + data + (looped ? 8 + smpl_size : 0);
    // The file size (riff + 8) must fit 32 bits, and so must the byte rate multiplied in 32 bits
    // below.
    if (riff > 0xFFFFFFFFull - 8 || uint64_t(channels) * 2 * rate > 0xFFFFFFFFull) return false;

    file.clear();
    file.reserve(size_t(riff + 8));
    Out o{file};
    o.tag("RIFF");
    o.le32(uint32_t(riff));
    o.tag("WAVE");
    o.tag("fmt ");
    o.le32(fmt_size);
    o.le16(extensible ? WAVE_FORMAT_EXTENSIBLE : WAVE_FORMAT_PCM);
    o.le16(uint32_t(channels));
    o.le32(rate);
    o.le32(rate * uint32_t(channels) * 2);
    o.le16(uint32_t(channels) * 2);
    o.le16(16);
    if (extensible) {
        // 22 extra bytes: valid bits (2), channel mask (4) and subformat GUID (16).
        o.le16(22);
        o.le16(16); // valid bits
        o.le32(0);  // no speaker positions: the channels are the bank's files, not speakers
        for (uint8_t g : PCM_SUBFORMAT)
            file.push_back(g);
    }
    o.tag("data");
    o.le32(uint32_t(data));
    for (int16_t v : frames)
        o.le16(uint16_t(v));
    if (looped) {
        o.tag("smpl");
        o.le32(smpl_size);
        o.le32(0);                                         // manufacturer
        o.le32(0);                                         // product
        // A zero rate is guarded; 44100 Hz gives 22675 ns, truncated.
        o.le32(rate ? uint32_t(1000000000ull / rate) : 0); // sample period in ns
        o.le32(60);                                        // unity note: middle C
        o.le32(0);                                         // pitch fraction
        o.le32(0);                                         // SMPTE format
        o.le32(0);                                         // SMPTE offset
        o.le32(1);                                         // loops
        o.le32(0);                                         // sampler data
        o.le32(0);                                         // cue point id
        o.le32(0);                                         // forward loop
        o.le32(loop.start);
        o.le32(loop.end - 1);
        o.le32(0); // fraction
        o.le32(0); // play for ever
    }
    return true;
}

bool write_file_atomically(const std::string& path, const uint8_t* bytes, size_t size,
                           std::string& error) {
    std::string why;
    // On failure the helper's reason gets the quoted path in front.
    if (write_kept_file(path, bytes, size, why)) return true;
    error = "cannot write \"" + path + "\": " + why;
    return false;
}
