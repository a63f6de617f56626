// SPDX-License-Identifier: MIT
// Bank files: names, header texts, byte layout, mode words, and what failures leave behind.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "wvc/bank_writer.h"
#include "wvc/paths.h"
#include "wvc/testing/test_support.h"

namespace {
using wc_test::le16;

// Formats a CRC-32 as the C header's closing line shows it: "0x" and eight lower-case hex digits,
// zero-padded. That is 10 characters and a terminating zero, so 16 bytes leave room.
std::string crc_text(const std::vector<uint8_t>& bytes) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", wvc_crc32(bytes.data(), bytes.size()));
    return buf;
}

using wc_test::le32;
using wc_test::listing;

// Only the last component loses its extension. "old.set/bank" keeps the dot in its folder,
// "dir/b.c.d" drops only ".d", and "/abs/path/" has an empty last component, so ".wvc" is simply
// appended.
TEST(BankPaths, ExtensionGuardAndDefineNames) {
    struct Ext {
        const char *in, *out;
    } exts[] = {{"bank", "bank.wvc"},
                {"old.set/bank", "old.set/bank.wvc"},
                {"dir/b.c.d", "dir/b.c.wvc"},
                {"x.y", "x.wvc"},
                {"/abs/path/", "/abs/path/.wvc"}};
    for (const Ext& e : exts)
        EXPECT_EQ(replace_extension(e.in, ".wvc"), e.out) << e.in;

    // Worked example: the last component "my bank.x.wvc" is cut at its first "." to "my bank",
    // upper-cased, and the space becomes "_", giving "MY_BANK". Likewise "sfx(1)" gives "SFX_1_",
    // with both brackets replaced.
    EXPECT_EQ(header_guard_name("out/my bank.x.wvc"), "MY_BANK");
    EXPECT_EQ(header_guard_name("level-1"), "LEVEL_1");
    EXPECT_EQ(header_guard_name("sfx(1).wvc"), "SFX_1_");
    EXPECT_EQ(header_guard_name("Sfx"), "SFX");

    // Each expected line is "#define ", the name, twelve spaces, then the index. "Grüße" gives
    // "GR____E" because ü and ß are two UTF-8 bytes each, and every byte is replaced. A leading
    // digit gets "_" before it, and ".wav" cut at its first "." leaves only "_".
    struct Def {
        const char* name;
        int index;
        const char* line;
    } defs[] = {{"boom-big.wav", 0, "#define BOOM_BIG            0\n"},
                {"3d_hit.wav", 7, "#define _3D_HIT            7\n"},
                {"x.y.wav", 2, "#define X            2\n"},
                {".wav", 3, "#define _            3\n"},
                {"Grüße.wav", 1, "#define GR____E            1\n"}};
    for (const Def& d : defs) {
        char field[WVC_NAME_SIZE];
        fill_name_field(field, d.name);
        EXPECT_EQ(define_line(field, d.index), d.line) << d.name;
    }
    // A name field of 30 characters has no terminating zero; the define stops at 30.
    char field[WVC_NAME_SIZE];
    // A 44-character file name fills all 30 bytes of the field with no zero after them. The define
    // must stop at the field's end rather than read past it.
    fill_name_field(field, std::string(40, 'a') + ".wav");
    EXPECT_EQ(define_line(field, 0), "#define " + std::string(30, 'A') + "            0\n");
}

// With rebuild_tree, "src/sub/deep/x.y.wav" keeps "sub/deep/" below dest, and the file name is cut
// at its first "." to "x". Without it, the folder is dropped and rel is reset to "", as it is for
// an entry directly in source_dir.
TEST(BankPaths, MultipleModeBase) {
    std::string rel;
    EXPECT_EQ(multiple_bank_base("dest", "src/", "src/sub/deep/x.y.wav", true, rel),
              "dest/sub/deep/x");
    EXPECT_EQ(rel, "sub/deep/");
    EXPECT_EQ(multiple_bank_base("dest", "src/", "src/sub/x.y.wav", false, rel), "dest/x");
    EXPECT_EQ(rel, "");
    EXPECT_EQ(multiple_bank_base("dest", "src/", "src/a.wav", true, rel), "dest/a");
    EXPECT_EQ(rel, "");
}

