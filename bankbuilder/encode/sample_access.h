// SPDX-License-Identifier: MIT
// Reading a loaded sample for the codec encoders: its layout from the mode word, and its decoded
// values as signed 16-bit numbers (8-bit values times 256), a stretch at a time, so that an
// encoder needs no second copy of a long sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soundlib/zelvo.h"

struct SampleLayout {
    int channels = 1;    // 2 for stereo, else 1
    int value_bytes = 2; // 2 for 16-bit, else 1
    uint32_t length = 0; // frames
};

SampleLayout sample_layout(ZVOICE_SAMPLE sample);

// Holds the sample's decoded data locked while it lives.
class SampleReader {
  public:
    explicit SampleReader(ZVOICE_SAMPLE sample);
    ~SampleReader();
    SampleReader(const SampleReader&) = delete;
    SampleReader& operator=(const SampleReader&) = delete;

    // False when the data could not be locked (an empty sample reads fine).
    bool ok() const { return ok_; }
    const SampleLayout& layout() const { return layout_; }

    // Channel k of frames [first, first + count) into out.
    void channel(int k, uint32_t first, uint32_t count, int16_t* out) const;
    // Frames [first, first + count), every channel, interleaved, into out.
    void frames(uint32_t first, uint32_t count, int16_t* out) const;

    // A 16-bit sample's values rearranged in place so that channel k fills [k * length,
    // (k + 1) * length): every channel whole without a copy. The sample's data stays in that
    // order until it is freed. Null for 8-bit data and for an empty sample.
    int16_t* separate_channels();

  private:
    int16_t value(size_t index) const;

    ZVOICE_SAMPLE sample_;
    SampleLayout layout_;
    void* data_ = nullptr;
    void* second_ = nullptr;
    unsigned int size_ = 0, second_size_ = 0;
    bool ok_ = false;
};
