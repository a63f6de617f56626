// SPDX-License-Identifier: MIT
// The TGA reader and writer: file layouts as tables, damage, and the round trip through
// ImageMagick as an independent reader.
#include "game/image/tga.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

// Builds a TGA in memory. Byte 0 is the ID length, byte 1 the colour map type, byte 2 the image
// type, bytes 12-13 the width and bytes 14-15 the height (low byte first), byte 16 the depth and
// byte 17 the descriptor. The ID bytes and then the body follow. For example, w = 300 gives bytes
// 44, 1.
std::vector<uint8_t> tga(uint8_t type, int w, int h, int depth, const std::vector<uint8_t>& body,
                         std::vector<uint8_t> id = {}, uint8_t descriptor = 0,
                         uint8_t colour_map_type = 0) {
    std::vector<uint8_t> b = {uint8_t(id.size()),
                              colour_map_type,
                              type,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              uint8_t(w),
                              uint8_t(w >> 8),
                              uint8_t(h),
                              uint8_t(h >> 8),
                              uint8_t(depth),
                              descriptor};
    b.insert(b.end(), id.begin(), id.end());
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Concatenates unit the given number of times, for the expected pixels of a long run.
std::vector<uint8_t> repeat(std::vector<uint8_t> unit, size_t times) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// Decodes from memory, so refusals can be tested without files or messages.
std::unique_ptr<Image> decode(const std::vector<uint8_t>& b) {
    return decode_tga(b.data(), b.size());
}

// One accepted file, with its expected channels, size and decoded pixels.
struct Good {
    const char* name;
    std::vector<uint8_t> file;
    int channels, width, height;
    std::vector<uint8_t> pixels;
};

TEST(ReadTga, DecodesTheLayoutsItKnows) {
    std::vector<uint8_t> ramp; // 128 raw pixels B, G, R = i, 2i, 3i
    std::vector<uint8_t> ramp_rgb;
    // 3i goes past 255 from i = 86 on and wraps the same way in both vectors: for example, i = 100
    // gives 300 - 256 = 44.
    for (int i = 0; i < 128; ++i) {
        ramp.insert(ramp.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
        ramp_rgb.insert(ramp_rgb.end(), {uint8_t(3 * i), uint8_t(2 * i), uint8_t(i)});
    }
    // Raw packet header 0x7F: the low seven bits plus one give 128 literal pixels.
    std::vector<uint8_t> raw_7f = {0x7F};
    raw_7f.insert(raw_7f.end(), ramp.begin(), ramp.end());

    // The 16-bit case traces as follows. Bytes FF FF read low byte first as 0xFFFF, so every
    // five-bit field is 31, and 31 * 8 = 248. The value 0x7C00 fills only the top field, which
    // comes out first; 0x001F fills only the bottom field, which comes out third. In run packets,
    // the high bit marks a run and the low seven bits plus one give the count: 0x83 repeats one
    // pixel four times, crossing from row 0 into row 1.
    const Good cases[] = {
        {"24 bits raw, rows in file order",
         tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         3,
         2,
         2,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"32 bits raw keeps alpha",
         tga(2, 1, 2, 32, {1, 2, 3, 200, 4, 5, 6, 100}),
         4,
         1,
         2,
         {3, 2, 1, 200, 6, 5, 4, 100}},
        {"16 bits: five-bit components times 8, top bit ignored",
         tga(2, 3, 1, 16, {0xFF, 0xFF, 0x00, 0x7C, 0x1F, 0x00}),
         3,
         3,
         1,
         {248, 248, 248, 248, 0, 0, 0, 0, 248}},
        {"ID field skipped, top-left flag ignored",
         tga(2, 1, 2, 24, {1, 2, 3, 4, 5, 6}, {'h', 'e', 'l', 'l', 'o'}, 0x20),
         3,
         1,
         2,
         {3, 2, 1, 6, 5, 4}},
        {"run packet 0x80 gives one pixel", tga(10, 1, 1, 24, {0x80, 1, 2, 3}), 3, 1, 1, {3, 2, 1}},
        {"run packet 0xFF gives 128 pixels", tga(10, 16, 8, 24, {0xFF, 1, 2, 3}), 3, 16, 8,
         repeat({3, 2, 1}, 128)},
        {"raw packet 0x7F is followed by 128 pixels", tga(10, 128, 1, 24, raw_7f), 3, 128, 1,
         ramp_rgb},
        {"packets cross rows; 32-bit runs keep alpha",
         tga(10, 3, 2, 32, {0x83, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12}),
         4,
         3,
         2,
         {3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}},
    };
    // Every accepted layout must give exactly these channels, sizes and pixels.
    for (const Good& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = decode(c.file);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->channels, c.channels);
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->height, c.height);
        EXPECT_EQ(img->pixels, c.pixels);
    }
}

