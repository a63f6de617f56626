// SPDX-License-Identifier: MIT
// A bank of many short files at 22,050 Hz against the same bank at 44,100 Hz, built with the real
// wavecrate from an empty conversion cache. The builder never plays what it loads, so a rate
// other than the mixer's must cost next to nothing: goal, the 22,050 Hz bank within 1.2 times
// the processor time of the 44,100 Hz one. The two builds run in turn in every round; the
// figures are medians.
#include "platform/help_option.h"
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bankbuilder/bench/bench_support.h"

namespace fs = std::filesystem;

namespace {
constexpr int FILES = 1000;
constexpr int ROUNDS = 5;
} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: wc_bench_bank_rates\nPrints the build time of a bank of 1,000 "
                   "half-second files at 22,050 Hz against the same at 44,100 Hz.\n"))
        return 0;
    const fs::path dir = fs::temp_directory_path() / "wavecrate-bench-rates";
    fs::remove_all(dir);
    const std::string d = dir.string();
    std::mt19937 rng(11);
    for (const uint32_t rate : {22050u, 44100u}) {
        const fs::path src = dir / ("src" + std::to_string(rate));
        fs::create_directories(src);
        for (int i = 0; i < FILES; ++i)
            wc_bench::write_wav((src / ("s" + std::to_string(i) + ".wav")).string(), rate / 2, rng,
                                rate);
    }
    auto build = [&](uint32_t rate) {
        const std::string name = "bank" + std::to_string(rate);
        // The outputs and the cache go first, untimed: each build starts from nothing.
        run_measured("rm -rf '" + d + "/cache' '" + d + "/" + name + ".wvc' '" + d + "/" + name +
                     ".h'");
        return times_of(wc_bench::wavecrate_command(d, "-o " + name + ".wvc src" +
                                                           std::to_string(rate) + " -q"));
    };
    build(22050), build(44100); // warms the page cache and the program's libraries
    std::vector<double> w22, c22, w44, c44, cpu_ratio, wall_ratio;
    for (int round = 0; round < ROUNDS; ++round) {
        const Times low = build(22050);
        const Times full = build(44100);
        w22.push_back(low.wall), c22.push_back(low.cpu);
        w44.push_back(full.wall), c44.push_back(full.cpu);
        cpu_ratio.push_back(low.cpu / full.cpu);
        wall_ratio.push_back(low.wall / full.wall);
    }
    std::printf("PCM bank of %d half-second 16-bit stereo files, medians of %d rounds "
                "(processor time in brackets)\n",
                FILES, ROUNDS);
    std::printf("  22,050 Hz %6.2f s (%6.2f s)  44,100 Hz %6.2f s (%6.2f s)\n", median(w22),
                median(c22), median(w44), median(c44));
    std::printf("  22,050 Hz against 44,100 Hz: processor time %.2f, clock %.2f  goal <= 1.20  "
                "%s\n",
                median(cpu_ratio), median(wall_ratio),
                median(cpu_ratio) <= 1.2 ? "met" : "NOT met");
    std::fflush(stdout);
    fs::remove_all(dir);
    return 0;
}
