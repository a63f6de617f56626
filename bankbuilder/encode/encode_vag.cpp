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

namespace {
// Why the sample cannot be coded (the warning, naming path), or empty.
std::string vag_refusal(const BankContext& bank, const std::string& path,
                        const SampleLayout& layout) {
    const uint32_t blocks = layout.length / VAG_FRAMES;
    if (blocks == 0) {
        // The length the file has, not the rounded one (which is always 0 here).
        char text[64];
        std::snprintf(text, sizeof text, "%u", layout.length);
        return path + " - ERROR!  File is less than 28 samples long! (length was " + text +
               " samples)";
    }
    if (!bank.libraries.enc_vag_init || !bank.libraries.enc_vag)
        return path + " - ERROR!  The VAG encoder library is not loaded";
    const int stride_estimate = std::max({bank.interleave_channels, layout.channels, 1});
    if (uint64_t{blocks} * VAG_BYTES * stride_estimate > INT32_MAX)
        return path + " - ERROR!  File is too long for a bank";
    return "";
}

// Codes the sample's channels block by block and places them in the working file from start,
// channel k at the bank's position interleave_offset + k of every frame.
class VagChannels {
  public:
    VagChannels(BankContext& bank, const SampleReader& reader, size_t blocks, long start)
        : bank_(bank), reader_(reader), blocks_(blocks), start_(start),
          stride_(std::max(bank.interleave_channels, 1)) {}

    void code_all(int channels) {
        const bool two =
            !bank_.interleaved && channels == 2 && blocks_ * VAG_BYTES <= SIDE_BY_SIDE_BYTES;
        const SpareCore spare(two ? bank_.cores : nullptr);
        if (spare) {
            // The second channel is coded whole into memory beside the first, then placed.
            std::vector<uint8_t> second(blocks_ * VAG_BYTES);
            run_side_by_side(
                true, [&] { place_channel(0); }, [&] { code_channel(1, second.data()); });
            if (!bank_.cancelled())
                write_pieces(bank_.working, start_, second.data(), blocks_, VAG_BYTES, stride_,
                             bank_.interleave_offset + 1);
        } else {
            for (int k = 0; k < channels && !bank_.cancelled(); ++k)
                place_channel(k);
        }
    }

  private:
    // Codes channel k's blocks [b0, b0 + n) into coded through values; the number coded (fewer
    // on a cancel). The library keeps the channel's state on the calling thread.
    size_t code(int k, size_t b0, size_t n, int16_t* values, uint8_t* coded) const {
        reader_.channel(k, static_cast<uint32_t>(b0 * VAG_FRAMES),
                        static_cast<uint32_t>(n * VAG_FRAMES), values);
        size_t i = 0;
        for (; i < n && !bank_.cancelled(); ++i)
            bank_.libraries.enc_vag(values + i * VAG_FRAMES, coded + i * VAG_BYTES,
                                    b0 + i + 1 == blocks_ ? VAG_ATTRIBUTE_LAST
                                                          : VAG_ATTRIBUTE_BODY);
        return i;
    }

    // Channel k read, coded and placed a stretch of blocks at a time.
    void place_channel(int k) {
        std::vector<int16_t> values(CHUNK_BLOCKS * VAG_FRAMES);
        std::vector<uint8_t> coded(CHUNK_BLOCKS * VAG_BYTES);
        bank_.libraries.enc_vag_init(1);
        for (size_t b0 = 0; b0 < blocks_ && !bank_.cancelled(); b0 += CHUNK_BLOCKS) {
            const size_t n = std::min(CHUNK_BLOCKS, blocks_ - b0);
            if (code(k, b0, n, values.data(), coded.data()) < n) break;
            write_pieces(bank_.working, start_ + static_cast<long>(b0 * VAG_BYTES * stride_),
                         coded.data(), n, VAG_BYTES, stride_, bank_.interleave_offset + k);
        }
    }

    // Channel k coded whole into out (blocks * 16 bytes).
    void code_channel(int k, uint8_t* out) const {
        std::vector<int16_t> values(CHUNK_BLOCKS * VAG_FRAMES);
        bank_.libraries.enc_vag_init(1);
        for (size_t b0 = 0; b0 < blocks_ && !bank_.cancelled(); b0 += CHUNK_BLOCKS) {
            const size_t n = std::min(CHUNK_BLOCKS, blocks_ - b0);
            if (code(k, b0, n, values.data(), out + b0 * VAG_BYTES) < n) break;
        }
    }

    BankContext& bank_;
    const SampleReader& reader_;
    const size_t blocks_;
    const long start_;
    const int stride_;
};
} // namespace

bool encode_vag(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                uint32_t& frames, std::vector<std::string>& warnings) {
    const SampleLayout layout = sample_layout(sample);
    const std::string refusal = vag_refusal(bank, path, layout);
    if (!refusal.empty()) {
        warnings.push_back(refusal);
        return false;
    }
    const SampleReader reader(sample);
    if (!reader.ok()) {
        warnings.push_back(path + " - ERROR!  Couldn't read the decoded sample");
        return false;
    }
    const size_t blocks = layout.length / VAG_FRAMES;
    const long start = begin_sample_data(bank, layout.channels);
    VagChannels(bank, reader, blocks, start).code_all(layout.channels);
    if (!bank.cancelled()) bank.interleave_offset += layout.channels;
    std::fseek(bank.working, 0, SEEK_END);
    bytes = static_cast<uint32_t>(static_cast<size_t>(std::max(bank.interleave_channels, 1)) *
                                  blocks * VAG_BYTES);
    frames = static_cast<uint32_t>(blocks * VAG_FRAMES);
    return !bank.cancelled();
}