// Each file must decode to nullptr. Worked sizes: 17 bytes is one short of a header; 2 x 2 x 3 =
// 12 pixel bytes are needed but 11 are given; 0x82 asks for 3 pixels in a 2-pixel picture; 0x81
// covers 2 of 4; and 4096 x 4096 pixels cannot come from one packet of at most 128. Depth 16 is
// refused in run-length form even though raw depth 16 decodes.
TEST(ReadTga, RefusesWhatItCannotReadSafely) {
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"header cut short", std::vector<uint8_t>(17, 0)},
        {"8-bit depth", tga(2, 1, 1, 8, {1})},
        {"15-bit run-length", tga(10, 1, 1, 16, {0x80, 1, 2})},
        {"colour map", tga(2, 1, 1, 24, {1, 2, 3}, {}, 0, 1)},
        {"zero width", tga(2, 0, 1, 24, {})},
        {"zero height", tga(2, 1, 0, 24, {})},
        {"absurd size", tga(2, 65535, 65535, 24, {1, 2, 3})},
        {"raw pixels cut short", tga(2, 2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {"ID longer than the file",
         [] {
             auto b = tga(2, 1, 1, 24, {1, 2, 3});
             // Claims 200 ID bytes when only 3 follow the header.
             b[0] = 200;
             return b;
         }()},
        {"run packet past the last pixel", tga(10, 2, 1, 24, {0x82, 1, 2, 3})},
        {"raw packet past the last pixel", tga(10, 1, 1, 24, {0x01, 1, 2, 3, 4, 5, 6})},
        {"packets end before the last pixel", tga(10, 2, 2, 24, {0x81, 1, 2, 3})},
        {"raw packet cut short", tga(10, 2, 1, 24, {0x01, 1, 2, 3, 4})},
        {"run pixel cut short", tga(10, 2, 1, 32, {0x81, 1, 2, 3})},
        {"run-length size the data cannot hold", tga(10, 4096, 4096, 24, {0xFF, 1, 2, 3})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(decode(file), nullptr);
    }
}

// Puts name directly after the gtest temporary directory.
std::string temp_path(const char* name) {
    return testing::TempDir() + name;
}

// The ASSERT returns only from this helper, so the calling test still runs on.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST(ReadTga, MessageOnlyWhenTheFileCannotBeOpened) {
    const std::string missing = temp_path("no_such_picture.tga");
    // Removing any leftover from an earlier run makes sure the file really is missing.
    std::remove(missing.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_tga(missing), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to load TGA File!\n");

    const std::string eight_bit = temp_path("eight_bit.tga");
    write_file(eight_bit, tga(2, 1, 1, 8, {1}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_tga(eight_bit), nullptr);
    // The 8-bit file opens but is refused silently, so only an open failure prints a message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::remove(eight_bit.c_str());
}

// A 5 x 3 picture: odd width, distinct bytes everywhere.
std::vector<uint8_t> sample_rgb() {
    // 45 bytes, i * 5 + 1, rising to 221 with no repeats. Rows are 15 bytes, not a multiple of 4.
    std::vector<uint8_t> px;
    for (int i = 0; i < 5 * 3 * 3; ++i)
        px.push_back(uint8_t(i * 5 + 1));
    return px;
}

TEST(WriteTga, RoundTripsAndLeavesTheBufferInBgrOrder) {
    const std::string path = temp_path("round_trip.tga");
    const std::vector<uint8_t> original = sample_rgb();
    std::vector<uint8_t> buffer = original;
    // write_tga reorders the caller's buffer in place. The loop checks that bytes 0 and 2 of each
    // pixel have swapped.
    ASSERT_TRUE(write_tga(path, TgaPicture{5, 3, buffer.data()}));
    for (size_t i = 0; i < buffer.size(); i += 3) {
        EXPECT_EQ(buffer[i], original[i + 2]);
        EXPECT_EQ(buffer[i + 2], original[i]);
    }
    // Reading the file back gives the original RGB order, so the read swaps the bytes back.
    auto img = read_tga(path);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->channels, 3);
    EXPECT_EQ(img->width, 5);
    EXPECT_EQ(img->height, 3);
    EXPECT_EQ(img->pixels, original);

    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint8_t header[18];
    ASSERT_EQ(std::fread(header, 1, 18, f), 18u);
    std::fclose(f);
    // Image type 2, width 5, height 3, 24 bits per pixel and descriptor 0.
    const uint8_t expected_header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, 24, 0};
    EXPECT_EQ(0, std::memcmp(header, expected_header, 18));
    std::remove(path.c_str());
}

