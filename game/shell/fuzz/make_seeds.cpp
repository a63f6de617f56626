// SPDX-License-Identifier: MIT
// Writes the demo reader's starting corpus: a short demo of every kind of event, an empty one and
// one of another version.
#include "game/shell/demo/demo_file.h"
#include "platform/help_option.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: demo_fuzz_seeds <folder>\n")) return 0;
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Creates the folder and any missing parents; an existing folder is no error.
    std::filesystem::create_directories(dir);
    Demo demo;
    // The current level's checksum, so the seeds match the level table they are built with.
    demo.level_checksum = level_table_checksum();
    demo.frequency = 1000000;
    demo.start_calendar = 1750000000;
    // Every type from 1 to 7 appears, idle twice. With start_counter 0, the idle counters encode
    // as differences of 16,666 and 1,000,000.
    demo.events = {{DEMO_RESHAPE, 640, 480, 0}, {DEMO_IDLE, 16666, 1750000000, 0},
                   {DEMO_DISPLAY, 0, 0, 0},     {DEMO_KEY, 13, 1, 0},
                   {DEMO_SPECIAL, 2, 1, 0},     {DEMO_MOUSE, 0, 0, 0},
                   {DEMO_MOTION, -12, 3, 1},    {DEMO_IDLE, 1016666, 1750000001, 0}};
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    write("every_event", encode_demo(demo));
    Demo empty = demo;
    empty.events.clear();
    write("empty", encode_demo(empty));
    std::vector<uint8_t> other = encode_demo(demo);
    // Byte 8 is the low byte of the two-byte version, right after the eight magic bytes; the CRC
    // is left as encoded.
    other[8] = 2;
    write("other_version", other);
    return 0;
}
