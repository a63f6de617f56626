// SPDX-License-Identifier: MIT
// Writes the game's three songs into the folder named on the command line.
#include "game/sound/generate/songs.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {
// Returns the stream state after the write, so a file that could not be opened or fully written
// gives false.
bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: gen_songs OUTPUT_DIR\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_songs OUTPUT_DIR\n");
        return 2;
    }
    // A slash is appended so that each file name below lands inside the given folder.
    const std::string dir = std::string(argv[1]) + "/";
    // The && chain stops at the first failed save, so the songs after it are not written.
    bool ok = save(dir + "barbaria.mod", song_writer::make_barbaria()) &&
              save(dir + "dreamles.it", song_writer::make_dreamless()) &&
              save(dir + "Bard_Dance.mid", song_writer::make_bard_dance());
    if (!ok) std::fprintf(stderr, "gen_songs: cannot write into %s\n", argv[1]);
    // Exit codes are 0 for success or help, 2 for wrong usage and 1 for a write failure.
    return ok ? 0 : 1;
}
