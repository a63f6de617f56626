// SPDX-License-Identifier: MIT
// The PlayStation 2 VAG encoder: 28-sample blocks through the VAG library, 16 bytes each,
// channels interleaved block by block.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "bankbuilder/encode/encoder_libraries.h"
#include "bankbuilder/encode/piece_writer.h"
#include "bankbuilder/encode/sample_access.h"
#include "bankbuilder/encode/side_by_side.h"
#include "bankbuilder/encoder.h"

namespace {
constexpr uint32_t VAG_FRAMES = 28;
constexpr size_t VAG_BYTES = 16;
constexpr int VAG_ATTRIBUTE_BODY = 3;
constexpr int VAG_ATTRIBUTE_LAST = 4;
// Blocks read and coded at a time: 28 frames each.
constexpr size_t CHUNK_BLOCKS = 4096;
} // namespace

bool encode_vag(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                uint32_t& frames, std::vector<std::string>& warnings) {
    const SampleLayout layout = sample_layout(sample);
    const uint32_t rounded = layout.length / VAG_FRAMES * VAG_FRAMES;
    if (rounded < VAG_FRAMES) {
        // The length the file has, not the rounded one (which is always 0 here).
        char text[64];
        std::snprintf(text, sizeof text, "%u", layout.length);
        warnings.push_back(path + " - ERROR!  File is less than 28 samples long! (length was " +
                           text + " samples)");
        return false;
    }
    if (!bank.libraries.enc_vag_init || !bank.libraries.enc_vag) {
        warnings.push_back(path + " - ERROR!  The VAG encoder library is not loaded");
        return false;
    }
    const size_t blocks = rounded / VAG_FRAMES;
    const int stride_estimate = std::max({bank.interleave_channels, layout.channels, 1});
    if (uint64_t{blocks} * VAG_BYTES * stride_estimate > INT32_MAX) {
        warnings.push_back(path + " - ERROR!  File is too long for a bank");
        return false;
    }
    const SampleReader reader(sample);
    if (!reader.ok()) {
        warnings.push_back(path + " - ERROR!  Couldn't read the decoded sample");
        return false;
    }

    long start = 0;
    if (!bank.interleaved) {
        bank.interleave_channels = layout.channels;
        bank.interleave_offset = 0;
        std::fseek(bank.working, 0, SEEK_END);
        start = std::ftell(bank.working);
    }
    const int stride = std::max(bank.interleave_channels, 1);
    // Codes channel k's blocks [b0, b0 + n) into coded through values; the number coded (fewer
    // on a cancel).
    auto code = [&](int k, size_t b0, size_t n, int16_t* values, uint8_t* coded) {
        reader.channel(k, static_cast<uint32_t>(b0 * VAG_FRAMES),
                       static_cast<uint32_t>(n * VAG_FRAMES), values);
        size_t i = 0;
        for (; i < n && !bank.cancelled(); ++i)
            bank.libraries.enc_vag(values + i * VAG_FRAMES, coded + i * VAG_BYTES,
                                   b0 + i + 1 == blocks ? VAG_ATTRIBUTE_LAST : VAG_ATTRIBUTE_BODY);
        return i;
    };
    // Each channel is read, coded and placed a stretch of blocks at a time.
    std::vector<int16_t> values(CHUNK_BLOCKS * VAG_FRAMES);
    std::vector<uint8_t> coded(CHUNK_BLOCKS * VAG_BYTES);
    auto place_channel = [&](int k) {
        bank.libraries.enc_vag_init(1);
        for (size_t b0 = 0; b0 < blocks && !bank.cancelled(); b0 += CHUNK_BLOCKS) {
            const size_t n = std::min(CHUNK_BLOCKS, blocks - b0);
            if (code(k, b0, n, values.data(), coded.data()) < n) break;
            write_pieces(bank.working, start + static_cast<long>(b0 * VAG_BYTES * stride),
                         coded.data(), n, VAG_BYTES, stride, bank.interleave_offset + k);
        }
    };
    if (bank.split_channels && !bank.interleaved && layout.channels == 2 &&
        blocks * VAG_BYTES <= SIDE_BY_SIDE_BYTES) {
        // The second channel is coded whole into memory beside the first, then placed.
        std::vector<uint8_t> second(blocks * VAG_BYTES);
        run_side_by_side(
            true, [&] { place_channel(0); },
            [&] {
                std::vector<int16_t> own(CHUNK_BLOCKS * VAG_FRAMES);
                bank.libraries.enc_vag_init(1);
                for (size_t b0 = 0; b0 < blocks && !bank.cancelled(); b0 += CHUNK_BLOCKS) {
                    const size_t n = std::min(CHUNK_BLOCKS, blocks - b0);
                    if (code(1, b0, n, own.data(), second.data() + b0 * VAG_BYTES) < n) break;
                }
            });
        if (!bank.cancelled())
            write_pieces(bank.working, start, second.data(), blocks, VAG_BYTES, stride, 1);
    } else {
        for (int k = 0; k < layout.channels && !bank.cancelled(); ++k)
            place_channel(k);
    }
    if (!bank.cancelled()) bank.interleave_offset += layout.channels;
    std::fseek(bank.working, 0, SEEK_END);
    bytes = static_cast<uint32_t>(static_cast<size_t>(stride) * blocks * VAG_BYTES);
    frames = rounded;
    return !bank.cancelled();
}
