// SPDX-License-Identifier: MIT
// How far the VAG encoder is from what the format can give on the corpus signals. For each
// signal it prints the SNR of the library's encoder and of two searches far wider than any
// encoder driven one block at a time can afford, both checked by decoding what they write:
//   wide   block by block, every filter at every shift, a 32-path search over the codes (four
//          codes around each path's residual);
//   ahead  the whole stream at once: 8 streams survive from block to block, each extended by
//          every filter at every shift (an 8-path code search), the decision for a block taken
//          only at the end of the signal. It sees the samples of the blocks to come, which the
//          library's interface (one block per call) never shows an encoder.
// Every stream is coded for the console's decoder (rounded prediction) and measured with it;
// beside each figure, in brackets, the same bytes decoded with a truncating prediction, as
// FFmpeg's decoder has it.
// Usage: vag_ceiling_bench [kind ...]   (default: sweep)
#include "codecs/encvag/vag_codec.h"
#include "codecs/testing/codec_corpus.h"
#include "codecs/testing/vag_reference.h"
#include "platform/help_option.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int64_t NONE = std::numeric_limits<int64_t>::max();

struct Path {
    int32_t s1 = 0, s2 = 0;
    int64_t err = 0;
    std::array<int8_t, VAG_BLOCK_SAMPLES> codes{};
};

// The best code sequence for one filter and shift among `width` paths, each extended by the
// four codes around its residual; identical decoder states are kept once. Paths whose error
// reaches `bound` are dropped (err is NONE when none is left).
Path search_codes(int filter, int shift, const VagHistory& start, const int16_t* x, int width,
                  int64_t bound) {
    std::vector<Path> paths{Path{start.s1, start.s2, 0, {}}}, children;
    const int bits = VAG_MAX_SHIFT - shift;
    const int32_t step = int32_t{1} << bits;
    for (int n = 0; n < VAG_BLOCK_SAMPLES; ++n) {
        children.clear();
        for (const Path& path : paths) {
            const int32_t pred = vag_predict(filter, path.s1, path.s2);
            const int32_t below = std::clamp((x[n] - pred) >> bits, -8, 7);
            for (int32_t code = below - 1; code <= below + 2; ++code) {
                if (code < -8 || code > 7) continue;
                const int32_t out = pred + code * step;
                if (out < -32768 || out > 32767) continue; // as the library: no decoder clamp
                const int64_t e = x[n] - out;
                Path child = path;
                child.s2 = path.s1, child.s1 = out, child.err = path.err + e * e;
                child.codes[n] = static_cast<int8_t>(code);
                if (child.err < bound) children.push_back(child);
            }
        }
        std::sort(children.begin(), children.end(),
                  [](const Path& a, const Path& b) { return a.err < b.err; });
        paths.clear();
        for (const Path& c : children) {
            const bool seen = std::any_of(paths.begin(), paths.end(), [&](const Path& q) {
                return q.s1 == c.s1 && q.s2 == c.s2;
            });
            if (!seen) paths.push_back(c);
            if (static_cast<int>(paths.size()) == width) break;
        }
        if (paths.empty()) return Path{0, 0, NONE, {}};
    }
    return paths.front();
}

struct Choice {
    Path path;
    uint8_t block[VAG_BLOCK_BYTES];
};

// Every filter at every shift for the block at x, best first; choices costing more than
// `spread` times the best are left out.
std::vector<Choice> block_choices(const int16_t* x, const VagHistory& h, int width,
                                  int64_t spread) {
    std::vector<Choice> choices;
    int64_t best = NONE;
    for (int filter = 0; filter < VAG_FILTER_COUNT; ++filter)
        for (int shift = 0; shift <= VAG_MAX_SHIFT; ++shift) {
            const int64_t bound = best == NONE ? NONE : best * spread + 1;
            Choice c{search_codes(filter, shift, h, x, width, bound), {}};
            if (c.path.err == NONE) continue;
            best = std::min(best, c.path.err);
            c.block[0] = static_cast<uint8_t>(filter << 4 | shift);
            c.block[1] = VAG_FLAG_NONE;
            for (int i = 0; i < VAG_BLOCK_SAMPLES / 2; ++i)
                c.block[2 + i] = static_cast<uint8_t>((c.path.codes[2 * i] & 0xF) |
                                                      (c.path.codes[2 * i + 1] & 0xF) << 4);
            choices.push_back(c);
        }
    std::sort(choices.begin(), choices.end(),
              [](const Choice& a, const Choice& b) { return a.path.err < b.path.err; });
    while (!choices.empty() && choices.back().path.err > best * spread)
        choices.pop_back();
    return choices;
}

