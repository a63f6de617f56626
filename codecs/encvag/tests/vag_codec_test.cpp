// SPDX-License-Identifier: MIT
// The VAG block codec: decoding rules pinned by a small fixture, exact round trips of
// representable signals, and streams that never rely on the decoder's clamping.
#include "codecs/encvag/vag_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Five blocks at shift 12 (a code is its own value) unless said: filter 0 ending on -8; filter 1
// from there: -8 * 60 / 64 = -7.5 rounds up to -7, then -6.56 to -7, and -7 stays (truncating
// would decay to 0); filter 0 at shift 11 ending on 8; filter 1: 7.5 rounds up to 8, which
// stays; filter 4 with two codes of 7. Then apart: filter 0 at shift 0 ending on 7 << 12, and
// filter 1 at shift 0 with a code of 7: 26880 + 28672 clamps to 32767, and the clamped value
// predicts the next sample (32767 * 60 / 64 = 30719.06; the unclamped sum would give 52080).
TEST(VagDecode, RoundedPredictionClampAndClampedHistory) {
    std::array<uint8_t, 5 * VAG_BLOCK_BYTES> bytes{};
    const auto block = [&](int b) { return bytes.data() + b * VAG_BLOCK_BYTES; };
    block(0)[0] = 0x0C, block(0)[15] = 0x80;
    block(1)[0] = 0x1C;
    block(2)[0] = 0x0B, block(2)[15] = 0x40;
    block(3)[0] = 0x1C;
    block(4)[0] = 0x4C, block(4)[2] = 0x77;
    std::array<uint8_t, 2 * VAG_BLOCK_BYTES> clamp{};
    clamp[0] = 0x00, clamp[15] = 0x70;
    clamp[16] = 0x10, clamp[18] = 0x07;
    std::vector<int16_t> out(5 * VAG_BLOCK_SAMPLES);
    ASSERT_EQ(vag_decode_stream(bytes.data(), bytes.size(), out.data()), out.size());
    const auto run = [&](int from, int n) {
        return std::vector<int16_t>(out.begin() + from, out.begin() + from + n);
    };
    EXPECT_EQ(run(27, 4), (std::vector<int16_t>{-8, -7, -7, -7}));
    EXPECT_EQ(out[2 * 28 - 1], -7);
    EXPECT_EQ(run(3 * 28 - 1, 4), (std::vector<int16_t>{8, 8, 8, 8}));
    // Filter 4 from 8, 8: (976 - 480 + 32) >> 6 = 8, plus 7 gives 15; then 21 + 7 = 28; then
    // (3416 - 900 + 32) >> 6 = 39 and (4758 - 1680 + 32) >> 6 = 48.
    EXPECT_EQ(run(4 * 28, 4), (std::vector<int16_t>{15, 28, 39, 48}));
    std::vector<int16_t> clamped(2 * VAG_BLOCK_SAMPLES);
    vag_decode_stream(clamp.data(), clamp.size(), clamped.data());
    EXPECT_EQ(std::vector<int16_t>(clamped.begin() + 27, clamped.begin() + 30),
              (std::vector<int16_t>{28672, 32767, 30719}));
}

TEST(VagDecode, PartialBlocksAreIgnoredAndAnyHeaderDecodes) {
    std::array<uint8_t, 40> bytes;
    bytes.fill(0xFF); // filter 15, shift 15: neither exists
    std::vector<int16_t> out(2 * VAG_BLOCK_SAMPLES);
    EXPECT_EQ(vag_decode_stream(bytes.data(), bytes.size(), out.data()), 56u);
}

