// SPDX-License-Identifier: MIT
#include "files/reading.h"

#include "files/tests/folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ReadDoor, ReadsARegularFileWhole) {
    TestFolder dir;
    put_text(dir / "a.txt", "hello");
    std::vector<uint8_t> bytes;
    std::string why;
    ASSERT_TRUE(read_outside_file(dir / "a.txt", 5, bytes, why)) << why;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
}

// Each kind of file that is not a regular one is refused at once (a named pipe without a writer
// would hold a blocking open for good), and the reason says what it is.
TEST(ReadDoor, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TestFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    ::symlink("pipe", (dir / "link-to-pipe").c_str());
    const struct {
        std::string path, why;
    } cases[] = {
        {dir / "pipe", "a named pipe, not a regular file"},
        {dir / "link-to-pipe", "a named pipe, not a regular file"},
        {dir / "folder", "a folder, not a regular file"},
        {"/dev/null", "a character device, not a regular file"},
        {dir / "missing", "no such file"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        std::string why;
        EXPECT_FALSE(read_outside_file(c.path, 1 << 20, bytes, why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        std::string why_open;
        EXPECT_EQ(open_outside_file(c.path, why_open), -1) << c.path;
        EXPECT_EQ(open_outside_stream(c.path, why_open), nullptr) << c.path;
    }
}

TEST(ReadDoor, SaysTheLimitOfALargerFile) {
    TestFolder dir;
    put_text(dir / "big", std::string(100, 'x'));
    std::string text, why;
    EXPECT_FALSE(read_outside_text(dir / "big", 99, text, why));
    EXPECT_EQ(why, "larger than the limit of 99 bytes");
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(read_outside_text(dir / "big", 100, text, why)) << why;
    EXPECT_EQ(text.size(), 100u);
}

// A descriptor from the door reads like any other: the non-blocking open is not left behind.
TEST(ReadDoor, DescriptorReadsBlocking) {
    TestFolder dir;
    put_text(dir / "a", "abc");
    std::string why;
    uint64_t size = 0;
    const int fd = open_outside_file(dir / "a", why, &size);
    ASSERT_GE(fd, 0) << why;
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

} // namespace
