// SPDX-License-Identifier: MIT
// The IMA ADPCM encoder for the cross-platform IMA ADPCM and the Xbox XADPCM formats: the
// codec's own mono or stereo blocks, or in interleaved mode each channel coded as mono and
// interleaved in 2-byte pieces.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <vector>

#include "bankbuilder/encode/piece_writer.h"
#include "bankbuilder/encode/sample_access.h"
#include "bankbuilder/encode/side_by_side.h"
#include "bankbuilder/encoder.h"
#include "codecs/ima/ima_adpcm.h"

namespace {
// Blocks coded at a time: 64 frames each.
constexpr size_t CHUNK_BLOCKS = 1024;
} // namespace

bool encode_ima_adpcm(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample,
                      uint32_t& bytes, uint32_t& frames, std::vector<std::string>& warnings) {
    const SampleLayout layout = sample_layout(sample);
    const size_t blocks = (size_t{layout.length} + IMA_BLOCK_FRAMES - 1) / IMA_BLOCK_FRAMES;
    const size_t padded = blocks * IMA_BLOCK_FRAMES;
    const int c = layout.channels;
    if (uint64_t{blocks} * IMA_BLOCK_BYTES * std::max({bank.interleave_channels, c, 1}) >
        INT32_MAX) {
        warnings.push_back(path + " - ERROR!  File is too long for a bank");
        return false;
    }
    const SampleReader reader(sample);
    if (!reader.ok()) {
        warnings.push_back(path + " - ERROR!  Couldn't read the decoded sample");
        return false;
    }
    // A stretch of blocks at a time: read, padded with silence after the last frame, coded and
    // written.
    const bool interleaved = bank.interleaved;
    const int coded_channels = interleaved ? 1 : c;
    std::vector<int16_t> values(CHUNK_BLOCKS * IMA_BLOCK_FRAMES * coded_channels);
    std::vector<uint8_t> coded(CHUNK_BLOCKS * IMA_BLOCK_BYTES * coded_channels), right;
    // Reads the frames of blocks [b0, b0 + n) of channel k (every channel outside interleaved
    // mode) into values.
    auto read_blocks = [&](size_t b0, size_t n, int k) {
        const size_t first = b0 * IMA_BLOCK_FRAMES;
        const size_t have = std::min(n * IMA_BLOCK_FRAMES, size_t{layout.length} - first);
        if (interleaved)
            reader.channel(k, static_cast<uint32_t>(first), static_cast<uint32_t>(have),
                           values.data());
        else
            reader.frames(static_cast<uint32_t>(first), static_cast<uint32_t>(have), values.data());
        std::fill(values.begin() + static_cast<long>(have * coded_channels), values.end(), 0);
    };

    if (!interleaved) {
        begin_sample_data(bank, c); // coded data goes on at the end
        const bool two = c == 2 && blocks * IMA_BLOCK_BYTES * 2 <= SIDE_BY_SIDE_BYTES;
        const SpareCore spare(two ? bank.cores : nullptr);
        if (spare) {
            // Both threads take stretches of either channel as they come, so that neither waits
            // for the other at the end when other work slowed one of them. A stretch of blocks
            // depends on the ones before it only through the step index it starts with (each
            // block starts from its first value): every stretch is coded from the index 0, and
            // those after the first are mended once the stretch before them is final. Each channel
            // is coded into a buffer of its own (the channels' words share cache lines); the right
            // one's bytes then join the left's. Two threads for the whole sample: a thread started
            // for every stretch would spend more on starting than it codes.
            std::vector<uint8_t> all(blocks * IMA_BLOCK_BYTES * 2);
            right.resize(all.size());
            uint8_t* const out[2] = {all.data(), right.data()};
            const size_t stretches = (blocks + CHUNK_BLOCKS - 1) / CHUNK_BLOCKS;
            // The step index after each stretch as coded, channel by channel.
            std::vector<int> end_index(2 * stretches);
            std::atomic<size_t> next{0};
            // Reads blocks [b0, b0 + n) of both channels into frames_of.
            auto read_frames = [&](size_t b0, size_t n, int16_t* frames_of) {
                const size_t first = b0 * IMA_BLOCK_FRAMES;
                const size_t have = std::min(n * IMA_BLOCK_FRAMES, size_t{layout.length} - first);
                reader.frames(static_cast<uint32_t>(first), static_cast<uint32_t>(have), frames_of);
                std::fill(frames_of + have * 2, frames_of + n * IMA_BLOCK_FRAMES * 2, int16_t{0});
            };
            auto code_stretches = [&](std::vector<int16_t>& frames_of) {
                for (size_t t = next++; t < 2 * stretches && !bank.cancelled(); t = next++) {
                    const int k = static_cast<int>(t % 2);
                    const size_t b0 = t / 2 * CHUNK_BLOCKS, n = std::min(CHUNK_BLOCKS, blocks - b0);
                    read_frames(b0, n, frames_of.data());
                    int index = 0;
                    ima_encode_stereo_channel(frames_of.data(), n, k, index,
                                              out[k] + b0 * IMA_BLOCK_BYTES * 2);
                    end_index[t] = index;
                }
            };
            std::vector<int16_t> right_values(values.size());
            run_side_by_side(
                true, [&] { code_stretches(values); }, [&] { code_stretches(right_values); });
            // Each stretch coded from another index than the one its channel reaches is coded
            // again block by block until a block starts with the index coded there (a block's
            // header holds it): from there on, the bytes are the same.
            for (int k = 0; k < 2 && !bank.cancelled(); ++k) {
                int index = end_index[size_t(k)];
                for (size_t s = 1; s < stretches; ++s) {
                    const size_t b0 = s * CHUNK_BLOCKS, n = std::min(CHUNK_BLOCKS, blocks - b0);
                    size_t b = b0;
                    for (; b < b0 + n; ++b) {
                        uint8_t* block = out[k] + b * IMA_BLOCK_BYTES * 2;
                        if (block[4 * k + 2] == index) break;
                        read_frames(b, 1, values.data());
                        ima_encode_stereo_channel(values.data(), 1, k, index, block);
                    }
                    if (b < b0 + n) index = end_index[2 * s + size_t(k)];
                }
            }
            ima_copy_stereo_channel(right.data(), blocks, 1, all.data());
            // A failed write stays in the stream's error flag for the pipeline.
            if (!bank.cancelled()) std::fwrite(all.data(), 1, all.size(), bank.working);
        } else {
            int index[2] = {0, 0};
            for (size_t b0 = 0; b0 < blocks && !bank.cancelled(); b0 += CHUNK_BLOCKS) {
                const size_t n = std::min(CHUNK_BLOCKS, blocks - b0);
                read_blocks(b0, n, 0);
                if (c == 1)
                    ima_encode_mono(values.data(), n, index[0], coded.data());
                else
                    ima_encode_stereo(values.data(), n, index, coded.data());
                const size_t size = n * IMA_BLOCK_BYTES * c;
                // A failed write stays in the stream's error flag for the pipeline.
                if (std::fwrite(coded.data(), 1, size, bank.working) != size) break;
            }
        }
        bytes = static_cast<uint32_t>(blocks * IMA_BLOCK_BYTES * c);
    } else {
        for (int k = 0; k < c; ++k) {
            int index = 0;
            for (size_t b0 = 0; b0 < blocks && !bank.cancelled(); b0 += CHUNK_BLOCKS) {
                const size_t n = std::min(CHUNK_BLOCKS, blocks - b0);
                read_blocks(b0, n, k);
                ima_encode_mono(values.data(), n, index, coded.data());
                write_pieces(bank.working,
                             static_cast<long>(b0 * IMA_BLOCK_BYTES) * bank.interleave_channels,
                             coded.data(), n * IMA_BLOCK_BYTES / 2, 2, bank.interleave_channels,
                             bank.interleave_offset);
            }
            if (!bank.cancelled()) bank.interleave_offset += 1;
        }
        std::fseek(bank.working, 0, SEEK_END);
        bytes = static_cast<uint32_t>(IMA_BLOCK_BYTES * blocks * bank.interleave_channels);
    }
    frames = static_cast<uint32_t>(padded);
    return !bank.cancelled();
}