// serialize lays the sample header out as 64 little-endian bytes: a 16-bit size at 0, the 30-byte
// name at 2 to 31, 32-bit fields from 32 to 55 and 16-bit fields from 56 to 63.
TEST(BankLayout, SampleHeaderBytes) {
    WvcSampleHeader h;
    h.size = 156;
    fill_name_field(h.name, "name.wav");
    h.length_samples = 0x01020304;
    h.length_bytes = 0x05060708;
    h.loop_start = 11;
    h.loop_end = 22;
    h.mode = 0x4000030;
    h.default_frequency = 22050;
    h.default_volume = 255;
    h.default_pan = -5;
    h.default_priority = 128;
    h.num_channels = 3;
    auto a = serialize(h);
    std::vector<uint8_t> b(a.begin(), a.end());
    EXPECT_EQ(le16(b, 0), 156);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[2])), "name.wav");
    // The last byte of the name field is zero because fill_name_field pads a short name with
    // zeros.
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(le32(b, 32), 0x01020304u);
    EXPECT_EQ(le32(b, 36), 0x05060708u);
    EXPECT_EQ(le32(b, 40), 11u);
    EXPECT_EQ(le32(b, 44), 22u);
    EXPECT_EQ(le32(b, 48), 0x4000030u);
    EXPECT_EQ(le32(b, 52), 22050u);
    EXPECT_EQ(le16(b, 56), 255);
    // A pan of -5 is stored in two's complement, so the 16-bit word reads 0xFFFB.
    EXPECT_EQ(le16(b, 58), 0xFFFB);
    EXPECT_EQ(le16(b, 60), 128);
    EXPECT_EQ(le16(b, 62), 3);

    // The DSP record is big-endian, with the high byte first. The 16 coefficients take bytes 0 to
    // 31, and loop_yn2, the last field, sits at 44 to 45, so a record is 46 bytes.
    DspAdpcmInfo d;
    d.coef[0] = 0x1234;
    d.coef[15] = 0xABCD;
    d.loop_yn2 = 0x0102;
    auto r = serialize(d);
    EXPECT_EQ(r[0], 0x12);
    EXPECT_EQ(r[1], 0x34);
    EXPECT_EQ(r[30], 0xAB);
    EXPECT_EQ(r[31], 0xCD);
    EXPECT_EQ(r[44], 0x01);
    EXPECT_EQ(r[45], 0x02);
}

