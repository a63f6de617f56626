// SPDX-License-Identifier: MIT
// The browser backend's sample reader: a RIFF WAVE file of 8- or 16-bit PCM in one or two
// channels (the format the game ships), read from memory into the layout the library's callers
// lock, as the native decoder reads it: signed frames, interleaved, and the loop of the "smpl"
// chunk where it fits the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvo {

struct WavSound {
    std::vector<uint8_t> bytes; // interleaved frames, int8_t or int16_t (little-endian host)
    int channels = 0, bits = 0, rate = 0;
    uint32_t frames = 0, loop_start = 0, loop_end = 0; // loop_end exclusive
};

// 0, ZVOICE_ERR_FILE_FORMAT (no WAV file, or one of another encoding) or ZVOICE_ERR_FILE_LOAD
// (a WAV file that is cut short or contradicts itself), with why in words.
int read_wav(const uint8_t* data, size_t size, WavSound& out, std::string& why);

} // namespace zelvo
