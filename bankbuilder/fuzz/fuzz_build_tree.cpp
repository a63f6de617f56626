// SPDX-License-Identifier: MIT
// A whole build over a random tree of source files: the sources are never changed, no temporary
// is left in the destination, and every bank written is complete (its size is what its header
// says) with its C header beside it.
//
// Input, as text: the first line picks the build (its first character: "s" single, "m"
// multiple, "i" interleaved; an "x" anywhere: keep the source files unchanged in the bank), then
// one line per file: a path under the source folder, a tab, and either the file's bytes or
// "@wav C B R F": a WAV file of C channels, B bits (8, 16, 32 for float), R Hz, F frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bankbuilder/console_reporter.h"
#include "bankbuilder/pipeline.h"
#include "soundlib/zelvo.h"

namespace fs = std::filesystem;

namespace {
void put_le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += char(v >> (8 * i));
}

// A WAV file whose samples are a ramp; the header states exactly what it holds.
std::string make_wav(unsigned channels, unsigned bits, unsigned rate, unsigned frames) {
    channels = 1 + channels % 8;
    bits = bits == 8 || bits == 32 ? bits : 16;
    frames %= 20000;
    const unsigned block = channels * bits / 8;
    std::string data;
    for (unsigned i = 0; i < frames * channels; ++i) {
        if (bits == 32) {
            float v = float(int(i % 200) - 100) / 100.0f;
            uint32_t u;
            std::memcpy(&u, &v, 4);
            put_le(data, u, 4);
        } else {
            put_le(data, i * 97u, bits / 8);
        }
    }
    std::string w = "RIFF";
    put_le(w, uint32_t(36 + data.size()), 4);
    w += "WAVEfmt ";
    put_le(w, 16, 4);
    put_le(w, bits == 32 ? 3 : 1, 2);
    put_le(w, channels, 2);
    put_le(w, rate, 4);
    put_le(w, rate * block, 4);
    put_le(w, block, 2);
    put_le(w, bits, 2);
    w += "data";
    put_le(w, uint32_t(data.size()), 4);
    return w + data;
}

// A path under the source folder: no absolute part, no "..", at most four levels.
std::string safe_path(const std::string& line) {
    std::string out;
    int levels = 0;
    std::stringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") continue;
        if (++levels > 4) break;
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

std::map<std::string, std::string> tree_of(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return files;
}

uint32_t le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(s[at + size_t(i)]);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string root = [] {
        setenv("ZELVO_OUTPUT", "null", 1);
        ZVOICE_Init(44100, 32, 0);
        std::string pattern = (fs::temp_directory_path() / "wc-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(root, ec);
        });
        return true;
    }();
    (void)cleanup;
    const std::string src = root + "/src", dest = root + "/dest";
    fs::remove_all(src);
    fs::remove_all(dest);
    fs::create_directories(src);

    std::stringstream text(std::string(reinterpret_cast<const char*>(bytes), size));
    std::string options, line;
    std::getline(text, options);
    for (int n = 0; n < 12 && std::getline(text, line); ++n) {
        size_t tab = line.find('\t');
        std::string path = safe_path(line.substr(0, tab));
        if (path.empty() || tab == std::string::npos) continue;
        std::string content = line.substr(tab + 1);
        unsigned c = 0, b = 0, r = 0, f = 0;
        if (std::sscanf(content.c_str(), "@wav %u %u %u %u", &c, &b, &r, &f) == 4)
            content = make_wav(c, b, r, f);
        std::error_code ec;
        fs::create_directories(fs::path(src + "/" + path).parent_path(), ec);
        std::ofstream(src + "/" + path, std::ios::binary) << content;
    }
    const auto sources = tree_of(src);

    BuildSettings settings;
    settings.platform = PLATFORM_CROSS;
    settings.format = options.find('x') != std::string::npos ? FORMAT_SOURCE : FORMAT_PCM;
    char mode = options.empty() ? 's' : options[0];
    settings.build_mode = mode == 'm'   ? BUILD_MULTIPLE
                          : mode == 'i' ? BUILD_INTERLEAVED
                                        : BUILD_SINGLE;
    if (settings.format == FORMAT_SOURCE && settings.build_mode == BUILD_INTERLEAVED)
        settings.build_mode = BUILD_SINGLE;
    settings.rebuild_tree = options.find('d') != std::string::npos;
    settings.source_path = src;
    settings.dest_path = settings.build_mode == BUILD_MULTIPLE ? dest : dest + "/bank";
    fs::create_directories(dest);

    static std::FILE* null_out = std::fopen("/dev/null", "w");
    ConsoleReporter reporter(null_out, null_out);
    EncoderTable encoders;
    encoders.pcm = encode_pcm;
    encoders.source = copy_source;
    static const std::atomic<bool> no_cancel{false};
    int result = run_build(settings, reporter, encoders, no_cancel);

    if (tree_of(src) != sources) std::abort(); // a source was changed
    size_t banks = 0;
    for (const auto& e : fs::recursive_directory_iterator(dest)) {
        const std::string name = e.path().filename().string();
        // A temporary is "." + an output's name + "." + a suffix; a source named ".wav" gives
        // an output that is called ".wvc" and is none.
        // (Folders mirror the sources' folders, whatever their names.)
        if (e.is_regular_file() && name[0] == '.' &&
            (name.find(".wvc.", 1) != std::string::npos ||
             name.find(".h.", 1) != std::string::npos ||
             name.find(".txt.", 1) != std::string::npos))
            std::abort(); // a temporary was left behind
        // By its name's end: a bank called ".wvc" has no extension to the file system library.
        const bool bank_file = name.size() >= 4 && name.compare(name.size() - 4, 4, ".wvc") == 0;
        if (!e.is_regular_file() || !bank_file) continue;
        ++banks;
        std::ifstream in(e.path(), std::ios::binary);
        std::string bank((std::istreambuf_iterator<char>(in)), {});
        if (bank.size() < 24 || bank.compare(0, 4, "WVC3") != 0) std::abort();
        if (le32(bank, 4) == 0) std::abort(); // a bank without a sample is never written
        if (uint64_t(bank.size()) != 24u + uint64_t(le32(bank, 8)) + le32(bank, 12)) std::abort();
        std::string header = e.path().string();
        header.replace(header.size() - 4, 4, ".h");
        if (!fs::is_regular_file(header)) std::abort();
    }
    if (result == 0 && banks == 0) std::abort(); // success without a bank
    return 0;
}