// Each row fixes the whole mode word bank_mode_word must produce for an input word, platform,
// format and interleave flag. The last row shows a PCM sample on PS2 keeping its input word, just
// as on the cross platform.
TEST(BankLayout, ModeWords) {
    struct Case {
        uint32_t in;
        int32_t platform, format;
        bool interleaved;
        uint32_t out;
    } cases[] = {
        {0x30, PLATFORM_CROSS, FORMAT_PCM, false, 0x30},
        {0x50, PLATFORM_CROSS, FORMAT_SOURCE, false, 0x50},
        {0x30, PLATFORM_CROSS, FORMAT_PCM, true, 0x4000010},
        {0x1B0, PLATFORM_PS2, FORMAT_VAG, false, 0x801020},
        {0x50, PLATFORM_PS2, FORMAT_VAG, false, 0x880040},
        {0x50, PLATFORM_GAMECUBE, FORMAT_GCADPCM, true, 0x6080000},
        {0x28, PLATFORM_XBOX, FORMAT_XADPCM, false, 0x401020},
        {0x50, PLATFORM_CROSS, FORMAT_IMA_ADPCM, false, 0x400040},
        {0x30, PLATFORM_PS2, FORMAT_PCM, false, 0x30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bank_mode_word(c.in, c.platform, c.format, c.interleaved), c.out)
            << std::hex << c.in << " " << c.platform << "/" << c.format;
}

// Builds the 24-byte file header that finish_bank writes at the bank's start. The byte checks
// below show each field's offset: count at 4, header size at 8, data size at 12, version at 16 and
// flags at 20.
WvcFileHeader file_header(int samples, int headers, int data, uint32_t flags = 0) {
    WvcFileHeader h;
    std::memcpy(h.id, "WVC3", 4);
    h.num_samples = samples;
    h.sample_headers_size = headers;
    h.data_size = data;
    h.version = WVC_VERSION;
    h.flags = flags;
    return h;
}

// A file's CRC-32 is taken across its stretches, of a part, never past the file's end, and a file
// cut short fails the read.
TEST(BankLayout, FileCrcAcrossStretchesAndOfAFileCutShort) {
    // The file is 5 MiB plus 123 bytes, so the larger requests span several stretches and the
    // whole-file request ends partway into one.
    wc_test::TempDir tmp;
    const std::string path = tmp / "data";
    std::vector<uint8_t> bytes((5 << 20) + 123);
    // A linear congruential sequence fills the bytes, so the data are varied and the same on every
    // run; bits 16 to 23 of each state become one byte.
    uint32_t x = 12345;
    for (uint8_t& b : bytes)
        b = uint8_t((x = x * 1103515245 + 12345) >> 16);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (size_t n : {size_t(0), size_t(1000), size_t(4 << 20), bytes.size()}) {
        // Starting at 1 rather than 0 shows that a successful call sets crc itself, since the CRC
        // of zero bytes is 0.
        uint32_t crc = 1;
        EXPECT_TRUE(wvc_file_crc32(fd, n, crc)) << n;
        EXPECT_EQ(crc, wvc_crc32(bytes.data(), n)) << n;
    }
    uint32_t crc = 0;
    EXPECT_FALSE(wvc_file_crc32(fd, bytes.size() + 1, crc));

    // Cut short, as a cache entry another process truncates: no CRC is claimed for it.
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    // The same descriptor now reaches end of file early, so a 4 MiB request fails. The 1000 bytes
    // still present give their correct CRC.
    EXPECT_FALSE(wvc_file_crc32(fd, 4 << 20, crc));
    EXPECT_TRUE(wvc_file_crc32(fd, 1000, crc));
    EXPECT_EQ(crc, wvc_crc32(bytes.data(), 1000));
    ::close(fd);
}

// The same flag asks begin_bank for the debug text file and finish_bank for the padding. The 24
// bytes already written at the start are room for the file header.
TEST(BankFilesTest, WholeBankWithPaddingAndZeroFill) {
    wc_test::TempDir tmp;
    for (bool gamecube : {false, true}) {
        BankFiles files;
        std::string message;
        std::string base = tmp / (gamecube ? "gc.bank" : "plain");
        ASSERT_TRUE(begin_bank(base, gamecube, files, message)) << message;
        EXPECT_EQ(std::ftell(files.bank), 24);
        WvcSampleHeader h;
        fill_name_field(h.name, "a.wav");
        h.length_bytes = 10;
        // A full 64-byte header, then an 8-byte small one (length_bytes at its offset 4), then one
        // 46-byte DSP record: 118 bytes of headers. Data follow at 24 + 118 = 142.
        write_sample_header(files, h, false);
        write_sample_header(files, h, true);
        DspAdpcmInfo rec;
        rec.gain = 7;
        append_dsp_records(files, &rec, 1);
        write_define(files, h.name, 0);
        // The working file holds 6 bytes; the bank declares 10: the rest is zeros.
        std::fwrite("\x01\x02\x03\x04\x05\x06", 1, 6, files.working);
        ASSERT_TRUE(finish_bank(files, file_header(2, 64 + 8 + 46, 10, 2), gamecube, message))
            << message;
        release_output_set(files);

        auto b = wc_test::read_bytes(replace_extension(base, ".wvc"));
        size_t unpadded = 24 + 64 + 8 + 46 + 10;
        // Unpadded, the bank is 152 bytes. The padded bank grows to the next multiple of 32, 160,
        // and the 8 added bytes are zeros.
        ASSERT_EQ(b.size(), gamecube ? 160u : unpadded);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "WVC3");
        EXPECT_EQ(le32(b, 4), 2u);
        EXPECT_EQ(le32(b, 8), 118u);
        EXPECT_EQ(le32(b, 12), 10u);
        EXPECT_EQ(le32(b, 16), 0x00030000u);
        EXPECT_EQ(le32(b, 20), 2u);
        EXPECT_EQ(le32(b, 24 + 64 + 4), 10u) << "small header: length_bytes";
        EXPECT_EQ(b[24 + 64 + 8 + 33], 7) << "big-endian gain";
        std::vector<uint8_t> data(b.begin() + 142, b.begin() + 152);
        EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0}));
        for (size_t i = unpadded; i < b.size(); ++i)
            EXPECT_EQ(b[i], 0);

        // The guards come from the bases "gc.bank", cut at its first ".", and "plain". The define
        // "A" comes from "a.wav".
        std::string guard = gamecube ? "GC" : "PLAIN";
        // The header ends with its bank's size and CRC-32.
        EXPECT_EQ(wc_test::read_text(replace_extension(base, ".h")),
                  "#ifndef _" + guard + "_H\n#define _" + guard + "_H\n\n#define A            0\n" +
                      "\n/* wvc bank: " + std::to_string(b.size()) + " bytes, CRC-32 " +
                      crc_text(b) + " */\n\n#endif\n");
        EXPECT_FALSE(std::filesystem::exists(replace_extension(base, ".000")));
        if (gamecube) {
            EXPECT_EQ(wc_test::read_text(replace_extension(base, ".txt")),
                      "WVC File: " + base + "\n\n");
        }
    }
}

