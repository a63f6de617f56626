// SPDX-License-Identifier: MIT
// Decoded sample data: what a sound file holds once the library has read it, in the width and
// channel layout callers lock (signed 8-bit or 16-bit, interleaved, mono or stereo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelvo {

// An allocator whose resize leaves the new bytes as they are: the decoder writes them at once,
// so clearing them first would only cost a pass over the whole sample.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using SampleBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct SampleData {
    SampleBytes bytes; // interleaved frames, int8_t or int16_t (native byte order)
    int channels = 0;  // 1 or 2
    int bits = 0;      // 8 or 16
    int rate = 0;      // frames per second of the source
    uint32_t frames = 0;
    uint32_t loop_start = 0;
    uint32_t loop_end = 0; // exclusive

    unsigned frame_bytes() const { return unsigned(channels * bits / 8); }
    // Value of one channel of one frame, scaled to -1..1.
    float value(uint32_t frame, int channel) const;
};

// Reads a sound file (WAV, AIFF, Ogg Vorbis, MP3 or anything else libsndfile decodes) from the
// byte range [offset, offset + length) of path; length 0 means up to the end of the file.
// Returns 0 or one of the library's error codes; why (when given) gets the reason in words where
// the file itself is at fault.
int decode_sample_file(const char* path, int64_t offset, int64_t length, SampleData& out,
                       std::string* why = nullptr);

// The library's code for a file the door would not open (files/reading.h), its reason in why:
// ZVOICE_ERR_NOT_A_FILE for what is no regular file, else ZVOICE_ERR_FILE_NOT_FOUND.
int open_failure_code(const std::string& reason);

// Upper bound on decoded bytes, so that a header claiming billions of frames cannot exhaust memory.
constexpr uint64_t MAX_DECODED_BYTES = uint64_t(1) << 30;

// Highest sample rate a file may claim (Hz); a higher one is refused as damaged.
constexpr int MAX_SAMPLE_RATE = 768000;

} // namespace zelvo
