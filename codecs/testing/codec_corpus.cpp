// SPDX-License-Identifier: MIT
// Generation of the codec test corpus with espeak-ng and sox.
#include "codecs/testing/codec_corpus.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/files.h"

namespace {

struct Recipe {
    const char* kind;
    bool reference;
    int rate;
    int channels;
    const char* input;   // "-n" to synthesise, or "@speech" for the spoken sentence
    const char* effects; // sox effects after the output
};

// The reference set as given with the reference figures, then our own signals.
const Recipe RECIPES[] = {
    {"speech", true, 22050, 1, "@speech", ""},
    {"sweep", true, 44100, 1, "-n", "synth 4 sine 50:15000 vol 0.7"},
    {"pluck", true, 44100, 1, "-n",
     "synth 4 pluck C3 pluck E3 pluck G3 pluck C4 delay 0 0.5 1 1.5 remix - vol 0.8"},
    {"pink", true, 32000, 1, "-n", "synth 3 pinknoise vol 0.5"},
    {"chord", true, 44100, 1, "-n",
     "synth 4 square 110 square 165 sawtooth 220 remix - fade 0.1 4 0.5 vol 0.6"},
    {"tone 440", false, 44100, 1, "-n", "synth 4 sine 440 vol 0.5"},
    // Between the pitches the five VAG filters follow (the best one leaves 8 % of the tone):
    // a hard pure tone for that format.
    {"tone 2000", false, 22050, 1, "-n", "synth 3 sine 2000 vol 0.5"},
    // Below them: no VAG filter predicts a slow wave to better than 1.6 %, whatever its level.
    {"tone 40", false, 44100, 1, "-n", "synth 3 sine 40 vol 0.8"},
    {"tone quiet", false, 32000, 1, "-n", "synth 3 sine 82.4 vol 0.02"},
    {"tone soft", false, 22050, 1, "-n", "synth 3 sine 523.25 vol 0.005"},
    {"tone 880", false, 32000, 1, "-n", "synth 3 sine 880 vol 0.3"},
    // A slow decay from near full scale to silence: every block a little quieter than the last.
    {"tone decay", false, 22050, 1, "-n", "synth 5 sine 330 fade l 0 5 5 vol 0.9"},
    {"sines", false, 44100, 1, "-n", "synth 4 sine 261.63 sine 329.63 sine 392 remix - vol 0.6"},
    {"tone steps", false, 22050, 1, "-n",
     "synth 4 sine 220 sine 440 sine 880 sine 1760 delay 0 1 2 3 remix - vol 0.7"},
    {"percussion", false, 22050, 1, "-n",
     "synth 0.25 sine 150:40 whitenoise fade q 0.002 0.25 0.24 remix 1v0.8 2v0.25 repeat 7"},
    {"stereo", false, 44100, 2, "-n", "synth 3 pluck A2 sine 440:880 vol 0.6"},
};

const char* const SPEECH_TEXT =
    "The evil Fuerst has kidnapped the lovely princess. Nobody was able to rescue her. So you "
    "grab a sword and head towards the hideout, where you will try the best you can.";

} // namespace

std::string make_temp_dir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

std::vector<CorpusSignal> corpus_or_exit(const std::string& prefix) {
    const std::string dir = make_temp_dir(prefix);
    std::string error;
    std::vector<CorpusSignal> corpus = make_codec_corpus(dir, error);
    remove_dir(dir);
    if (corpus.empty()) {
        std::fprintf(stderr, "corpus: %s\n", error.c_str());
        std::exit(1);
    }
    return corpus;
}

void remove_dir(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

bool run_command(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::vector<int16_t> read_raw_samples(const std::string& path) {
    const std::string bytes = read_file(path);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return samples;
}

bool write_file_bytes(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

std::vector<CorpusSignal> make_codec_corpus(const std::string& dir, std::string& error) {
    std::filesystem::create_directories(dir);
    const std::string speech_wav = dir + "/speech.wav";
    if (!run_command("espeak-ng -w '" + speech_wav + "' '" + SPEECH_TEXT + "' >/dev/null 2>&1")) {
        error = "espeak-ng failed";
        return {};
    }
    std::vector<CorpusSignal> corpus;
    for (const auto& r : RECIPES) {
        const std::string input =
            std::string(r.input) == "@speech" ? "'" + speech_wav + "'" : std::string(r.input);
        const std::string out = dir + "/signal.raw";
        // -R: the same dither and noise on every run, so the figures repeat.
        const std::string full = "sox -R " + input + " -r " + std::to_string(r.rate) + " -c " +
                                 std::to_string(r.channels) + " -b 16 -e signed -t raw '" + out +
                                 "' " + r.effects + " 2>/dev/null";
        CorpusSignal s{r.kind, r.reference, r.rate, r.channels, {}};
        if (run_command(full)) s.samples = read_raw_samples(out);
        if (s.samples.empty()) {
            error = "sox failed: " + full;
            return {};
        }
        s.samples.resize(s.samples.size() / r.channels * r.channels);
        corpus.push_back(std::move(s));
    }
    return corpus;
}

std::vector<int16_t> channel_samples(const CorpusSignal& s, int channel) {
    std::vector<int16_t> out(s.samples.size() / s.channels);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = s.samples[i * s.channels + channel];
    return out;
}

void NoiseMeter::add(const int16_t* reference, const int16_t* decoded, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const double r = reference[i], e = r - decoded[i];
        signal += r * r;
        noise += e * e;
    }
}

double NoiseMeter::db() const {
    if (noise == 0) return 200.0;
    return 10.0 * std::log10(signal / noise);
}

double snr_db(const int16_t* reference, const int16_t* decoded, size_t n) {
    NoiseMeter m;
    m.add(reference, decoded, n);
    return m.db();
}