// Blocks of random codes, filters and shifts decode to a signal the encoder must find again
// exactly: it searches the filters and shifts against the real reconstruction and carries
// the history from block to block.
TEST(VagEncode, RecoversEveryRepresentableSignalExactly) {
    std::mt19937 rng(7);
    const int blocks = 60;
    std::vector<uint8_t> bytes(blocks * VAG_BLOCK_BYTES);
    for (int b = 0; b < blocks; ++b) {
        uint8_t* blk = bytes.data() + b * VAG_BLOCK_BYTES;
        blk[0] = static_cast<uint8_t>((rng() % 5) << 4 | (6 + rng() % 7));
        for (int i = 2; i < VAG_BLOCK_BYTES; ++i)
            blk[i] = static_cast<uint8_t>(rng());
    }
    std::vector<int16_t> signal(blocks * VAG_BLOCK_SAMPLES);
    vag_decode_stream(bytes.data(), bytes.size(), signal.data());
    // Only meaningful when the decoder never had to clamp.
    ASSERT_LT(*std::max_element(signal.begin(), signal.end()), 32767);
    ASSERT_GT(*std::min_element(signal.begin(), signal.end()), -32768);

    VagHistory h;
    std::vector<uint8_t> coded(bytes.size());
    for (int b = 0; b < blocks; ++b)
        EXPECT_EQ(vag_encode_block(h, signal.data() + b * VAG_BLOCK_SAMPLES, VAG_FLAG_NONE,
                                   coded.data() + b * VAG_BLOCK_BYTES),
                  0)
            << "block " << b;
    std::vector<int16_t> again(signal.size());
    vag_decode_stream(coded.data(), coded.size(), again.data());
    EXPECT_EQ(again, signal);
}

// Full-scale edges: a square wave between the extremes, a lone -32768 and a lone 32767 spike.
// The stream must decode the same whether or not a decoder clamps, and stay close to the input.
TEST(VagEncode, FullScaleSignalsNeverNeedTheDecoderToClamp) {
    std::vector<int16_t> x(VAG_BLOCK_SAMPLES * 12, 0);
    for (size_t i = 0; i < 8 * 28; ++i)
        x[i] = (i / 9) % 2 ? 32767 : -32768;
    x[8 * 28 + 5] = -32768;
    x[10 * 28 + 3] = 32767;
    VagHistory h;
    std::vector<uint8_t> coded(x.size() / 28 * 16);
    for (size_t b = 0; b < x.size() / 28; ++b)
        vag_encode_block(h, x.data() + b * 28, VAG_FLAG_NONE, coded.data() + b * 16);

    int32_t s1 = 0, s2 = 0;
    double signal = 0, noise = 0;
    for (size_t b = 0; b < coded.size() / 16; ++b) {
        const uint8_t* blk = coded.data() + b * 16;
        ASSERT_LE(blk[0] >> 4, 4);
        ASSERT_LE(blk[0] & 0xF, VAG_MAX_SHIFT);
        for (int n = 0; n < 28; ++n) {
            const int nib = (blk[2 + n / 2] >> (4 * (n & 1))) & 0xF;
            const int32_t v = (nib >= 8 ? nib - 16 : nib) * (1 << (12 - (blk[0] & 0xF))) +
                              vag_predict(blk[0] >> 4, s1, s2);
            ASSERT_GE(v, -32768) << "sample " << b * 28 + n;
            ASSERT_LE(v, 32767) << "sample " << b * 28 + n;
            const double e = x[b * 28 + n] - v;
            signal += double(x[b * 28 + n]) * x[b * 28 + n];
            noise += e * e;
            s2 = s1;
            s1 = v;
        }
    }
    EXPECT_GT(signal / noise, 100.0); // better than 20 dB even on a full-scale square
}

// A steady 2 kHz tone at 22050 Hz, at the level where the finer of the two useful steps leaves
// a few residuals per block just beyond its codes: coded greedily they clip and the coarser
// step wins (41.8 dB); searched, the finer step holds them (43.4 dB).
TEST(VagEncode, SteadyToneKeepsTheFinerStepWhenAFewResidualsOvershootIt) {
    const int blocks = 400;
    std::vector<int16_t> x(blocks * VAG_BLOCK_SAMPLES);
    for (size_t n = 0; n < x.size(); ++n)
        x[n] =
            static_cast<int16_t>(std::lround(0.75 * 32767 * std::sin(2 * M_PI * 2000 / 22050 * n)));
    VagHistory h;
    std::vector<uint8_t> coded(blocks * VAG_BLOCK_BYTES);
    for (int b = 0; b < blocks; ++b)
        vag_encode_block(h, x.data() + b * VAG_BLOCK_SAMPLES, VAG_FLAG_NONE,
                         coded.data() + b * VAG_BLOCK_BYTES);
    std::vector<int16_t> y(x.size());
    vag_decode_stream(coded.data(), coded.size(), y.data());
    double signal = 0, noise = 0;
    for (size_t n = 0; n < x.size(); ++n) {
        signal += double(x[n]) * x[n];
        noise += double(x[n] - y[n]) * (x[n] - y[n]);
    }
    EXPECT_GT(10 * std::log10(signal / noise), 43.1);
}

} // namespace
