// SPDX-License-Identifier: MIT
// Benchmark of the two encoder libraries, loaded by name as the bank builder loads them: the
// signal-to-noise ratio of decode(encode(x)) for every corpus signal, beside the reference
// encoders' figures for the reference set, and the encoding speed in samples per second
// (best of several runs over the whole corpus). Every channel is coded as the bank builder
// codes it, as a mono stream of its own. VAG is decoded as the console decodes it (rounded
// prediction, the figure that counts) and, beside it, with a truncating prediction as FFmpeg's
// decoder has it; our DSP decoder rounds as the format does. These are the figures of a bank
// built by wavecrate and played on its platform. On our own signals the builder's IMA ADPCM
// stands beside them: an adaptive step and no prediction filter, which the two filtered codecs
// should beat.
#include "codecs/dsptool/dsp_codec.h"
#include "codecs/dsptool/dsptool.h"
#include "codecs/encvag/encvag.h"
#include "codecs/encvag/vag_codec.h"
#include "codecs/ima/ima_adpcm.h"
#include "codecs/testing/codec_corpus.h"
#include "codecs/testing/loaded_library.h"
#include "codecs/testing/vag_reference.h"
#include "platform/help_option.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Vag {
    EncVagInitFn init;
    EncVagFn block;
};
struct Dsp {
    DsptoolGetBytesFn bytes;
    DsptoolEncodeFn encode;
};

std::vector<uint8_t> vag_encode(const Vag& vag, const std::vector<int16_t>& x) {
    const size_t blocks = x.size() / VAG_BLOCK_SAMPLES;
    std::vector<uint8_t> data(blocks * VAG_BLOCK_BYTES);
    vag.init(1);
    for (size_t b = 0; b < blocks; ++b)
        vag.block(x.data() + b * VAG_BLOCK_SAMPLES, data.data() + b * VAG_BLOCK_BYTES,
                  b + 1 == blocks ? ENCVAG_ATTR_END : ENCVAG_ATTR_BODY);
    return data;
}

std::vector<uint8_t> dsp_encode(const Dsp& dsp, std::vector<int16_t> x, DspAdpcmInfo& info) {
    std::vector<uint8_t> data(dsp.bytes(static_cast<uint32_t>(x.size())));
    dsp.encode(x.data(), data.data(), &info, static_cast<uint32_t>(x.size()));
    return data;
}

std::vector<int16_t> dsp_round_trip(const Dsp& dsp, const std::vector<int16_t>& x) {
    DspAdpcmInfo info{};
    const std::vector<uint8_t> data = dsp_encode(dsp, x, info);
    int16_t coefs[16];
    for (int i = 0; i < 16; ++i)
        coefs[i] = static_cast<int16_t>(info.coef[i]);
    std::vector<int16_t> out(x.size());
    DspHistory h;
    dsp_decode_stream(coefs, h, data.data(), data.size(), x.size(), out.data());
    return out;
}

std::vector<int16_t> ima_round_trip(const std::vector<int16_t>& x) {
    const size_t blocks = x.size() / IMA_BLOCK_FRAMES;
    std::vector<uint8_t> data(blocks * IMA_BLOCK_BYTES);
    int index = 0;
    ima_encode_mono(x.data(), blocks, index, data.data());
    std::vector<int16_t> out(blocks * IMA_BLOCK_FRAMES);
    ima_decode(data.data(), data.size(), 1, out.data());
    return out;
}

// The reference encoders' figures on the reference set, in dB, and what ours must reach:
// VAG at least 1 dB above its reference, DSP ADPCM at or above its reference.
struct Reference {
    const char* kind;
    double vag, dsp;
};
constexpr Reference REFERENCE[] = {{"speech", 30.2, 35.9},
                                   {"chord", 26.8, 35.3},
                                   {"pluck", 25.6, 37.6},
                                   {"sweep", 24.8, 41.7},
                                   {"pink", 21.8, 27.4}};
constexpr double VAG_MARGIN = 1.0;
constexpr double SPEED_TARGET = 10.0; // million samples per second, each library

