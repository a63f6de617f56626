// SPDX-License-Identifier: MIT
#include "bankbuilder/sample_checks.h"

#include "files/reading.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
std::string loop_text(uint32_t start, uint32_t end) {
    return std::to_string(start) + "-" + std::to_string(end);
}
} // namespace

std::string small_header_refusal(const std::string& path, const SourceShape& file,
                                 const SourceShape& first) {
    const std::string refused = path + " - ERROR! - a small sample header cannot hold its ";
    // The rate is checked first, then the channels, then the loop, so only the first difference is
    // named in the refusal.
    if (file.rate != first.rate)
        return refused + "rate (" + std::to_string(file.rate) + " Hz; the first file's is " +
               std::to_string(first.rate) + " Hz)";
    if (file.channels != first.channels)
        return refused + "channels (" + std::to_string(file.channels) + "; the first file has " +
               std::to_string(first.channels) + ")";
    // A loop over the whole first sample reads as one over the whole of each later one.
    if (first.whole_loop() ? !file.whole_loop()
                           : file.loop_start != first.loop_start ||
                                 file.loop_end != first.loop_end || file.loop_end > file.frames)
        return refused + "loop (" +
               (file.whole_loop() ? "none" : loop_text(file.loop_start, file.loop_end)) +
               "; the first file's is " +
               (first.whole_loop() ? "none" : loop_text(first.loop_start, first.loop_end)) + ")";
    return "";
}

std::string lost_loop_warning(const std::string& path, const SourceShape& file,
                              uint32_t kept_frames, uint32_t kept_start, uint32_t kept_end) {
    // Empty when the source has no loop of its own or its loop ends within the frames kept, e.g.
    // loop 100-3000 with 4000 kept frames.
    if (file.whole_loop() || file.loop_end <= kept_frames) return "";
    // Example: loop 100-5000 with 4000 kept frames; if the encoder reports 0-0 the text says the
    // bank holds no loop.
    return path + " - WARNING - its loop " + loop_text(file.loop_start, file.loop_end) +
           " reaches past the " + std::to_string(kept_frames) + " frames the encoder keeps: " +
           (kept_start == kept_end
                ? "the bank holds no loop for it (" + loop_text(kept_start, kept_end) + ")"
                : "the bank holds the loop " + loop_text(kept_start, kept_end));
}

bool wav_without_frames(const std::string& path) {
    std::string why;
    std::FILE* f = open_outside_stream(path, why);
    // An unopenable file counts as not frameless, so the caller keeps its damaged-data message.
    if (!f) return false;
    // The chunks before the data are small; a data chunk further in is not looked for.
    std::vector<unsigned char> b(1 << 16);
    // Up to 65536 bytes; a shorter file gives a smaller n, and all checks below stay within n.
    const size_t n = std::fread(b.data(), 1, b.size(), f);
    std::fclose(f);
    return wav_bytes_without_frames(b.data(), n);
}

bool wav_bytes_without_frames(const unsigned char* b, size_t n) {
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return false;
    auto le32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    // Each chunk is an 8-byte header (four-letter id, little-endian size) followed by its payload;
    // the walk stops once a whole header no longer fits in the bytes read.
    for (size_t at = 12; at + 8 <= n;) {
        const uint32_t size = le32(at + 4);
        // Frameless when the data chunk declares size 0 or its header is the last thing read.
        if (std::memcmp(b + at, "data", 4) == 0) return size == 0 || at + 8 == n;
        // Payloads of odd size carry one pad byte: a 17-byte chunk at 12 puts the next at 38.
        at += 8 + size_t(size) + (size & 1);
    }
    return false;
}