// Data written straight into the bank behind room kept for the headers: where the headers take
// less, the data moves down to them (by less than its length, or more); where it ends early,
// zeros follow; where they would take more, the bank is not written.
TEST(BankFilesTest, DataPlacedInTheBank) {
    // The working data start after reserve bytes left for the headers, which take 72 bytes here.
    // At 75 the data move down by 3, less than their 6 bytes, so source and target overlap. At 372
    // they move by 300, and at 71 the headers do not fit and finish_bank fails.
    wc_test::TempDir tmp;
    const struct {
        int reserve;
        bool ok;
    } cases[] = {{64 + 8, true}, {64 + 8 + 3, true}, {64 + 8 + 300, true}, {64 + 8 - 1, false}};
    for (const auto& c : cases) {
        BankFiles files;
        std::string message;
        ASSERT_TRUE(begin_bank(tmp / "p", false, files, message)) << message;
        ASSERT_TRUE(place_data_in_bank(files, c.reserve));
        std::fwrite("\x01\x02\x03\x04\x05\x06", 1, 6, files.working);
        std::fseek(files.working, 0, SEEK_END);
        EXPECT_EQ(std::ftell(files.working), 6) << "positions count from the data's start";
        WvcSampleHeader h;
        h.length_bytes = 10;
        write_sample_header(files, h, false);
        write_sample_header(files, h, true);
        EXPECT_EQ(finish_bank(files, file_header(2, 64 + 8, 10), false, message), c.ok)
            << c.reserve << ": " << message;
        release_output_set(files);
        if (!c.ok) {
            EXPECT_FALSE(std::filesystem::exists(tmp / "p.wvc"));
            continue;
        }
        auto b = wc_test::read_bytes(tmp / "p.wvc");
        ASSERT_EQ(b.size(), 24u + 64 + 8 + 10) << c.reserve;
        EXPECT_EQ(le32(b, 24 + 64 + 4), 10u) << "small header: length_bytes";
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 96, b.end()),
                  (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0}))
            << c.reserve;
        // Removing the set makes each case write afresh, so an identical standing bank cannot
        // stand in for the next case's output and the failing case's check for no bank has
        // meaning.
        std::filesystem::remove(tmp / "p.wvc");
        std::filesystem::remove(tmp / "p.h");
    }
}

// 24 + 64 + 104 = 192, already a multiple of 32, so the padding adds nothing.
TEST(BankFilesTest, GameCubeBankAlreadyAlignedGetsNoPadding) {
    wc_test::TempDir tmp;
    BankFiles files;
    std::string message;
    ASSERT_TRUE(begin_bank(tmp / "g", false, files, message));
    write_sample_header(files, WvcSampleHeader{}, false);
    std::fwrite(std::string(104, 'x').data(), 1, 104, files.working);
    ASSERT_TRUE(finish_bank(files, file_header(1, 64, 104), true, message));
    release_output_set(files);
    EXPECT_EQ(wc_test::read_bytes(tmp / "g.wvc").size(), 192u);
}

