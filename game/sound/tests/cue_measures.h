// SPDX-License-Identifier: MIT
// Measures that tell the game's sound cues apart: the spectral centroid, the loudness in
// third-octave bands and how alike two such band profiles are, and how strongly a stretch of sound
// repeats at a voice's pitch. Shared by the sample tests and the cue figures of make bench.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace cues {

struct Sound {
    std::vector<float> pcm; // mono (the first channel)
    int rate = 0;
};

inline Sound read_wav(const std::string& path) {
    SF_INFO info{};
    Sound s;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return s;
    std::vector<float> all(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    for (size_t i = 0; i < all.size(); i += size_t(info.channels))
        s.pcm.push_back(all[i]);
    s.rate = info.samplerate;
    return s;
}

// In-place radix-2 FFT; the size is a power of two.
inline void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The power spectrum summed over Hann-windowed frames of 2048 samples (hop 1024).
inline std::vector<double> power_spectrum(const Sound& s) {
    constexpr size_t N = 2048;
    std::vector<double> power(N / 2, 0.0);
    for (size_t start = 0; start + N / 2 < s.pcm.size() + N / 2; start += N / 2) {
        std::vector<std::complex<double>> frame(N);
        for (size_t i = 0; i < N; ++i) {
            const size_t at = start + i;
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(N));
            frame[i] = at < s.pcm.size() ? w * s.pcm[at] : 0.0;
        }
        fft(frame);
        for (size_t k = 0; k < N / 2; ++k)
            power[k] += std::norm(frame[k]);
    }
    return power;
}

inline double bin_hz(const Sound& s, size_t k) {
    return double(k) * s.rate / 2048.0;
}

// Where the spectrum's power balances, in hertz.
inline double centroid(const Sound& s) {
    const std::vector<double> p = power_spectrum(s);
    double sum = 0, weighted = 0;
    for (size_t k = 1; k < p.size(); ++k)
        sum += p[k], weighted += p[k] * bin_hz(s, k);
    return sum > 0 ? weighted / sum : 0;
}

// Loudness in dB of each third-octave band from 50 Hz to 16 kHz that holds a bin of the spectrum
// (a band narrower than the bins' spacing is left out rather than read as silence, which would
// make every two profiles look alike there).
inline std::vector<double> band_profile(const Sound& s) {
    const std::vector<double> p = power_spectrum(s);
    std::vector<double> bands;
    for (double lo = 50; lo < 16000; lo *= std::pow(2.0, 1.0 / 3)) {
        const double hi = lo * std::pow(2.0, 1.0 / 3);
        double e = 1e-12;
        int bins = 0;
        for (size_t k = 1; k < p.size(); ++k)
            if (bin_hz(s, k) >= lo && bin_hz(s, k) < hi) e += p[k], ++bins;
        if (bins > 0) bands.push_back(10 * std::log10(e));
    }
    return bands;
}

// Pearson correlation of two band profiles: 1 for sounds of the same spectral shape.
inline double profile_correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i)
        ma += a[i], mb += b[i];
    ma /= double(n), mb /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i)
        ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma),
            bb += (b[i] - mb) * (b[i] - mb);
    return ab / std::sqrt(aa * bb);
}

// The strongest normalised autocorrelation of the samples from `from` to `to` seconds at a lag of
// a pitch between lo_hz and hi_hz: near 1 for a voiced, steady tone, near 0 for noise.
inline double voicing(const Sound& s, double from, double to, double lo_hz, double hi_hz) {
    const size_t a = size_t(from * s.rate), b = std::min(s.pcm.size(), size_t(to * s.rate));
    double best = 0;
    for (size_t lag = size_t(s.rate / hi_hz); lag <= size_t(s.rate / lo_hz); ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = a; i + lag < b; ++i) {
            xy += double(s.pcm[i]) * s.pcm[i + lag];
            xx += double(s.pcm[i]) * s.pcm[i];
            yy += double(s.pcm[i + lag]) * s.pcm[i + lag];
        }
        if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
    }
    return best;
}

// The share of the power from `from` to `to` seconds that lies below `hz`.
inline double low_share(const Sound& s, double from, double to, double hz) {
    Sound part{{}, s.rate};
    const size_t a = size_t(from * s.rate), b = std::min(s.pcm.size(), size_t(to * s.rate));
    if (a < b) part.pcm.assign(s.pcm.begin() + long(a), s.pcm.begin() + long(b));
    const std::vector<double> p = power_spectrum(part);
    double low = 0, all = 0;
    for (size_t k = 1; k < p.size(); ++k)
        all += p[k], low += bin_hz(s, k) < hz ? p[k] : 0;
    return all > 0 ? low / all : 0;
}

} // namespace cues
