// SPDX-License-Identifier: MIT
#include "wvc/wvc_format.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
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

struct Reader {
    const uint8_t* p;
    uint32_t le16() {
        uint32_t v = uint32_t(p[0] | p[1] << 8);
        p += 2;
        return v;
    }
    uint32_t le32() {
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

std::array<uint8_t, WVC_DSP_INFO_SIZE> serialize(const DspAdpcmInfo& info) {
    Writer<WVC_DSP_INFO_SIZE> w;
    for (uint16_t c : info.coef)
        w.be16(c);
    for (uint16_t v : {info.gain, info.pred_scale, info.yn1, info.yn2, info.loop_pred_scale,
                       info.loop_yn1, info.loop_yn2})
        w.be16(v);
    return w.bytes;
}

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

namespace {
// A mapped file faults with SIGBUS where it was cut short after it was mapped, or where its
// pages cannot be read: while a guard is set, the fault ends the guarded read instead of the
// program.
thread_local sigjmp_buf* bus_guard = nullptr;
struct sigaction earlier_bus_action {};

void on_bus(int signal, siginfo_t* info, void* context) {
    if (bus_guard) siglongjmp(*bus_guard, 1);
    // Not a guarded read: whatever handled it before does.
    if (earlier_bus_action.sa_flags & SA_SIGINFO) {
        earlier_bus_action.sa_sigaction(signal, info, context);
    } else if (earlier_bus_action.sa_handler != SIG_DFL &&
               earlier_bus_action.sa_handler != SIG_IGN) {
        earlier_bus_action.sa_handler(signal);
    } else {
        // The faulting access runs again, and the default action ends the program.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &fallback, nullptr);
    }
}

void guard_mapped_reads() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = on_bus;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &earlier_bus_action) == 0;
    }();
    (void)installed;
}
} // namespace

[[gnu::noinline]] bool wvc_mapped_crc32(const uint8_t* data, size_t size, uint32_t& crc) {
    guard_mapped_reads();
    sigjmp_buf here;
    if (sigsetjmp(here, 1) != 0) {
        bus_guard = nullptr;
        return false;
    }
    bus_guard = &here;
    const uint32_t next = wvc_crc32(data, size, crc);
    bus_guard = nullptr;
    crc = next;
    return true;
}

bool wvc_file_crc32(int fd, uint64_t bytes, uint32_t& crc) {
    // Read through a mapping a stretch at a time: no copy of the data, where pread makes one
    // (the checks of a rebuild's cached samples read them all).
    constexpr uint64_t STRETCH = 4 << 20;
    crc = 0;
    uint64_t at = 0;
    struct stat st {};
    const bool mappable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (mappable && uint64_t(st.st_size) < bytes) return false;
    while (mappable && at < bytes) {
        const size_t n = size_t(std::min(bytes - at, STRETCH));
        void* map = ::mmap(nullptr, n, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, off_t(at));
        if (map == MAP_FAILED) break;
        const bool read = wvc_mapped_crc32(static_cast<const uint8_t*>(map), n, crc);
        ::munmap(map, n);
        if (!read) return false;
        at += n;
    }
    // What cannot be mapped (a pipe, a file system without mappings) is read.
    std::vector<uint8_t> buffer(size_t(std::min<uint64_t>(bytes - at, 256 << 10)));
    while (at < bytes) {
        const ssize_t n = ::pread(fd, buffer.data(),
                                  size_t(std::min<uint64_t>(buffer.size(), bytes - at)), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        crc = wvc_crc32(buffer.data(), size_t(n), crc);
        at += uint64_t(n);
    }
    return true;
}

uint32_t wvc_crc32_combine(uint32_t first, uint32_t second, uint64_t second_size) {
    return uint32_t(crc32_combine64(first, second, z_off64_t(second_size)));
}

namespace {
constexpr std::string_view RECORD_START = "/* wvc bank: ";
}

std::string bank_record_line(uint64_t bank_size, uint32_t bank_crc) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%" PRIu64 " bytes, CRC-32 0x%08" PRIx32 " */\n", bank_size,
                  bank_crc);
    return std::string(RECORD_START) + buf;
}

bool find_bank_record(std::string_view text, uint64_t& bank_size, uint32_t& bank_crc) {
    for (size_t at = text.find(RECORD_START); at != std::string_view::npos;
         at = text.find(RECORD_START, at + 1)) {
        if (at > 0 && text[at - 1] != '\n') continue;
        const size_t end = text.find('\n', at);
        const std::string line(text.substr(at, end == std::string_view::npos ? end : end - at));
        uint64_t size = 0;
        uint32_t crc = 0;
        int used = 0;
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