double cpu_seconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Processor time rather than wall time: the machine is shared, and what matters is what one
// core does per second of its own time.
template <typename F> double best_seconds(int runs, F&& f) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const double t0 = cpu_seconds();
        f();
        best = std::min(best, cpu_seconds() - t0);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: codec_bench\nPrints the SNR and speed of the VAG and DSP ADPCM encoder "
                   "libraries.\n"))
        return 0;
    LoadedLibrary vag_lib("libencvag.so"), dsp_lib("libdsptool.so");
    if (!vag_lib.loaded() || !dsp_lib.loaded()) {
        std::fprintf(stderr, "cannot load the libraries: %s %s\n", vag_lib.error().c_str(),
                     dsp_lib.error().c_str());
        return 1;
    }
    const Vag vag{vag_lib.function<EncVagInitFn>("EncVagInit"),
                  vag_lib.function<EncVagFn>("EncVag")};
    const Dsp dsp{dsp_lib.function<DsptoolGetBytesFn>("getBytesForAdpcmBuffer"),
                  dsp_lib.function<DsptoolEncodeFn>("encode")};
    if (!vag.init || !vag.block || !dsp.bytes || !dsp.encode) {
        std::fprintf(stderr, "missing functions\n");
        return 1;
    }
    const std::vector<CorpusSignal> corpus = corpus_or_exit("codec_bench_");

    struct Figures {
        double vag, vag_truncating, dsp, ima;
    };
    const auto measure = [&](const CorpusSignal& s) {
        NoiseMeter v, vt, d, i;
        for (int c = 0; c < s.channels; ++c) {
            const std::vector<int16_t> x = channel_samples(s, c);
            const std::vector<uint8_t> coded = vag_encode(vag, x);
            const std::vector<int16_t> vo = reference_vag_decode(coded, VagPrediction::Console);
            const std::vector<int16_t> vto = reference_vag_decode(coded, VagPrediction::Truncating);
            const std::vector<int16_t> dout = dsp_round_trip(dsp, x);
            const std::vector<int16_t> io = ima_round_trip(x);
            v.add(x.data(), vo.data(), vo.size());
            vt.add(x.data(), vto.data(), vto.size());
            d.add(x.data(), dout.data(), dout.size());
            i.add(x.data(), io.data(), io.size());
        }
        return Figures{v.db(), vt.db(), d.db(), i.db()};
    };

    std::printf("Reference set: SNR of decode(encode(x)) in dB, ours beside the reference "
                "encoders' (VAG as the console decodes it; VAG trunc: the same bytes decoded "
                "with a truncating prediction)\n%-10s %6s %8s %10s %8s %8s %8s  %s\n",
                "signal", "rate", "VAG", "VAG trunc", "VAG ref", "DSP", "DSP ref", "targets");
    for (const auto& r : REFERENCE) {
        for (const auto& s : corpus) {
            if (!s.reference || s.kind != r.kind) continue;
            const Figures f = measure(s);
            const bool vag_ok = f.vag >= r.vag + VAG_MARGIN, dsp_ok = f.dsp >= r.dsp;
            std::printf("%-10s %6d %8.2f %10.2f %8.1f %8.2f %8.1f  %s\n", s.kind.c_str(), s.rate,
                        f.vag, f.vag_truncating, r.vag, f.dsp, r.dsp,
                        vag_ok && dsp_ok ? "met"
                        : vag_ok         ? "DSP short"
                        : dsp_ok         ? "VAG short"
                                         : "VAG and DSP short");
        }
    }
    std::printf("(targets: VAG at least %.0f dB above its reference, DSP at or above its)\n",
                VAG_MARGIN);

    std::printf("\nOur own signals (no reference figures)\n%-10s %6s %8s %8s %10s %8s %8s\n",
                "signal", "rate", "channels", "VAG", "VAG trunc", "DSP", "IMA");
    size_t total_samples = 0;
    for (const auto& s : corpus) {
        total_samples += s.samples.size();
        if (s.reference) continue;
        const Figures f = measure(s);
        std::printf("%-10s %6d %8d %8.2f %10.2f %8.2f %8.2f\n", s.kind.c_str(), s.rate, s.channels,
                    f.vag, f.vag_truncating, f.dsp, f.ima);
    }

    std::vector<std::vector<int16_t>> channels;
    for (const auto& s : corpus)
        for (int c = 0; c < s.channels; ++c)
            channels.push_back(channel_samples(s, c));
    const double tv = best_seconds(3, [&] {
        for (const auto& x : channels)
            vag_encode(vag, x);
    });
    const double td = best_seconds(3, [&] {
        DspAdpcmInfo info{};
        for (const auto& x : channels)
            dsp_encode(dsp, x, info);
    });
    const double n = static_cast<double>(total_samples);
    std::printf("\nencoding speed over %zu samples (best of 3 runs, processor time of one "
                "core; target %.0f)\n",
                total_samples, SPEED_TARGET);
    std::printf("VAG %8.2f million samples/s\n", n / tv / 1e6);
    std::printf("DSP %8.2f million samples/s\n", n / td / 1e6);
    return 0;
}
