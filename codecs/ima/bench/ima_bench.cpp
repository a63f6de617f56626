// SPDX-License-Identifier: MIT
// Benchmark of the IMA ADPCM codec on the generated corpus: SNR of decode(encode(x)) per signal
// and the encoding speed (processor time of one core, best of 3 runs).
#include "codecs/ima/ima_adpcm.h"
#include "codecs/testing/codec_corpus.h"
#include "platform/help_option.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Processor time of this process rather than wall time, in seconds, so the measured speed is less
// affected by other load on the machine.
double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

std::vector<uint8_t> encode(const std::vector<int16_t>& x, std::vector<int16_t>& padded) {
    // Rounds up to whole blocks and pads the tail with zeros, because the encoder takes whole
    // blocks only; padded hands that copy back so the caller can size its decode buffer.
    const size_t blocks = (x.size() + IMA_BLOCK_FRAMES - 1) / IMA_BLOCK_FRAMES;
    padded.assign(blocks * IMA_BLOCK_FRAMES, 0);
    std::copy(x.begin(), x.end(), padded.begin());
    std::vector<uint8_t> out(blocks * IMA_BLOCK_BYTES);
    // Each channel's coding starts from index 0, as a fresh stream.
    int index = 0;
    ima_encode_mono(padded.data(), blocks, index, out.data());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: ima_bench\nPrints the IMA ADPCM codec's SNR per signal and its encoding "
                   "speed.\n"))
        return 0;
    const std::vector<CorpusSignal> corpus = corpus_or_exit("ima_bench_");
    std::printf("IMA ADPCM: SNR of decode(encode(x)) in dB, every channel coded as mono\n"
                "%-11s %6s %8s\n",
                "signal", "rate", "IMA");
    size_t total = 0;
    for (const auto& s : corpus) {
        NoiseMeter meter;
        for (int c = 0; c < s.channels; ++c) {
            const std::vector<int16_t> x = channel_samples(s, c);
            std::vector<int16_t> padded;
            const std::vector<uint8_t> data = encode(x, padded);
            std::vector<int16_t> out(padded.size());
            ima_decode(data.data(), data.size(), 1, out.data());
            // Only the first x.size() samples are measured, so the zero padding never enters the
            // SNR.
            meter.add(x.data(), out.data(), x.size());
        }
        std::printf("%-11s %6d %8.2f\n", s.kind.c_str(), s.rate, meter.db());
        // Sums s.samples.size() over the corpus as the count that the speed figure divides by.
        total += s.samples.size();
    }
    // The fastest of three runs is kept, since it is the one least slowed by other work.
    double best = 1e30;
    for (int r = 0; r < 3; ++r) {
        const double t0 = cpu_seconds();
        std::vector<int16_t> padded;
        for (const auto& s : corpus)
            for (int c = 0; c < s.channels; ++c)
                encode(channel_samples(s, c), padded);
        best = std::min(best, cpu_seconds() - t0);
    }
    std::printf("\nencoding speed: %.2f million samples/s\n", double(total) / best / 1e6);
    return 0;
}
