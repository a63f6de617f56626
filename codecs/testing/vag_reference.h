// SPDX-License-Identifier: MIT
// A VAG decoder for the tests and benchmarks, written from the console's arithmetic and kept
// apart from the codec so the codec can be held to it. A 16-byte block: the filter in the high
// and the shift in the low nibble of byte 0, a flag byte, 28 four-bit codes, low nibble first.
// Each sample is the code, placed in the top bits of a 16-bit word and shifted right
// arithmetically, plus the prediction from the two samples before it; the sum is clamped to 16
// bits and the clamped value is what the next predictions see.
//
// The console predicts with (s1 * f0 + s2 * f1 + 32) >> 6: rounded, the shift arithmetic.
// Truncating instead divides by 64 towards zero, as FFmpeg's decoder does; the benchmarks and
// the tests decode both ways to show what a stream coded for the console gives elsewhere.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

enum class VagPrediction { Console, Truncating };

inline std::vector<int16_t> reference_vag_decode(const uint8_t* data, size_t size,
                                                 VagPrediction prediction) {
    // {weight of s1, weight of s2} in 1/64 units; filters above 4 do not exist and predict 0.
    static constexpr int32_t weights[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};
    std::vector<int16_t> out;
    out.reserve(size / 16 * 28);
    int32_t s1 = 0, s2 = 0;
    for (size_t at = 0; at + 16 <= size; at += 16) {
        const uint8_t* block = data + at;
        const int filter = block[0] >> 4 < 5 ? block[0] >> 4 : 0;
        const int32_t f0 = weights[filter][0], f1 = weights[filter][1];
        const int shift = block[0] & 0xF;
        for (int n = 0; n < 28; ++n) {
            const int nibble = block[2 + n / 2] >> (n % 2 * 4) & 0xF;
            const int32_t code = int16_t(uint16_t(nibble << 12)) >> shift;
            const int32_t sum = s1 * f0 + s2 * f1;
            const int32_t predicted =
                prediction == VagPrediction::Console ? (sum + 32) >> 6 : sum / 64;
            const int32_t sample = std::clamp(code + predicted, -32768, 32767);
            out.push_back(int16_t(sample));
            s2 = s1;
            s1 = sample;
        }
    }
    return out;
}

inline std::vector<int16_t> reference_vag_decode(const std::vector<uint8_t>& data,
                                                 VagPrediction prediction) {
    return reference_vag_decode(data.data(), data.size(), prediction);
}
