// SPDX-License-Identifier: MIT
// Test signals for the codec tests and benchmarks, made at run time with Debian's espeak-ng and
// sox into a temporary folder, as signed 16-bit samples. Every one is repeatable: sox runs with
// -R (the same dither and noise on every run) and espeak-ng speaks the same way every time.
//
// Five form the reference set, made as the reference encoders' figures were measured: speech,
// a sine sweep, plucked strings, pink noise and a square/sawtooth chord, mono, each at its own
// rate. The others stand for the music and effects that banks hold besides: sustained pure
// tones at several pitches, levels and rates (quiet ones and a slow decay among them),
// percussion, and a stereo file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CorpusSignal {
    std::string kind; // "speech", "sweep", "pluck", "pink", "chord", "tone 440", ...
    bool reference = false;
    int rate = 0;
    int channels = 1;
    std::vector<int16_t> samples; // frames of `channels` values
};

// Makes every signal in `dir` (created if missing), the reference set first. On failure
// returns an empty list and says which command failed in `error`.
std::vector<CorpusSignal> make_codec_corpus(const std::string& dir, std::string& error);

// For the benchmarks: the corpus made in a temporary folder of this name's prefix and removed
// again; when it cannot be made, says why on standard error and ends the program with code 1.
std::vector<CorpusSignal> corpus_or_exit(const std::string& prefix);

// The values of one channel of a signal.
std::vector<int16_t> channel_samples(const CorpusSignal& s, int channel);

// A fresh temporary folder (removed by the caller).
std::string make_temp_dir(const std::string& prefix);
void remove_dir(const std::string& dir);

// Runs a shell command; true when it exited with 0.
bool run_command(const std::string& command);

// The signed 16-bit little-endian samples of a raw file (a trailing odd byte is dropped).
std::vector<int16_t> read_raw_samples(const std::string& path);
bool write_file_bytes(const std::string& path, const void* data, size_t size);

// Signal-to-noise ratio of `decoded` against `reference`, in dB, over one or more stretches
// (the channels of a stereo signal, for instance).
struct NoiseMeter {
    double signal = 0, noise = 0;
    void add(const int16_t* reference, const int16_t* decoded, size_t n);
    double db() const;
};
// The same over n samples at once.
double snr_db(const int16_t* reference, const int16_t* decoded, size_t n);