// A rebuild that makes what stands leaves the files (and their inodes) alone and renews their
// times; any difference, in the data or a damaged standing bank, replaces the set.
TEST(BankFilesTest, AnUnchangedSetStandsWithItsTimesRenewed) {
    namespace fs = std::filesystem;
    wc_test::TempDir tmp;
    const std::string bank = tmp / "u.wvc", header = tmp / "u.h";
    auto build = [&](const std::string& data) {
        BankFiles files;
        std::string message;
        ASSERT_TRUE(begin_bank(tmp / "u", false, files, message)) << message;
        WvcSampleHeader h;
        h.length_bytes = uint32_t(data.size());
        write_sample_header(files, h, false);
        write_define(files, h.name, 0);
        std::fwrite(data.data(), 1, data.size(), files.working);
        ASSERT_TRUE(finish_bank(files, file_header(1, 64, int32_t(data.size())), false, message))
            << message;
        release_output_set(files);
    };
    auto inode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_ino;
    };
    // Sets a file's time an hour back and returns it, so a renewed time is clearly later even on a
    // coarse clock.
    auto age = [](const std::string& path) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return fs::last_write_time(path);
    };
    build("abcdef");
    const auto first = wc_test::read_bytes(bank);
    const auto bank_inode = inode(bank), header_inode = inode(header);
    const auto old_bank = age(bank), old_header = age(header);
    // Same data: the inodes match, so neither file was replaced, and both times moved forward.
    build("abcdef");
    EXPECT_EQ(inode(bank), bank_inode);
    EXPECT_EQ(inode(header), header_inode);
    EXPECT_GT(fs::last_write_time(bank), old_bank);
    EXPECT_GT(fs::last_write_time(header), old_header);
    EXPECT_EQ(wc_test::read_bytes(bank), first);

    // One changed byte in the data gives a new bank file, so its inode differs.
    build("abcdeg");
    EXPECT_NE(inode(bank), bank_inode);
    EXPECT_NE(wc_test::read_bytes(bank), first);

    // A standing bank damaged since its build is made again, though its header still matches.
    build("abcdef");
    auto damaged = wc_test::read_bytes(bank);
    damaged.back() ^= 1;
    std::ofstream(bank, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    build("abcdef");
    EXPECT_EQ(wc_test::read_bytes(bank), first);
    // Only the two outputs remain: no temporaries or lock file are left after a release.
    EXPECT_TRUE(wc_test::listing(tmp.path()) == (std::vector<std::string>{"u.h", "u.wvc"}));
}

