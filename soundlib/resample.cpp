// SPDX-License-Identifier: MIT
// Sample rate conversion through libsamplerate's sinc converter.
#include "soundlib/resample.h"

#include <samplerate.h>

#include <cmath>
#include <new>

namespace zelvo {

// Copies every frame through value(), so 8-bit and 16-bit data both become floats in -1..1 before
// any rate change.
std::vector<float> resample_for_mix(const SampleData& sample, int out_rate) {
    try {
        const int channels = sample.channels;
        std::vector<float> in(size_t(sample.frames) * channels);
        for (uint32_t f = 0; f < sample.frames; ++f)
            for (int c = 0; c < channels; ++c)
                in[size_t(f) * channels + c] = sample.value(f, c);
        // Equal rates skip the converter and return that copy.
        if (sample.rate == out_rate) return in;

        const double ratio = double(out_rate) / double(sample.rate);
        // Sized with 64 spare frames beyond the exact count: 1000 frames from 22050 to 44100 Hz
        // give ceil(2000) + 64 = 2064 frames.
        const size_t out_frames = size_t(std::ceil(double(sample.frames) * ratio)) + 64;
        std::vector<float> out(out_frames * channels);
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = long(sample.frames);
        data.data_out = out.data();
        data.output_frames = long(out_frames);
        data.src_ratio = ratio;
        // Marks this single call as all the input, so the converter's tail comes out too.
        data.end_of_input = 1;
        // A converter failure returns empty, the same as running out of memory.
        if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels) != 0) return {};
        // Trimmed to the frames the converter produced.
        out.resize(size_t(data.output_frames_gen) * channels);
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace zelvo
