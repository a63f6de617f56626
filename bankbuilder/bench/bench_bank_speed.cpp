// SPDX-License-Identifier: MIT
// Building banks from 12 WAV files (101 MB) with the real wavecrate. PCM and source-copy banks,
// each followed by sync, beside cat of the same files into one file followed by sync: the plain
// streaming copy a bank build is measured against. The VAG, DSP ADPCM and IMA ADPCM banks built
// in full (from an empty conversion cache) with one worker against one per core, beside the
// build with neither (-j 1 --no-cache), and rebuilt from the warm cache after one file changed
// and after none did, against the full build. The runs compared run in turn in every
// round, so that each ratio compares runs taken under the same load; the figures are medians.
// Beside the wall-clock times, the processor time of each run (user and system, of wavecrate
// and its threads), which other programs on the machine do not change.
#include "platform/help_option.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "bankbuilder/bench/bench_support.h"

namespace fs = std::filesystem;

namespace {
constexpr int FILES = 12;
constexpr uint32_t FRAMES = 2105775; // 47.75 s of 16-bit stereo: 8.4 MB a file
constexpr int ROUNDS = 7;
constexpr int ENCODED_ROUNDS = 7;

double seconds_of(const std::string& command) {
    return times_of(command).wall;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT met";
}

// The encoded formats: -j 1 against every core, then the cache's rebuilds against the cold
// build. One file is replaced by other noise between the cold build and the first rebuild.
void encoded_banks(const fs::path& dir, const std::string& changed, const std::string& other_a,
                   const std::string& other_b) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const struct {
        const char *name, *args;
    } formats[] = {{"VAG", "-p ps2 -f vag"},
                   {"DSP ADPCM", "-p gc -f gcadpcm"},
                   {"IMA ADPCM", "-p cross -f adpcm"}};
    const std::string d = dir.string();
    std::printf("Encoded banks: -j 1 against all %d cores, and rebuilds from a warm cache "
                "against the cold build (all cores); medians of %d rounds, processor time in "
                "brackets\n",
                cores, ENCODED_ROUNDS);
    for (const auto& f : formats) {
        const std::string base = std::string("-o enc.wvc src -q ") + f.args;
        // The -j 1 and the cold builds make their bank anew (a set that stands as it would be
        // made is left alone); the rebuilds find the bank of the build before them.
        const std::string fresh =
            "rm -f '" + d + "/enc.wvc' '" + d + "/enc.h' '" + d + "/enc.txt' && ";
        // A full build is made with an empty cache, as after --clear-cache; -j 1 --no-cache is
        // the build as it was before there were workers or a cache.
        // Clearing the cache and removing the outputs come before the timed build, untimed.
        const std::string clear = "rm -rf '" + d + "/cache' && " + fresh + "true";
        const std::string one = wc_bench::wavecrate_command(d, base + " -j 1");
        const std::string plain = wc_bench::wavecrate_command(d, base + " -j 1 --no-cache");
        const std::string all = wc_bench::wavecrate_command(d, base);
        std::vector<double> w1, c1, wn, cn, wchanged, cchanged, wsame, csame, wplain, cplain;
        std::vector<double> speedup, plain_speedup, changed_part, same_part, cpu_changed_part,
            cpu_same_part;
        for (int round = 0; round < ENCODED_ROUNDS; ++round) {
            const std::string& version = round % 2 ? other_b : other_a;
            const std::string& next = round % 2 ? other_a : other_b;
            seconds_of("cp '" + version + "' '" + changed + "'");
            seconds_of(fresh + "true");
            const Times before = times_of(plain);
            seconds_of(clear);
            const Times single = times_of(one);
            seconds_of(clear);
            const Times cold = times_of(all);
            seconds_of("cp '" + next + "' '" + changed + "'");
            const Times after_change = times_of(all);
            const Times unchanged = times_of(all);
            w1.push_back(single.wall), c1.push_back(single.cpu);
            wn.push_back(cold.wall), cn.push_back(cold.cpu);
            wchanged.push_back(after_change.wall), cchanged.push_back(after_change.cpu);
            wsame.push_back(unchanged.wall), csame.push_back(unchanged.cpu);
            wplain.push_back(before.wall), cplain.push_back(before.cpu);
            speedup.push_back(single.wall / cold.wall);
            plain_speedup.push_back(before.wall / cold.wall);
            changed_part.push_back(after_change.wall / cold.wall);
            same_part.push_back(unchanged.wall / cold.wall);
            cpu_changed_part.push_back(after_change.cpu / cold.cpu);
            cpu_same_part.push_back(unchanged.cpu / cold.cpu);
        }
        std::printf("  %-10s -j 1 %6.2f s (%6.2f s)  -j %d %6.2f s (%6.2f s)  speed-up %.2f  "
                    "goal >= 1.80  %s\n",
                    f.name, median(w1), median(c1), cores, median(wn), median(cn), median(speedup),
                    verdict(median(speedup) >= 1.8));
        std::printf("  %-10s -j 1 --no-cache %6.2f s (%6.2f s): the full build with all cores is "
                    "%.2f times as fast\n",
                    "", median(wplain), median(cplain), median(plain_speedup));
        std::printf("  %-10s one file changed %6.2f s (%6.2f s) = %5.1f %% of cold (%5.1f %% "
                    "of its processor time)  goal <= 15 %%  %s\n",
                    "", median(wchanged), median(cchanged), 100 * median(changed_part),
                    100 * median(cpu_changed_part), verdict(median(changed_part) <= 0.15));
        std::printf("  %-10s nothing changed %6.2f s (%6.2f s) = %5.1f %% of cold (%5.1f %% "
                    "of its processor time)  goal <= 10 %%  %s\n",
                    "", median(wsame), median(csame), 100 * median(same_part),
                    100 * median(cpu_same_part), verdict(median(same_part) <= 0.10));
        std::fflush(stdout);
    }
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
    // Each build makes its bank anew, as cat makes its file (a bank that stands as it would be
    // made is left alone).
    const std::string no_pcm = "rm -f '" + d + "/pcm.wvc' '" + d + "/pcm.h' && ";
    const std::string pcm =
        no_pcm + wc_bench::wavecrate_command(d, "-o pcm.wvc src -f pcm") + " && sync";
    const std::string source = "rm -f '" + d + "/source.wvc' '" + d + "/source.h' && " +
                               wc_bench::wavecrate_command(d, "-o source.wvc src -f source") +
                               " && sync";
    const std::string pcm_uncached =
        no_pcm + wc_bench::wavecrate_command(d, "-o pcm.wvc src -f pcm --no-cache") + " && sync";

