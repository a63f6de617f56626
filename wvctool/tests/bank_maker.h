// SPDX-License-Identifier: MIT
// Small banks made in memory with the shared bank writer, mode rule and codecs: the
// inputs of the reader's tests and the seeds of its fuzz target.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "codecs/dsptool/dsp_codec.h"
#include "codecs/encvag/vag_codec.h"
#include "codecs/ima/ima_adpcm.h"
#include "wvc/bank_reader.h"
#include "wvc/bank_writer.h"
#include "wvc/paths.h"

namespace wvc_test {

// One sample as a test describes it, before encoding; make_bank turns a list of these into a bank.
struct MadeSample {
    std::string name;
    Codec codec = Codec::PCM16;
    int channels = 1;
    std::vector<int16_t> frames; // interleaved; for a source copy, ignored
    std::string source_bytes;    // a source copy's data
    // loop_end 0 means the whole input, capped by make_bank to what the encoder kept.
    uint32_t loop_start = 0, loop_end = 0;
};

// A repeatable test signal: a sweep on the left, a different tone on the right.
inline std::vector<int16_t> signal(size_t frames, int channels) {
    std::vector<int16_t> v(frames * size_t(channels));
    // Channel 0 sweeps, its phase growing with i squared, and every other channel holds one tone;
    // the amplitude of 12000 stays inside int16_t.
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v[i * size_t(channels) + size_t(c)] =
                int16_t(12000 * std::sin(c ? 0.07 * double(i) : 0.00002 * double(i) * double(i)));
    return v;
}

inline MadeSample made(const std::string& name, Codec codec, int channels, size_t frames,
                       uint32_t loop_start = 0) {
    // loop_end is left 0, so the loop runs to the end of what the encoder keeps.
    MadeSample s;
    s.name = name;
    s.codec = codec;
    s.channels = channels;
    s.frames = signal(frames, channels);
    s.loop_start = loop_start;
    return s;
}

// Lowest byte first: put_le(out, 0x1234, 2) appends 0x34, 0x12.
inline void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The sample's data as the builder's encoder writes it; frames gets the length it reports.
inline std::vector<uint8_t> encode(const MadeSample& s, uint32_t& frames,
                                   std::vector<DspAdpcmInfo>& records) {
    // C channels, L frames per channel; frames defaults to L, and only the VAG and IMA/Xbox cases
    // change it.
    const size_t C = size_t(s.channels), L = s.frames.size() / C;
    std::vector<uint8_t> out;
    frames = uint32_t(L);
    // Channel c's values, zero-padded or cut to n.
    auto channel = [&](size_t c, size_t n) {
        std::vector<int16_t> x(n, 0);
        for (size_t i = 0; i < std::min(n, L); ++i)
            x[i] = s.frames[i * C + c];
        return x;
    };
    switch (s.codec) {
    case Codec::PCM16:
        for (int16_t v : s.frames)
            put_le(out, uint16_t(v), 2);
        break;
    case Codec::PCM8:
        for (int16_t v : s.frames)
            out.push_back(uint8_t(int8_t(v / 256)));
        break;
    case Codec::VAG: {
        // VAG drops the tail that fills no block: 3000 frames are 107 blocks of 28, reported as
        // 2996 frames.
        const size_t blocks = L / VAG_BLOCK_SAMPLES;
        frames = uint32_t(blocks * VAG_BLOCK_SAMPLES);
        out.resize(blocks * VAG_BLOCK_BYTES * C);
        // Block b of channel c lands (b * C + c) blocks in, so the channels take turns block by
        // block.
        for (size_t c = 0; c < C; ++c) {
            std::vector<int16_t> x = channel(c, frames);
            VagHistory h;
            for (size_t b = 0; b < blocks; ++b)
                vag_encode_block(h, x.data() + b * VAG_BLOCK_SAMPLES, VAG_FLAG_NONE,
                                 out.data() + (b * C + c) * VAG_BLOCK_BYTES);
        }
        break;
    }
    case Codec::GCADPCM: {
        const size_t size = dsp_bytes_for_samples(L);
        out.resize(size * C);
        for (size_t c = 0; c < C; ++c) {
            std::vector<int16_t> x = channel(c, L);
            std::vector<uint8_t> adpcm(size);
            int16_t coefs[16];
            dsp_encode_channel(x.data(), L, adpcm.data(), coefs);
            DspAdpcmInfo r;
            for (int k = 0; k < 16; ++k)
                r.coef[k] = uint16_t(coefs[k]);
            // pred_scale is the first byte of this channel's ADPCM stream, taken before
            // interleaving.
            r.pred_scale = adpcm[0];
            // The loop context is taken at loop_start when it lies inside the input, and at the
            // start otherwise.
            const size_t loop_at = s.loop_start < L ? s.loop_start : 0;
            DspLoopContext lc = dsp_loop_context(coefs, adpcm.data(), loop_at);
            r.loop_pred_scale = lc.pred_scale;
            r.loop_yn1 = uint16_t(lc.yn1);
            r.loop_yn2 = uint16_t(lc.yn2);
            records.push_back(r);
            // Channels take turns by 2-byte piece, the layout that decode_sample's channel_stream
            // undoes.
            for (size_t p = 0; p < size / 2; ++p)
                std::memcpy(out.data() + (p * C + c) * 2, adpcm.data() + 2 * p, 2);
        }
        break;
    }
    case Codec::IMA_ADPCM:
    case Codec::XBOX_ADPCM: {
        // IMA rounds up to whole blocks and zero-pads the input, so frames reports the padded
        // length rather than the input's.
        const size_t blocks = (L + IMA_BLOCK_FRAMES - 1) / IMA_BLOCK_FRAMES;
        frames = uint32_t(blocks * IMA_BLOCK_FRAMES);
        std::vector<int16_t> padded(s.frames);
        padded.resize(size_t(frames) * C, 0);
        out.resize(blocks * IMA_BLOCK_BYTES * C);
        int index[2] = {0, 0};
        if (C == 1)
            ima_encode_mono(padded.data(), blocks, index[0], out.data());
        else
            ima_encode_stereo(padded.data(), blocks, index, out.data());
        break;
    }
    default:
        // A source copy keeps its bytes as they are, and frames stays the input length.
        out.assign(s.source_bytes.begin(), s.source_bytes.end());
        break;
    }
    return out;
}

// A whole bank of these samples, as a single-mode build writes it.
inline std::vector<uint8_t> make_bank(const std::vector<MadeSample>& samples,
                                      bool small_headers = false) {
    WvcFileHeader file;
    std::memcpy(file.id, "WVC3", 4);
    file.version = WVC_VERSION;
    std::vector<uint8_t> headers, data;
    // Set once any sample is GCADPCM; it decides the padding at the end.
    bool gamecube = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        const MadeSample& s = samples[i];
        uint32_t frames = 0;
        std::vector<DspAdpcmInfo> records;
        const std::vector<uint8_t> bytes = encode(s, frames, records);
        uint32_t mode = (s.codec == Codec::PCM8 ? WVC_MODE_8BITS : WVC_MODE_16BITS) |
                        (s.channels == 2 ? WVC_MODE_STEREO : WVC_MODE_MONO);
        const int32_t format = s.codec == Codec::VAG          ? FORMAT_VAG
                               : s.codec == Codec::GCADPCM    ? FORMAT_GCADPCM
                               : s.codec == Codec::XBOX_ADPCM ? FORMAT_XADPCM
                               : s.codec == Codec::IMA_ADPCM  ? FORMAT_IMA_ADPCM
                                                              : FORMAT_PCM;
        const int32_t platform = s.codec == Codec::VAG          ? PLATFORM_PS2
                                 : s.codec == Codec::GCADPCM    ? PLATFORM_GAMECUBE
                                 : s.codec == Codec::XBOX_ADPCM ? PLATFORM_XBOX
                                                                : PLATFORM_CROSS;
        gamecube = gamecube || s.codec == Codec::GCADPCM;
        if (s.codec == Codec::SOURCE) file.flags |= WVC_FLAG_SOURCE_FORMAT;
        WvcSampleHeader h;
        // size counts one DSP record per channel after the fixed header; other codecs have none.
        h.size = uint16_t(WVC_SAMPLE_HEADER_SIZE + WVC_DSP_INFO_SIZE * records.size());
        fill_name_field(h.name, s.name);
        h.length_samples = frames;
        h.length_bytes = uint32_t(bytes.size());
        h.loop_start = s.loop_start;
        // As the builder does, the loop lies inside what the encoder kept.
        h.loop_end = std::min(
            s.loop_end ? s.loop_end : uint32_t(s.frames.size() / size_t(s.channels)), frames);
        // With loop_end 0 on a 3000-frame VAG sample, loop_end is min(3000, 2996) = 2996, and
        // loop_start is then held to at most that.
        h.loop_start = std::min(h.loop_start, h.loop_end);
        h.mode = bank_mode_word(mode, platform, format, false);
        h.default_frequency = 22050;
        h.default_volume = 255;
        h.default_pan = 128;
        h.default_priority = 128;
        h.num_channels = uint16_t(s.channels);
        // Only samples after the first get small headers, so the first always carries a full one.
        const bool small = small_headers && i > 0;
        if (small) {
            auto b = serialize(WvcSmallSampleHeader{h.length_samples, h.length_bytes});
            headers.insert(headers.end(), b.begin(), b.end());
        } else {
            auto b = serialize(h);
            headers.insert(headers.end(), b.begin(), b.end());
        }
        // DSP records follow each sample's header, small or full.
        for (const DspAdpcmInfo& r : records) {
            auto b = serialize(r);
            headers.insert(headers.end(), b.begin(), b.end());
        }
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    if (small_headers) file.flags |= WVC_FLAG_BASIC_HEADERS;
    file.num_samples = int32_t(samples.size());
    file.sample_headers_size = int32_t(headers.size());
    file.data_size = int32_t(data.size());
    auto head = serialize(file);
    std::vector<uint8_t> bank(head.begin(), head.end());
    bank.insert(bank.end(), headers.begin(), headers.end());
    bank.insert(bank.end(), data.begin(), data.end());
    // A bank holding GCADPCM is padded with zeros to a multiple of 32 bytes.
    if (gamecube)
        while (bank.size() % 32)
            bank.push_back(0);
    return bank;
}

} // namespace wvc_test
