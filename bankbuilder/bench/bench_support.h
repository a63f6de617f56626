// SPDX-License-Identifier: MIT
// What the bank benchmarks share: WAV files of repeatable noise, and the real wavecrate run
// from its command line without a display.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wc_bench {

// A 16-bit stereo WAV of `frames` frames of noise from rng at `rate`; returns its size.
inline uint64_t write_wav(const std::string& path, uint32_t frames, std::mt19937& rng,
                          uint32_t rate = 44100) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            std::fputc(int(v >> (8 * i)) & 0xFF, f);
    };
    const uint32_t data = frames * 4;
    std::fputs("RIFF", f);
    put(36 + data, 4);
    std::fputs("WAVEfmt ", f);
    put(16, 4), put(1, 2), put(2, 2), put(rate, 4), put(rate * 4, 4), put(4, 2), put(16, 2);
    std::fputs("data", f);
    put(data, 4);
    std::vector<int16_t> piece(1 << 16);
    for (uint32_t done = 0; done < frames * 2;) {
        const uint32_t n = std::min<uint32_t>(uint32_t(piece.size()), frames * 2 - done);
        for (uint32_t i = 0; i < n; ++i)
            piece[i] = int16_t(int32_t(rng() % 40000) - 20000);
        std::fwrite(piece.data(), 2, n, f);
        done += n;
    }
    std::fclose(f);
    return 44 + uint64_t(data);
}

// The shell command that runs wavecrate in `dir` with `args`, hidden and quiet.
inline std::string wavecrate_command(const std::string& dir, const std::string& args) {
    return "cd '" + dir + "' && env -u DISPLAY XDG_CONFIG_HOME='" + dir +
           "/config' XDG_CACHE_HOME='" + dir +
           "/cache' QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null XDK=1 '" DH_BUILD_DIR
           "/bin/wavecrate' " +
           args + " -h >/dev/null 2>&1";
}

} // namespace wc_bench

// Runs a shell command and returns the resource use of everything it ran (the kernel folds a
// finished child's descendants into its figures); a command that fails ends the benchmark.
inline rusage run_measured(const std::string& command) {
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (child < 0 || wait4(child, &status, 0, &use) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return use;
}

struct Times {
    double wall = 0, cpu = 0;
};

// Runs a shell command; its wall-clock time and the processor time of everything it ran.
inline Times times_of(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const rusage use = run_measured(command);
    Times t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
    t.cpu = seconds(use.ru_utime) + seconds(use.ru_stime);
    return t;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
