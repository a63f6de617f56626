// SPDX-License-Identifier: MIT
// Building PCM and source-copy banks from 12 WAV files (101 MB) with the real wavecrate, each
// followed by sync, beside cat of the same files into one file followed by sync: the plain
// streaming copy a bank build is measured against. The three run in turn in every round, so
// that each ratio compares runs taken under the same load; the figures are medians.
#include "platform/help_option.h"
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bankbuilder/bench/bench_support.h"

namespace fs = std::filesystem;

namespace {
constexpr int FILES = 12;
constexpr uint32_t FRAMES = 2105775; // 47.75 s of 16-bit stereo: 8.4 MB a file
constexpr int ROUNDS = 7;

double seconds_of(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: wc_bench_bank_speed\nPrints bank build times against cat and sync of "
                   "the same files.\n"))
        return 0;
    const fs::path dir = fs::temp_directory_path() / "wavecrate-bench-speed";
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    std::mt19937 rng(7);
    uint64_t total = 0;
    for (int i = 0; i < FILES; ++i)
        total += wc_bench::write_wav((dir / "src" / ("s" + std::to_string(i) + ".wav")).string(),
                                     FRAMES, rng);
    const double mb = double(total) / 1e6;
    const std::string d = dir.string();
    const std::string cat = "cat '" + d + "'/src/*.wav > '" + d + "/copy.bin' && sync";
    const std::string pcm = wc_bench::wavecrate_command(d, "-o pcm.wvc src -f pcm") + " && sync";
    const std::string source =
        wc_bench::wavecrate_command(d, "-o source.wvc src -f source") + " && sync";

    // One untimed round warms the page cache and the program's libraries.
    seconds_of(cat), seconds_of(pcm), seconds_of(source);
    std::vector<double> cat_s, pcm_s, source_s, pcm_ratio, source_ratio;
    for (int round = 0; round < ROUNDS; ++round) {
        cat_s.push_back(seconds_of(cat));
        pcm_s.push_back(seconds_of(pcm));
        source_s.push_back(seconds_of(source));
        pcm_ratio.push_back(cat_s.back() / pcm_s.back());
        source_ratio.push_back(cat_s.back() / source_s.back());
    }
    std::printf("Bank builds against cat + sync: %d WAV files, %.1f MB, medians of %d rounds\n",
                FILES, mb, ROUNDS);
    std::printf("  cat + sync          %6.3f s  %7.1f MB/s\n", median(cat_s), mb / median(cat_s));
    std::printf("  PCM bank + sync     %6.3f s  %7.1f MB/s  ratio %.2f\n", median(pcm_s),
                mb / median(pcm_s), median(pcm_ratio));
    std::printf("  source bank + sync  %6.3f s  %7.1f MB/s  ratio %.2f\n", median(source_s),
                mb / median(source_s), median(source_ratio));
    fs::remove_all(dir);
    return 0;
}
