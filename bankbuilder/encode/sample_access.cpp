// SPDX-License-Identifier: MIT
// Decoded sample data for the codec encoders.
#include "bankbuilder/encode/sample_access.h"

#include <algorithm>
#include <cstring>

#include "wvc/wvc_format.h"

SampleLayout sample_layout(ZVOICE_SAMPLE sample) {
    const uint32_t mode = ZVOICE_Sample_GetMode(sample);
    SampleLayout l;
    l.channels = (mode & WVC_MODE_STEREO) ? 2 : 1;
    l.value_bytes = (mode & WVC_MODE_16BITS) ? 2 : 1;
    l.length = ZVOICE_Sample_GetLength(sample);
    return l;
}

SampleReader::SampleReader(ZVOICE_SAMPLE sample) : sample_(sample), layout_(sample_layout(sample)) {
    const uint64_t bytes = uint64_t{layout_.length} * layout_.channels * layout_.value_bytes;
    if (bytes == 0) {
        ok_ = true; // nothing to lock in an empty sample
        return;
    }
    if (bytes > INT32_MAX) return;
    if (!ZVOICE_Sample_Lock(sample, 0, static_cast<int>(bytes), &data_, &second_, &size_,
                            &second_size_))
        data_ = nullptr;
    ok_ = data_ && size_ >= bytes;
}

SampleReader::~SampleReader() {
    if (data_) ZVOICE_Sample_Unlock(sample_, data_, second_, size_, second_size_);
}

int16_t SampleReader::value(size_t index) const {
    if (layout_.value_bytes == 1)
        return static_cast<int16_t>(static_cast<const int8_t*>(data_)[index] * 256);
    int16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(data_) + index * 2, 2);
    return v;
}

void SampleReader::channel(int k, uint32_t first, uint32_t count, int16_t* out) const {
    const size_t c = static_cast<size_t>(layout_.channels);
    for (uint32_t f = 0; f < count; ++f)
        out[f] = value((size_t{first} + f) * c + static_cast<size_t>(k));
}

void SampleReader::frames(uint32_t first, uint32_t count, int16_t* out) const {
    const size_t c = static_cast<size_t>(layout_.channels);
    if (layout_.value_bytes == 2) {
        std::memcpy(out, static_cast<const uint8_t*>(data_) + size_t{first} * c * 2, count * c * 2);
        return;
    }
    for (size_t i = 0; i < count * c; ++i)
        out[i] = value(size_t{first} * c + i);
}

namespace {
// Stretches this short are separated through a small buffer.
constexpr size_t DIRECT_FRAMES = 32768;

// Turns n stereo frames at p into n left values followed by n right values: each half in
// turn, then the right values of the first half swapped with the left values of the second.
void unshuffle(int16_t* p, size_t n, std::vector<int16_t>& spare) {
    if (n <= DIRECT_FRAMES) {
        for (size_t f = 0; f < n; ++f)
            spare[f] = p[2 * f + 1];
        for (size_t f = 0; f < n; ++f)
            p[f] = p[2 * f];
        std::copy(spare.begin(), spare.begin() + static_cast<long>(n), p + n);
        return;
    }
    const size_t h = n / 2;
    unshuffle(p, h, spare);
    unshuffle(p + 2 * h, n - h, spare);
    std::rotate(p + h, p + 2 * h, p + 2 * h + (n - h));
}
} // namespace

int16_t* SampleReader::separate_channels() {
    if (layout_.value_bytes != 2) return nullptr;
    auto* values = static_cast<int16_t*>(data_);
    if (layout_.channels == 2 && layout_.length > 1) {
        std::vector<int16_t> spare(std::min<size_t>(layout_.length, DIRECT_FRAMES));
        unshuffle(values, layout_.length, spare);
    }
    return values;
}