TEST(WriteTga, ImageMagickReadsWhatWeWrite) {
    const std::string path = temp_path("for_imagemagick.tga");
    const std::vector<uint8_t> original = sample_rgb();
    std::vector<uint8_t> buffer = original;
    ASSERT_TRUE(write_tga(path, TgaPicture{5, 3, buffer.data()}));
    // Our first row is the picture's bottom row (origin bottom-left in the header); ImageMagick
    // keeps the file's row order and notes the origin, which -auto-orient applies.
    const std::string cmd = "/usr/bin/convert " + path + " -auto-orient -depth 8 rgb:-";
    // rgb:- makes convert write raw 8-bit RGB to the pipe.
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    // One byte more than expected is requested, so extra output shows up as a larger n.
    std::vector<uint8_t> got(original.size() + 1);
    const size_t n = std::fread(got.data(), 1, got.size(), p);
    // pclose returns 0 only when convert exits with success.
    ASSERT_EQ(pclose(p), 0);
    ASSERT_EQ(n, original.size());
    got.resize(n);
    std::vector<uint8_t> expected;
    // Buffer row 2 (bytes 30 to 44) comes first, because the oriented picture starts with the
    // file's last row.
    for (int row = 2; row >= 0; --row)
        expected.insert(expected.end(), original.begin() + row * 15,
                        original.begin() + row * 15 + 15);
    EXPECT_EQ(got, expected);
    std::remove(path.c_str());
}

TEST(WriteTga, FailsWithoutTouchingTheBufferWhenTheFileCannotBeCreated) {
    std::vector<uint8_t> buffer = sample_rgb();
    EXPECT_FALSE(
        write_tga(testing::TempDir() + "no/such/dir/x.tga", TgaPicture{5, 3, buffer.data()}));
    EXPECT_EQ(buffer, sample_rgb());
}

// A file-size limit makes the writes fail as on a full disk: the write is refused, the picture
// that was there stays, and no temporary is left. A device is no picture and is refused too.
TEST(WriteTga, AFullDiskKeepsThePreviousPictureAndADeviceIsRefused) {
    // Starts from an empty directory, so the entry count below sees only this test's files.
    const std::string dir = testing::TempDir() + "tga-full";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/shot.tga";
    std::vector<uint8_t> small = sample_rgb();
    ASSERT_TRUE(write_tga(path, TgaPicture{5, 3, small.data()}));
    const auto before = std::filesystem::file_size(path);

    // 64 x 64 x 3 = 12288 pixel bytes, well past the 4096-byte limit set below.
    std::vector<uint8_t> buffer(64 * 64 * 3, 7);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    // Only the soft limit is lowered, so the saved limit can be restored.
    setrlimit(RLIMIT_FSIZE, &limited);
    const bool written = write_tga(path, TgaPicture{64, 64, buffer.data()});
    // The limit and handler are restored right after the one write, so later writes in the test
    // run normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    // An unchanged size shows that the earlier picture was not overwritten.
    EXPECT_EQ(std::filesystem::file_size(path), before);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    // Only shot.tga may remain in the directory.
    EXPECT_EQ(entries, 1u) << "a temporary was left";
    std::filesystem::remove_all(dir);

    // A device path must be refused even though it can be opened for writing.
    EXPECT_FALSE(write_tga("/dev/full", TgaPicture{64, 64, buffer.data()}));
}

} // namespace