// Each case puts something in the way of one output. A blocker is a directory made at that file's
// path, and "plain" is an ordinary file used as a folder. 252 bytes plus ".wvc" makes 256, one
// over the limit.
TEST(BankFilesTest, CreationFailuresNameTheFileAndTheReason) {
    wc_test::TempDir tmp;
    const std::string t = tmp.path(), long_name(252, 'n');
    wc_test::write_text(tmp / "plain", "x");
    struct Case {
        const char* blocker; // a directory in the way of this file
        std::string base;
        bool debug;
        std::string message;
    } cases[] = {
        {"", t + "/missing/b", false,
         "Cannot create destination file \"" + t + "/missing/b.wvc\": the folder \"" + t +
             "/missing/\" does not exist"},
        {"", t + "/plain/b", false,
         "Cannot create destination file \"" + t + "/plain/b.wvc\": a part of \"" + t +
             "/plain/\" is not a folder"},
        {"b.txt", t + "/b", true,
         "Cannot create debug file \"" + t + "/b.txt\": \"" + t + "/b.txt\" is a folder"},
        {"b.wvc", t + "/b", false,
         "Cannot create destination file \"" + t + "/b.wvc\": \"" + t + "/b.wvc\" is a folder"},
        {"b.h", t + "/b", false,
         "Cannot create destination c header file \"" + t + "/b.h\": \"" + t +
             "/b.h\" is a folder"},
        {"", t + "/", false,
         "Cannot use the destination \"" + t +
             "/\": it names a folder, not a bank (give the bank's name after it)"},
        {"", t + "/" + long_name, false,
         "Cannot use the destination \"" + t + "/" + long_name +
             ".wvc\": its name is 256 bytes long, the folder takes at most 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (*c.blocker) std::filesystem::create_directories(tmp / c.blocker);
        BankFiles files;
        std::string message;
        EXPECT_FALSE(begin_bank(c.base, c.debug, files, message));
        EXPECT_EQ(message, c.message);
        // A failed begin_bank leaves no stream open, and the listing check shows it removed
        // anything it created, its lock file included.
        EXPECT_EQ(files.working, nullptr);
        EXPECT_EQ(files.bank, nullptr);
        if (*c.blocker) std::filesystem::remove(tmp / c.blocker);
        EXPECT_EQ(std::vector<std::string>{"plain"}, listing(tmp.path()))
            << "nothing is left behind";
    }
}

// One build at a time writes a set: a second one is refused while the first holds it, and takes
// it once the first has finished. Temporaries a killed build left are removed; a hidden file of
// the user's that only looks like one is not. A name as long as the folder allows still gets
// its temporaries.
TEST(BankFilesTest, OneBuildOfASetAtATimeAndNoStaleTemporaries) {
    // The first build holds the set from begin_bank until release_output_set, not just until
    // finish_bank.
    wc_test::TempDir tmp;
    BankFiles first, second;
    std::string message;
    ASSERT_TRUE(begin_bank(tmp / "s", false, first, message)) << message;
    EXPECT_FALSE(begin_bank(tmp / "s", false, second, message));
    EXPECT_EQ(message, "Cannot create destination file \"" + (tmp / "s.wvc") +
                           "\": another build is writing \"" + (tmp / "s.wvc") + "\" now");
    write_sample_header(first, WvcSampleHeader{}, false);
    ASSERT_TRUE(finish_bank(first, file_header(1, 64, 0), false, message)) << message;
    // Finished, the set stays held until the build lets it go.
    EXPECT_FALSE(begin_bank(tmp / "s", false, second, message));
    EXPECT_TRUE(std::filesystem::exists(tmp / ".s.wvc.lock"));
    release_output_set(first);
    EXPECT_FALSE(std::filesystem::exists(tmp / ".s.wvc.lock")) << "the lock file goes with it";

    // The test expects these forms removed: ".s.wvc.wctmp-" with six letters or digits, the same
    // for ".s.txt", and ".s.h.wctmp-" with two numbers. The near misses in kept must survive: a
    // seven-character suffix, three numbers, no leading dot, a different suffix.
    const std::vector<std::string> stale = {".s.wvc.wctmp-a1B2c3", ".s.h.wctmp-4242-7",
                                            ".s.txt.wctmp-Zz9Zz9"};
    const std::vector<std::string> kept = {".s.wvc.backup", ".s.wvc.wctmp-notours",
                                           ".s.h.wctmp-1-2-3", "s.wvc.wctmp-a1B2c3",
                                           ".s.wvc.lock2"};
    for (const auto& names : {stale, kept})
        for (const std::string& name : names)
            wc_test::write_text(tmp / name, "x");
    ASSERT_TRUE(begin_bank(tmp / "s", false, second, message)) << message;
    write_sample_header(second, WvcSampleHeader{}, false);
    ASSERT_TRUE(finish_bank(second, file_header(1, 64, 0), false, message)) << message;
    release_output_set(second);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"s.h", "s.wvc"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(tmp.path()), expected);

    // 251 bytes plus ".wvc" is exactly 255, the folder's maximum. No longer name built from it
    // fits, yet the build must still succeed.
    const std::string longest = std::string(251, 'l');
    BankFiles files;
    ASSERT_TRUE(begin_bank(tmp / longest, false, files, message)) << message;
    write_sample_header(files, WvcSampleHeader{}, false);
    EXPECT_TRUE(finish_bank(files, file_header(1, 64, 0), false, message)) << message;
    release_output_set(files);
    EXPECT_TRUE(std::filesystem::exists(tmp / (longest + ".wvc")));
}

