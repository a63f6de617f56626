// SPDX-License-Identifier: MIT
// Peak memory of the real wavecrate building a bank of every format from one ten-minute
// 16-bit stereo WAV (106 MB), against the size of that file. The peak is the resident set the
// kernel reports for the finished process.
#include "platform/help_option.h"
#include <filesystem>

#include "bankbuilder/bench/bench_support.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t FRAMES = 44100 * 600;

// The peak resident set in bytes of the largest process the command ran: the kernel reports
// a finished child's peak as the highest of its own and its descendants'.
uint64_t peak_of(const std::string& command) {
    const rusage use = run_measured(command);
    return uint64_t(use.ru_maxrss) * 1024;
}
} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: wc_bench_bank_memory\nPrints wavecrate's peak memory per format against "
                   "the source file's size.\n"))
        return 0;
    const fs::path dir = fs::temp_directory_path() / "wavecrate-bench-memory";
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    std::mt19937 rng(11);
    const uint64_t size = wc_bench::write_wav((dir / "src/long.wav").string(), FRAMES, rng);
    std::printf("Peak memory against the source file: one WAV of %.1f MB (10 minutes, stereo)\n",
                double(size) / 1e6);
    const struct {
        const char *name, *args;
    } formats[] = {
        {"PCM", "-p cross -f pcm"},         {"source copy", "-p cross -f source"},
        {"VAG", "-p ps2 -f vag"},           {"DSP ADPCM", "-p gc -f gcadpcm"},
        {"IMA ADPCM", "-p cross -f adpcm"}, {"Xbox ADPCM", "-p xbox -f xadpcm"},
    };
    for (const auto& f : formats) {
        const std::string command =
            wc_bench::wavecrate_command(dir.string(), std::string("-o bank.wvc src ") + f.args);
        const uint64_t peak = peak_of(command);
        std::printf("  %-12s %7.1f MB  %.2f x the file\n", f.name, double(peak) / 1e6,
                    double(peak) / double(size));
    }
    fs::remove_all(dir);
    return 0;
}
