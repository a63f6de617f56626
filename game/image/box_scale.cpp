// SPDX-License-Identifier: MIT
#include "game/image/box_scale.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr int CHANNELS = 3;

// A 16-bit channel value becomes a byte by its high half. The value arrives as the double the
// box filter divides out; it goes through a 32-bit integer first, as a C conversion to a 16-bit
// type does on this platform.
uint8_t to_byte(double value) {
    // For example, 51400.3 becomes 51400 and then the byte 200.
    return static_cast<uint8_t>(static_cast<uint16_t>(static_cast<int32_t>(value)) >> 8);
}

// Exactly half in both directions: the rounded mean of each 2 x 2 block.
void halve(int width_in, const uint16_t* in, int width_out, int height_out, uint8_t* out) {
    // row is the input stride in shorts, and a is the block's top-left sample. Adding 2 rounds the
    // division by 4. For example, 1000+1001+1001+1001+2 = 4005, which gives 1001 and then the byte
    // 3.
    const size_t row = static_cast<size_t>(width_in) * CHANNELS;
    for (int i = 0; i < height_out; ++i)
        for (int j = 0; j < width_out; ++j)
            for (int k = 0; k < CHANNELS; ++k) {
                const size_t a = 2 * static_cast<size_t>(i) * row +
                                 2 * static_cast<size_t>(j) * CHANNELS + static_cast<size_t>(k);
                const unsigned sum =
                    unsigned{in[a]} + in[a + CHANNELS] + in[a + row] + in[a + row + CHANNELS] + 2;
                out[(static_cast<size_t>(i) * static_cast<size_t>(width_out) +
                     static_cast<size_t>(j)) *
                        CHANNELS +
                    static_cast<size_t>(k)] = static_cast<uint8_t>((sum / 4) >> 8);
            }
}

} // namespace

void box_scale_rgb16_to_rgb8(int width_in, int height_in, const uint16_t* in, int width_out,
                             int height_out, uint8_t* out) {
    // An exact half in both directions takes the simpler 2 x 2 path.
    if (width_in == width_out * 2 && height_in == height_out * 2) {
        halve(width_in, in, width_out, height_out, out);
        return;
    }
    // The arithmetic's types and order matter: the bytes must not move by one rounding.
    const float conv_y = static_cast<float>(height_in) / static_cast<float>(height_out);
    const float conv_x = static_cast<float>(width_in) / static_cast<float>(width_out);
    const float half_x = conv_x / 2, half_y = conv_y / 2;
    for (int i = 0; i < height_out; ++i) {
        float y = static_cast<float>(conv_y * (i + 0.5));
        float low_y, high_y;
        // When a side is enlarged, the box is one input pixel wide and centred on the sample
        // point.
        if (height_in > height_out) {
            high_y = y + half_y;
            low_y = y - half_y;
        } else {
            high_y = static_cast<float>(y + 0.5);
            low_y = static_cast<float>(y - 0.5);
        }
        for (int j = 0; j < width_out; ++j) {
            float x = static_cast<float>(conv_x * (j + 0.5));
            float low_x, high_x;
            if (width_in > width_out) {
                high_x = x + half_x;
                low_x = x - half_x;
            } else {
                high_x = static_cast<float>(x + 0.5);
                low_x = static_cast<float>(x - 0.5);
            }
            float totals[CHANNELS] = {};
            float area = 0;
            y = low_y;
            int y_int = static_cast<int>(std::floor(y));
            // The loop walks the input cells that the box overlaps, each weighted by the part of
            // it inside the box. The box from 0 to 1.5 takes all of cell 0 and half of cell 1.
            while (y < high_y) {
                // Indices wrap at the edges. Enlarging 2 rows to 4 gives a first box from -0.25 to
                // 0.75, and row -1 reads as row 1.
                const size_t y_index = static_cast<size_t>((y_int + height_in) % height_in);
                const float y_part = high_y < static_cast<float>(y_int + 1)
                                         ? high_y - y
                                         : static_cast<float>(y_int + 1) - y;
                x = low_x;
                int x_int = static_cast<int>(std::floor(x));
                while (x < high_x) {
                    const size_t x_index = static_cast<size_t>((x_int + width_in) % width_in);
                    const float x_part = high_x < static_cast<float>(x_int + 1)
                                             ? high_x - x
                                             : static_cast<float>(x_int + 1) - x;
                    const float part = x_part * y_part;
                    // area is the total weight of the box. The totals are divided by it, so
                    // partial cells count in proportion.
                    area += part;
                    const uint16_t* pixel =
                        in + (x_index + y_index * static_cast<size_t>(width_in)) * CHANNELS;
                    for (int k = 0; k < CHANNELS; ++k)
                        totals[k] += static_cast<float>(pixel[k]) * part;
                    ++x_int;
                    x = static_cast<float>(x_int);
                }
                ++y_int;
                y = static_cast<float>(y_int);
            }
            uint8_t* pixel = out + (static_cast<size_t>(i) * static_cast<size_t>(width_out) +
                                    static_cast<size_t>(j)) *
                                       CHANNELS;
            for (int k = 0; k < CHANNELS; ++k)
                pixel[k] = to_byte((totals[k] + 0.5) / area);
        }
    }
}