// The set's lock is a lock on a file in the set's folder: a build in another process (another
// container sharing the folder) holds it against this one, and a killed one leaves its file
// for the next build to take.
TEST(BankFilesTest, TheSetLockIsHeldAcrossProcessesAndOutlivesNoKilledHolder) {
    // The child takes an exclusive flock on the lock file and then signals through the pipe.
    // Waiting for that byte ensures begin_bank runs only while the other process holds the lock.
    wc_test::TempDir tmp;
    const std::string lock = tmp / ".s.wvc.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0644);
        // _exit ends the forked child without running the parent's exit handlers or flushing its
        // copied stdio buffers.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(other, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other holder did not start";
    BankFiles files;
    std::string message;
    EXPECT_FALSE(begin_bank(tmp / "s", false, files, message));
    EXPECT_NE(message.find("another build is writing"), std::string::npos) << message;
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The kernel drops a killed process's flock, but not its file. The next build must take that
    // file over and remove it on release, as the listing shows.
    ASSERT_TRUE(std::filesystem::exists(lock)) << "a killed holder leaves its file";
    ASSERT_TRUE(begin_bank(tmp / "s", false, files, message)) << message;
    write_sample_header(files, WvcSampleHeader{}, false);
    ASSERT_TRUE(finish_bank(files, file_header(1, 64, 0), false, message)) << message;
    release_output_set(files);
    EXPECT_EQ(listing(tmp.path()), (std::vector<std::string>{"s.h", "s.wvc"}));
}

// SIGXFSZ is ignored, so a write past the limit fails with an error instead of killing the test.
TEST(BankFilesTest, FullDiskEndsWithMessageAndNoBank) {
    wc_test::TempDir tmp;
    // A file-size limit makes writes past 4 kB fail as on a full disk.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    BankFiles files;
    std::string message;
    ASSERT_TRUE(begin_bank(tmp / "full", false, files, message));
    write_sample_header(files, WvcSampleHeader{}, false);
    std::vector<char> data(3000, 'x');
    std::fwrite(data.data(), 1, data.size(), files.working);
    // The limit applies only after the header and 3000 data bytes are in the working file, so only
    // finish_bank's writes can hit it. The declared 8000 bytes take the bank past 4096.
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool ok = finish_bank(files, file_header(1, 64, 8000), false, message);
    release_output_set(files);
    // Limit and handler are restored before any assertion, so later tests can write freely
    // whatever this one reports.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find(tmp / "full.wvc"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(tmp / "full.wvc"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "full.000"));
}

// The text shows each coefficient pair on one tabbed line, eight lines in all. Each field appears
// as four lower-case hex digits, 0xFFFF as "0xffff". The block ends with its last line's newline
// and two blank lines.
TEST(BankFilesTest, DebugBlockText) {
    DspAdpcmInfo info;
    for (int i = 0; i < 16; ++i)
        info.coef[i] = uint16_t(i + 0xF00);
    info.gain = 0;
    info.pred_scale = 0x42;
    info.yn1 = 0xFFFF;
    info.yn2 = 1;
    info.loop_pred_scale = 0x17;
    info.loop_yn1 = 2;
    info.loop_yn2 = 3;
    std::string expected = "File: s/a.wav\ncoef:\n";
    for (int i = 0; i < 16; i += 2) {
        char line[64];
        std::snprintf(line, sizeof line, "\t\t 0x%04x, 0x%04x\n", 0xF00 + i, 0xF00 + i + 1);
        expected += line;
    }
    expected += "gain:\t\t 0x0000\npred_scale:\t 0x0042\nyn1:\t\t 0xffff\nyn2:\t\t 0x0001\n"
                "loop_pred_scale: 0x0017\nloop_yn1:\t 0x0002\nloop_yn2:\t 0x0003\n\n\n";
    EXPECT_EQ(debug_block_text("s/a.wav", info), expected);
}

} // namespace
