// SPDX-License-Identifier: MIT
// Helpers for tests that run the real wavecrate from its command line and read the banks it
// writes with FFmpeg: the build command, FFmpeg's decoding as 16-bit samples, the small file
// headers that let FFmpeg read a bank's raw codec data, and the signal-to-noise ratio.
#pragma once

#include <cmath>

#include "wvc/testing/test_support.h"

namespace wc_test {

// Runs wavecrate in `dir` with `args` (everything after the program name), without a display
// and with every platform offered; its output goes to dir/log.txt. Returns its exit code.
inline int run_wavecrate(const std::string& dir, const std::string& args) {
    const std::string cmd = "cd '" + dir + "' && env -u DISPLAY XDG_CONFIG_HOME='" + dir +
                            "/config' XDG_CACHE_HOME='" + dir +
                            "/cache' QT_QPA_PLATFORM=offscreen ZELVO_OUTPUT=null XDK=1 '" +
                            DH_BUILD_DIR "/bin/wavecrate' " + args + " >log.txt 2>&1";
    return run(cmd);
}

// Signed 16-bit little-endian values.
inline std::vector<int16_t> s16(const std::vector<uint8_t>& raw) {
    std::vector<int16_t> v;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        v.push_back(static_cast<int16_t>(raw[i] | raw[i + 1] << 8));
    return v;
}

// FFmpeg's decoding of `file` through the demuxer, as 16-bit interleaved frames (scratch files
// in dir).
inline std::vector<int16_t> ffmpeg_s16(const std::string& dir, const std::string& demuxer,
                                       const std::vector<uint8_t>& file) {
    const std::string in = dir + "/ffmpeg.in", out = dir + "/ffmpeg.raw";
    write_text(in, std::string(file.begin(), file.end()));
    EXPECT_EQ(run("ffmpeg -v error -y -f " + demuxer + " -i '" + in +
                  "' -f s16le -acodec pcm_s16le '" + out + "'"),
              0);
    return s16(read_bytes(out));
}

inline void put32(std::vector<uint8_t>& f, size_t at, uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = static_cast<uint8_t>(v >> (big ? 24 - 8 * i : 8 * i));
}

// A 96-byte generic header ("GENH") before raw mono codec data at 22050 Hz; a DSP ADPCM
// stream takes its coefficients at offset 64.
inline std::vector<uint8_t> genh(uint32_t codec, uint32_t interleave, uint32_t samples) {
    std::vector<uint8_t> f(96, 0);
    f[0] = 'G', f[1] = 'E', f[2] = 'N', f[3] = 'H';
    put32(f, 4, 1, false);
    put32(f, 8, interleave, false);
    put32(f, 12, 22050, false);
    put32(f, 20, samples, false);
    put32(f, 24, codec, false);
    put32(f, 28, 96, false);
    put32(f, 32, 96, false);
    put32(f, 36, 64, false);
    return f;
}

// A 48-byte VAG file header before `size` bytes of mono VAG blocks.
inline std::vector<uint8_t> vagp(uint32_t size, uint32_t rate) {
    std::vector<uint8_t> f(48, 0);
    f[0] = 'V', f[1] = 'A', f[2] = 'G', f[3] = 'p';
    put32(f, 4, 0x20, true);
    put32(f, 12, size, true);
    put32(f, 16, rate, true);
    return f;
}

// Signal-to-noise ratio in dB of `decoded` against `source` over their first n values.
inline double snr_db(const std::vector<int16_t>& source, const std::vector<int16_t>& decoded,
                     size_t n) {
    double s = 0, e = 0;
    for (size_t i = 0; i < n && i < decoded.size() && i < source.size(); ++i) {
        s += double(source[i]) * source[i];
        e += (double(source[i]) - decoded[i]) * (double(source[i]) - decoded[i]);
    }
    return 10 * std::log10(s / e);
}

} // namespace wc_test
