// SPDX-License-Identifier: MIT
#include "wvctool/sample_decode.h"

#include <algorithm>

#include "codecs/dsptool/dsp_codec.h"
#include "codecs/encvag/vag_codec.h"
#include "codecs/ima/ima_adpcm.h"

namespace {

// Channel c's bytes when `channels` streams are interleaved in pieces of `piece` bytes (whole
// pieces of every channel only).
std::vector<uint8_t> channel_stream(std::span<const uint8_t> data, int channels, int c,
                                    size_t piece) {
    // Only whole rounds count: with 2 channels, 16-byte pieces and 40 bytes, rounds is 1 and the
    // last 8 bytes are dropped.
    const size_t rounds = data.size() / (piece * size_t(channels));
    std::vector<uint8_t> out(rounds * piece);
    for (size_t u = 0; u < rounds; ++u)
        std::copy_n(data.begin() + long((u * size_t(channels) + size_t(c)) * piece), piece,
                    out.begin() + long(u * piece));
    return out;
}

// Puts a channel's decoded values into the interleaved frames.
void put_channel(std::vector<int16_t>& frames, int channels, int c, const int16_t* values,
                 size_t count) {
    // n never exceeds the frames out holds, so a decoder giving more values than the header's
    // length writes nothing past the end.
    const size_t n = std::min(count, frames.size() / size_t(channels));
    for (size_t i = 0; i < n; ++i)
        frames[i * size_t(channels) + size_t(c)] = values[i];
}

} // namespace

std::vector<int16_t> decode_sample(const BankSample& sample, std::span<const uint8_t> file) {
    // Both clamps keep the span inside file: an offset past the end gives an empty span, and start
    // <= file.size() keeps the subtraction from wrapping.
    const uint64_t start = std::min<uint64_t>(sample.data_offset, file.size());
    const uint64_t size = std::min<uint64_t>(sample.header.length_bytes, file.size() - start);
    const std::span<const uint8_t> data = file.subspan(size_t(start), size_t(size));
    const int channels = sample.channels;
    const size_t C = size_t(channels);

    // Never more frames than the data can hold, whatever the header says.
    size_t frames = sample.header.length_samples;
    switch (sample.codec) {
    case Codec::PCM8:
        frames = std::min(frames, data.size() / C);
        break;
    case Codec::PCM16:
        frames = std::min(frames, data.size() / (2 * C));
        break;
    case Codec::VAG:
        frames = std::min(frames, data.size() / (VAG_BLOCK_BYTES * C) * VAG_BLOCK_SAMPLES);
        break;
    case Codec::GCADPCM:
        // DSP data is split into 2-byte pieces per channel, so each channel's share is rounded
        // down to whole pieces, then to whole DSP frames.
        frames = std::min(frames, data.size() / (2 * C) * 2 / DSP_FRAME_BYTES * DSP_FRAME_SAMPLES);
        break;
    case Codec::IMA_ADPCM:
    case Codec::XBOX_ADPCM:
        // Whole IMA blocks per channel only; a partial block at the end gives no frames.
        frames = std::min(frames, data.size() / (IMA_BLOCK_BYTES * C) * IMA_BLOCK_FRAMES);
        break;
    default:
        // Source copies and any other codec decode to nothing, before anything is allocated.
        return {};
    }
    // out starts as zeros, so a channel the decoder fills only partly, or not at all, is silent in
    // the rest.
    std::vector<int16_t> out(frames * C);

    switch (sample.codec) {
    case Codec::PCM8:
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int16_t(int8_t(data[i]) * 256);
        break;
    case Codec::PCM16:
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = int16_t(data[2 * i] | data[2 * i + 1] << 8);
        break;
    case Codec::VAG:
        // Channels take turns by 16-byte block, in a stereo sample as in an interleaved bank.
        for (int c = 0; c < channels; ++c) {
            const std::vector<uint8_t> s = channel_stream(data, channels, c, VAG_BLOCK_BYTES);
            // Room for every whole block of this channel's stream.
            std::vector<int16_t> v(s.size() / VAG_BLOCK_BYTES * VAG_BLOCK_SAMPLES);
            vag_decode_stream(s.data(), s.size(), v.data());
            put_channel(out, channels, c, v.data(), v.size());
        }
        break;
    case Codec::GCADPCM:
        // A channel with no DSP record is not decoded and stays zero; each decoded channel starts
        // from its record's coefficients and its history yn1, yn2.
        for (int c = 0; c < channels && size_t(c) < sample.dsp.size(); ++c) {
            const DspAdpcmInfo& r = sample.dsp[size_t(c)];
            int16_t coefs[16];
            for (int k = 0; k < 16; ++k)
                coefs[k] = int16_t(r.coef[k]);
            DspHistory history{int16_t(r.yn1), int16_t(r.yn2)};
            const std::vector<uint8_t> s = channel_stream(data, channels, c, 2);
            std::vector<int16_t> v(frames);
            size_t n = dsp_decode_stream(coefs, history, s.data(), s.size(), frames, v.data());
            put_channel(out, channels, c, v.data(), n);
        }
        break;
    case Codec::IMA_ADPCM:
    case Codec::XBOX_ADPCM:
        // The codec's own layout decodes all channels at once; the n it returns is taken as
        // frames, n * C values, cut to what out holds.
        if (!sample.interleaved && channels <= 2) {
            // The codec's own mono or stereo blocks.
            std::vector<int16_t> v(data.size() / (IMA_BLOCK_BYTES * C) * IMA_BLOCK_FRAMES * C);
            size_t n = ima_decode(data.data(), data.size(), channels, v.data());
            std::copy_n(v.begin(), std::min(n * C, out.size()), out.begin());
        } else {
            // Each channel coded as mono, the channels taking turns by 2-byte piece.
            for (int c = 0; c < channels; ++c) {
                const std::vector<uint8_t> s = channel_stream(data, channels, c, 2);
                std::vector<int16_t> v(s.size() / IMA_BLOCK_BYTES * IMA_BLOCK_FRAMES);
                size_t n = ima_decode(s.data(), s.size(), 1, v.data());
                put_channel(out, channels, c, v.data(), n);
            }
        }
        break;
    default:
        break;
    }
    return out;
}