    // One untimed round warms the page cache and the program's libraries.
    seconds_of(cat), seconds_of(pcm), seconds_of(source);
    std::vector<double> cat_s, pcm_s, source_s, pcm_ratio, source_ratio, cache_ratio, cache_cpu;
    for (int round = 0; round < ROUNDS; ++round) {
        cat_s.push_back(seconds_of(cat));
        const Times cached = times_of(pcm);
        pcm_s.push_back(cached.wall);
        source_s.push_back(seconds_of(source));
        pcm_ratio.push_back(cat_s.back() / pcm_s.back());
        source_ratio.push_back(cat_s.back() / source_s.back());
        const Times uncached = times_of(pcm_uncached);
        cache_ratio.push_back(cached.wall / uncached.wall);
        cache_cpu.push_back(cached.cpu / uncached.cpu);
    }
    std::printf("Bank builds against cat + sync: %d WAV files, %.1f MB, medians of %d rounds\n",
                FILES, mb, ROUNDS);
    std::printf("  cat + sync          %6.3f s  %7.1f MB/s\n", median(cat_s), mb / median(cat_s));
    std::printf("  PCM bank + sync     %6.3f s  %7.1f MB/s  ratio %.2f\n", median(pcm_s),
                mb / median(pcm_s), median(pcm_ratio));
    std::printf("  source bank + sync  %6.3f s  %7.1f MB/s  ratio %.2f\n", median(source_s),
                mb / median(source_s), median(source_ratio));
    std::printf("  PCM bank + sync, cache on against --no-cache: time ratio %.2f (processor time "
                "%.2f)  goal <= 1.05 (not slower)  %s\n",
                median(cache_ratio), median(cache_cpu), verdict(median(cache_ratio) <= 1.05));
    std::fflush(stdout);

    // Two other versions of the first file, for the rebuilds after a change.
    const std::string changed = (dir / "src" / "s0.wav").string();
    const std::string other_a = (dir / "other_a.wav").string();
    const std::string other_b = (dir / "other_b.wav").string();
    wc_bench::write_wav(other_a, FRAMES, rng);
    wc_bench::write_wav(other_b, FRAMES, rng);
    encoded_banks(dir, changed, other_a, other_b);
    fs::remove_all(dir);
    return 0;
}