// The SNR of a stream as the console decodes it, and with a truncating prediction.
struct Snr {
    double console, truncating;
};

Snr decoded_snr(const std::vector<int16_t>& x, const std::vector<uint8_t>& data) {
    const std::vector<int16_t> c = reference_vag_decode(data, VagPrediction::Console),
                               t = reference_vag_decode(data, VagPrediction::Truncating);
    return {snr_db(x.data(), c.data(), c.size()), snr_db(x.data(), t.data(), t.size())};
}

Snr library_snr(const std::vector<int16_t>& x) {
    const size_t blocks = x.size() / VAG_BLOCK_SAMPLES;
    std::vector<uint8_t> data(blocks * VAG_BLOCK_BYTES);
    VagHistory h;
    for (size_t b = 0; b < blocks; ++b)
        vag_encode_block(h, x.data() + b * VAG_BLOCK_SAMPLES, VAG_FLAG_NONE,
                         data.data() + b * VAG_BLOCK_BYTES);
    return decoded_snr(x, data);
}

Snr wide_snr(const std::vector<int16_t>& x) {
    const size_t blocks = x.size() / VAG_BLOCK_SAMPLES;
    std::vector<uint8_t> data(blocks * VAG_BLOCK_BYTES);
    VagHistory h;
    for (size_t b = 0; b < blocks; ++b) {
        const Choice c = block_choices(x.data() + b * VAG_BLOCK_SAMPLES, h, 32, 1).front();
        std::copy(c.block, c.block + VAG_BLOCK_BYTES, data.begin() + b * VAG_BLOCK_BYTES);
        h = {c.path.s1, c.path.s2};
    }
    return decoded_snr(x, data);
}

Snr ahead_snr(const std::vector<int16_t>& x) {
    constexpr size_t STREAMS = 8;
    struct Stream {
        VagHistory h;
        int64_t err;
        size_t parent; // the stream of the block before that this one extends
        uint8_t block[VAG_BLOCK_BYTES];
    };
    const size_t blocks = x.size() / VAG_BLOCK_SAMPLES;
    std::vector<std::vector<Stream>> kept(blocks + 1);
    kept[0].push_back(Stream{{}, 0, 0, {}});
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<Stream> next;
        for (size_t p = 0; p < kept[b].size(); ++p) {
            const Stream& from = kept[b][p];
            for (const Choice& c : block_choices(x.data() + b * VAG_BLOCK_SAMPLES, from.h, 8, 2)) {
                Stream s{{c.path.s1, c.path.s2}, from.err + c.path.err, p, {}};
                std::copy(c.block, c.block + VAG_BLOCK_BYTES, s.block);
                next.push_back(s);
            }
        }
        std::sort(next.begin(), next.end(),
                  [](const Stream& a, const Stream& c) { return a.err < c.err; });
        for (const Stream& s : next) {
            const bool seen = std::any_of(kept[b + 1].begin(), kept[b + 1].end(), [&](auto& q) {
                return q.h.s1 == s.h.s1 && q.h.s2 == s.h.s2;
            });
            if (!seen) kept[b + 1].push_back(s);
            if (kept[b + 1].size() == STREAMS) break;
        }
    }
    std::vector<uint8_t> data(blocks * VAG_BLOCK_BYTES);
    for (size_t b = blocks, i = 0; b > 0; --b) {
        const Stream& s = kept[b][i];
        std::copy(s.block, s.block + VAG_BLOCK_BYTES, data.begin() + (b - 1) * VAG_BLOCK_BYTES);
        i = s.parent;
    }
    return decoded_snr(x, data);
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: vag_ceiling_bench [kind ...]   (default: sweep)\n"))
        return 0;
    std::set<std::string> kinds(argv + 1, argv + argc);
    if (kinds.empty()) kinds = {"sweep"};

    const std::vector<CorpusSignal> corpus = corpus_or_exit("vag_ceiling_bench_");
    std::printf("SNR of decode(encode(x)) in dB as the console decodes it (truncating "
                "prediction in brackets)\n%-12s %6s %17s %17s %17s\n",
                "signal", "rate", "library", "wide", "ahead");
    for (const auto& s : corpus) {
        if (!kinds.count(s.kind) || s.channels != 1) continue;
        const Snr l = library_snr(s.samples), w = wide_snr(s.samples), a = ahead_snr(s.samples);
        std::printf("%-12s %6d %8.2f (%6.2f) %8.2f (%6.2f) %8.2f (%6.2f)\n", s.kind.c_str(), s.rate,
                    l.console, l.truncating, w.console, w.truncating, a.console, a.truncating);
        std::fflush(stdout);
    }
    return 0;
}
