// SPDX-License-Identifier: MIT
#include "wvc/wvc_format.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
// Fills a fixed array of N bytes front to back, with at as the next free byte; nothing checks at
// against N, so each serialize below writes exactly N bytes and no more.
template <size_t N> struct Writer {
    std::array<uint8_t, N> bytes{};
    size_t at = 0;
    void le16(uint32_t v) {
        bytes[at++] = uint8_t(v);
        bytes[at++] = uint8_t(v >> 8);
    }
    void le32(uint32_t v) {
        le16(v & 0xFFFF);
        le16(v >> 16);
    }
    void be16(uint32_t v) {
        bytes[at++] = uint8_t(v >> 8);
        bytes[at++] = uint8_t(v);
    }
    void raw(const char* p, size_t n) {
        std::memcpy(bytes.data() + at, p, n);
        at += n;
    }
};

// Walks p forward with no end to check against, so each parser hands it a span of exactly the
// record's size.
struct Reader {
    const uint8_t* p;
    uint32_t le16() {
        uint32_t v = uint32_t(p[0] | p[1] << 8);
        p += 2;
        return v;
    }
    uint32_t le32() {
        // lo is read in its own statement so the two halves come out in file order; a single
        // expression with both calls would leave their order unspecified.
        uint32_t lo = le16();
        return lo | le16() << 16;
    }
    uint16_t be16() {
        uint16_t v = uint16_t(p[0] << 8 | p[1]);
        p += 2;
        return v;
    }
    void raw(char* out, size_t n) {
        std::memcpy(out, p, n);
        p += n;
    }
};
} // namespace

// The 4 id bytes and five 32-bit words make 4 + 5 × 4 = 24 bytes, the file header size; the signed
// counts go out as their two's-complement bit patterns.
std::array<uint8_t, WVC_FILE_HEADER_SIZE> serialize(const WvcFileHeader& h) {
    Writer<WVC_FILE_HEADER_SIZE> w;
    w.raw(h.id, 4);
    w.le32(uint32_t(h.num_samples));
    w.le32(uint32_t(h.sample_headers_size));
    w.le32(uint32_t(h.data_size));
    w.le32(h.version);
    w.le32(h.flags);
    return w.bytes;
}

// 2 size bytes, 30 name bytes, six 32-bit words (24) and four 16-bit words (8) make 64 bytes; the
// name is copied whole, padding included, with no terminator added.
std::array<uint8_t, WVC_SAMPLE_HEADER_SIZE> serialize(const WvcSampleHeader& h) {
    Writer<WVC_SAMPLE_HEADER_SIZE> w;
    w.le16(h.size);
    w.raw(h.name, WVC_NAME_SIZE);
    w.le32(h.length_samples);
    w.le32(h.length_bytes);
    w.le32(h.loop_start);
    w.le32(h.loop_end);
    w.le32(h.mode);
    w.le32(uint32_t(h.default_frequency));
    w.le16(h.default_volume);
    w.le16(uint16_t(h.default_pan));
    w.le16(h.default_priority);
    w.le16(h.num_channels);
    return w.bytes;
}

std::array<uint8_t, WVC_SMALL_SAMPLE_HEADER_SIZE> serialize(const WvcSmallSampleHeader& h) {
    Writer<WVC_SMALL_SAMPLE_HEADER_SIZE> w;
    w.le32(h.length_samples);
    w.le32(h.length_bytes);
    return w.bytes;
}

// The 16 coefficients come first, then the 7 state words: 23 words and 46 bytes, in the order
// parse_dsp_info reads them back.
std::array<uint8_t, WVC_DSP_INFO_SIZE> serialize(const DspAdpcmInfo& info) {
    Writer<WVC_DSP_INFO_SIZE> w;
    for (uint16_t c : info.coef)
        w.be16(c);
    for (uint16_t v : {info.gain, info.pred_scale, info.yn1, info.yn2, info.loop_pred_scale,
                       info.loop_yn1, info.loop_yn2})
        w.be16(v);
    return w.bytes;
}

// Reads the fields in the order serialize wrote them; no field, not even id, is checked here.
WvcFileHeader parse_file_header(std::span<const uint8_t, WVC_FILE_HEADER_SIZE> bytes) {
    Reader r{bytes.data()};
    WvcFileHeader h;
    r.raw(h.id, 4);
    h.num_samples = int32_t(r.le32());
    h.sample_headers_size = int32_t(r.le32());
    h.data_size = int32_t(r.le32());
    h.version = r.le32();
    h.flags = r.le32();
    return h;
}

WvcSampleHeader parse_sample_header(std::span<const uint8_t, WVC_SAMPLE_HEADER_SIZE> bytes) {
    Reader r{bytes.data()};
    WvcSampleHeader h;
    h.size = uint16_t(r.le16());
    r.raw(h.name, WVC_NAME_SIZE);
    h.length_samples = r.le32();
    h.length_bytes = r.le32();
    h.loop_start = r.le32();
    h.loop_end = r.le32();
    h.mode = r.le32();
    h.default_frequency = int32_t(r.le32());
    h.default_volume = uint16_t(r.le16());
    h.default_pan = int16_t(r.le16());
    h.default_priority = uint16_t(r.le16());
    h.num_channels = uint16_t(r.le16());
    return h;
}

