// SPDX-License-Identifier: MIT
// The files extract writes: 16-bit WAV files with the loop in a "smpl" chunk, each written under
// a temporary name beside its destination and renamed into place once complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavLoop {
    uint32_t start = 0;
    uint32_t end = 0; // exclusive: one past the loop's last frame
};

// A whole WAV file: "fmt " (the extensible form beyond two channels), "data" and, when the loop
// is not empty, a "smpl" chunk with one forward loop (its end stored inclusive, as the chunk
// defines it). False when the data would not fit the format's 32-bit sizes.
bool wav_file_bytes(const std::vector<int16_t>& frames, int channels, uint32_t rate,
                    const WavLoop& loop, std::vector<uint8_t>& file);

// Writes bytes to path through a temporary file in the same folder, flushed before the rename.
// On failure returns false with a one-line reason; path is then left as it was.
bool write_file_atomically(const std::string& path, const uint8_t* bytes, size_t size,
                           std::string& error);
