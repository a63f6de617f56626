// SPDX-License-Identifier: MIT
#include "files/writing.h"

#include "files/tests/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

TEST(WriteDoor, WritesANewFileWithTheUmaskApplied) {
    TestFolder dir;
    const mode_t old = ::umask(027);
    std::string why;
    const bool ok = write_kept_file(dir / "out.bin", "data", 4, why);
    ::umask(old);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(text_of(dir / "out.bin"), "data");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "out.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.names(), Names{"out.bin"});
}

// A link planted at the target is replaced by the new file; what it points to, or would make
// (a dangling link), is left alone.
TEST(WriteDoor, ReplacesAPlantedLinkNeverWritesThroughIt) {
    TestFolder dir;
    put_text(dir / "victim", "precious");
    ::symlink((dir / "victim").c_str(), (dir / "out").c_str());
    ::symlink((dir / "elsewhere").c_str(), (dir / "dangling").c_str());
    std::string why;
    ASSERT_TRUE(write_kept_file(dir / "out", "new", 3, why)) << why;
    ASSERT_TRUE(write_kept_file(dir / "dangling", "new", 3, why)) << why;
    EXPECT_EQ(text_of(dir / "victim"), "precious");
    struct stat st {};
    for (const char* name : {"out", "dangling"}) {
        ASSERT_EQ(::lstat((dir / name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
        EXPECT_EQ(text_of(dir / name), "new");
    }
    EXPECT_EQ(dir.names(), (Names{"dangling", "out", "victim"}));
}

// What cannot be replaced is refused with the reason, and nothing is left behind.
TEST(WriteDoor, RefusesTargetsItMustNotReplace) {
    TestFolder dir;
    ::mkdir((dir / "folder").c_str(), 0700);
    ::mkfifo((dir / "pipe").c_str(), 0600);
    put_text(dir / "readonly", "keep");
    ::chmod((dir / "readonly").c_str(), 0444);
    const bool root = ::geteuid() == 0;
    const struct {
        std::string target, why;
    } cases[] = {
        {dir / "folder", "it is a folder"},
        {dir / "pipe", "it is a named pipe"},
        {dir / "missing/out", "the folder \"" + dir.path() + "/missing/\" does not exist"},
        {dir / "readonly", root ? "" : "it is read only"},
    };
    for (const auto& c : cases) {
        if (c.why.empty()) continue;
        std::string why;
        EXPECT_FALSE(write_kept_file(c.target, "x", 1, why)) << c.target;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    EXPECT_EQ(text_of(dir / "readonly"), "keep");
    EXPECT_EQ(dir.names(), (Names{"folder", "pipe", "readonly"}));
}

TEST(WriteDoor, AnAbandonedOrFailedWriteKeepsThePreviousFile) {
    TestFolder dir;
    put_text(dir / "out", "previous");
    {
        KeptFile file(dir / "out");
        std::string why;
        ASSERT_TRUE(file.open(why)) << why;
        ASSERT_TRUE(file.write("half", 4));
    } // dropped without commit
    EXPECT_EQ(text_of(dir / "out"), "previous");
    EXPECT_EQ(dir.names(), Names{"out"});

    // A write that fails (the descriptor gone) is named by commit, and the temporary goes.
    KeptFile file(dir / "out");
    std::string why;
    ASSERT_TRUE(file.open(why)) << why;
    ::close(file.fd());
    EXPECT_FALSE(file.write("x", 1));
    EXPECT_FALSE(file.commit(why));
    EXPECT_NE(why.find("Bad file descriptor"), std::string::npos) << why;
    EXPECT_EQ(text_of(dir / "out"), "previous");
    EXPECT_EQ(dir.names(), Names{"out"});
}

TEST(WriteDoor, KnowsItsOwnTemporaries) {
    // What create_unnamed and name_unnamed put after the prefix: six letters and digits, or
    // PID-N.
    for (const char* own : {".bank.wvc.kept-a1B2c3", ".bank.wvc.kept-123-4"})
        EXPECT_TRUE(is_kept_temporary(own)) << own;
    for (const char* other :
         {".tmp-abc123", "bank.wvc", ".bank.wvc.wctmp-1-2", ".x.kept-", ".x.kept-zz",
          "x.kept-123456", ".x.kept-1234567", ".x.kept--1", ".x.kept-1-", ".x.kept-1-2-3"})
        EXPECT_FALSE(is_kept_temporary(other)) << other;
    // A file made without a name and then named is one of them.
    TestFolder dir;
    const std::string prefix = dir / ".bank.wvc.kept-";
    std::string temp;
    const int fd = create_unnamed(dir / "bank.wvc", prefix, temp);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(name_unnamed(fd, prefix, temp));
    ::close(fd);
    const Names names = dir.names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(is_kept_temporary(names[0])) << names[0];
}

// A recording is written in place as it grows; what is not a regular file or a new one (a link,
// a named pipe, a folder) is refused and left as it is.
TEST(WriteDoor, RecordingsOpenOnlyRegularFilesInPlace) {
    TestFolder dir;
    put_text(dir / "victim", "precious");
    ::symlink((dir / "victim").c_str(), (dir / "link.wav").c_str());
    ::mkfifo((dir / "pipe.wav").c_str(), 0600);
    for (const char* name : {"link.wav", "pipe.wav", ""}) {
        std::string why;
        EXPECT_EQ(open_recording(dir / name, why), nullptr) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_EQ(text_of(dir / "victim"), "precious");
    put_text(dir / "old.wav", "a longer previous recording");
    std::string why;
    std::FILE* f = open_recording(dir / "old.wav", why);
    ASSERT_NE(f, nullptr) << why;
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(text_of(dir / "old.wav"), "new");
}

TEST(OutputClash, FindsAnOutputThatIsAnInputOrAnotherOutput) {
    TestFolder dir;
    ::mkdir((dir / "sub").c_str(), 0700);
    put_text(dir / "in.wav", "RIFF");
    ::symlink("in.wav", (dir / "link.wav").c_str());
    const struct {
        std::vector<std::string> outputs;
        bool clash;
    } cases[] = {
        {{dir / "in.wav"}, true},
        {{dir / "sub/../in.wav"}, true},
        {{dir / "link.wav"}, true},
        {{dir / "new.wvc", dir / "sub/../new.wvc"}, true},
        {{dir / "new.wvc", dir / "new.h"}, false},
        {{dir / "sub/in.wav"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!output_clash(c.outputs, {dir / "in.wav"}).empty(), c.clash) << c.outputs[0];
}

} // namespace