WvcSmallSampleHeader
parse_small_sample_header(std::span<const uint8_t, WVC_SMALL_SAMPLE_HEADER_SIZE> bytes) {
    Reader r{bytes.data()};
    WvcSmallSampleHeader h;
    h.length_samples = r.le32();
    h.length_bytes = r.le32();
    return h;
}

// Same word order as the DspAdpcmInfo serialize, each word turned from big-endian back to host
// order.
DspAdpcmInfo parse_dsp_info(std::span<const uint8_t, WVC_DSP_INFO_SIZE> bytes) {
    Reader r{bytes.data()};
    DspAdpcmInfo info;
    for (uint16_t& c : info.coef)
        c = r.be16();
    for (uint16_t* v : {&info.gain, &info.pred_scale, &info.yn1, &info.yn2, &info.loop_pred_scale,
                        &info.loop_yn1, &info.loop_yn2})
        *v = r.be16();
    return info;
}

uint32_t wvc_crc32(const uint8_t* data, size_t size, uint32_t crc) {
    // libdeflate folds with carry-less multiplication where the processor has it: several times
    // zlib's speed, and every entry a rebuild finds in the cache is checked this way.
    return libdeflate_crc32(crc, data, size);
}

// crc starts at 0, so the result covers bytes 0 through bytes − 1 only; with bytes 0 the loop
// never runs, and it returns true with crc 0.
bool wvc_file_crc32(int fd, uint64_t bytes, uint32_t& crc) {
    // Read with pread, a stretch at a time: reading through a mapping saved no more than 3 % of
    // the processor time of a rebuild from the cache, and would need a guard against SIGBUS for
    // a file cut short while it is read.
    crc = 0;
    uint64_t at = 0;
    // The buffer is at most 256 KiB and never larger than the part asked for, so a small file
    // allocates little.
    std::vector<uint8_t> buffer(size_t(std::min<uint64_t>(bytes, 256 << 10)));
    while (at < bytes) {
        const ssize_t n = ::pread(fd, buffer.data(),
                                  size_t(std::min<uint64_t>(buffer.size(), bytes - at)), off_t(at));
        // A read interrupted by a signal is retried; any other error, or 0 at end of file before
        // `bytes` bytes, fails. A short positive read is kept, and the next pread asks for the
        // rest from the new offset.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        crc = wvc_crc32(buffer.data(), size_t(n), crc);
        at += uint64_t(n);
    }
    return true;
}

// zlib's crc32_combine64 does the work; second_size is the length of the second run only.
uint32_t wvc_crc32_combine(uint32_t first, uint32_t second, uint64_t second_size) {
    return uint32_t(crc32_combine64(first, second, z_off64_t(second_size)));
}

namespace {
// Every record line begins with this text, and find_bank_record also requires it at the start of a
// line.
constexpr std::string_view RECORD_START = "/* wvc bank: ";
}

std::string bank_record_line(uint64_t bank_size, uint32_t bank_crc) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%" PRIu64 " bytes, CRC-32 0x%08" PRIx32 " */\n", bank_size,
                  bank_crc);
    return std::string(RECORD_START) + buf;
}

// Tries each occurrence in turn and takes the first that is a whole record line in its exact
// written form; later ones are not looked at.
bool find_bank_record(std::string_view text, uint64_t& bank_size, uint32_t& bank_crc) {
    for (size_t at = text.find(RECORD_START); at != std::string_view::npos;
         at = text.find(RECORD_START, at + 1)) {
        // An occurrence in the middle of a line, such as inside another comment, is skipped.
        if (at > 0 && text[at - 1] != '\n') continue;
        const size_t end = text.find('\n', at);
        // With no newline after it, the line runs to the end of the text.
        const std::string line(text.substr(at, end == std::string_view::npos ? end : end - at));
        uint64_t size = 0;
        uint32_t crc = 0;
        int used = 0;
        // sscanf alone accepts leading spaces, a sign, upper-case hex or text after the record.
        // used must reach the line's end, and the line rebuilt by bank_record_line must equal it,
        // so "0xABC" (too few digits) and "0xABCDEF01" (upper case) are both rejected; so is a
        // line ending in a carriage return.
        if (std::sscanf(line.c_str() + RECORD_START.size(),
                        "%" SCNu64 " bytes, CRC-32 0x%8" SCNx32 " */%n", &size, &crc, &used) == 2 &&
            used > 0 && size_t(used) + RECORD_START.size() == line.size() &&
            bank_record_line(size, crc) == line + "\n") {
            bank_size = size;
            bank_crc = crc;
            return true;
        }
    }
    return false;
}
