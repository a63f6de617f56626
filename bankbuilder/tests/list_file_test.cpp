// SPDX-License-Identifier: MIT
// Collecting sources: list-file lines, directory trees, and the list file's errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bankbuilder/list_file.h"
#include "recording_reporter.h"
#include "wvc/testing/test_support.h"

namespace {

std::vector<std::string> parse(const std::string& text, const std::string& base,
                               std::vector<std::string> dirs = {},
                               std::vector<std::string> files = {}) {
    auto in = [](const std::vector<std::string>& v) {
        return [&v](const std::string& p) { return std::find(v.begin(), v.end(), p) != v.end(); };
    };
    return parse_list_text(text.data(), text.size(), base, in(dirs), in(files));
}

TEST(ListFile, LinesBecomePaths) {
    using V = std::vector<std::string>;
    // Names keep their case; the extension test ignores it.
    EXPECT_EQ(parse("Boom.WAV\r\nquiet.Ogg\nnotes.txt\n", "lists/"),
              (V{"lists/Boom.WAV", "lists/quiet.Ogg"}));
    // A directory line becomes the base of the bare names after it; "\\" works as "/".
    EXPECT_EQ(parse("sfx\\loud\\\na.wav\nsub\\b.aiff\n", "lists/", {"sfx/loud"}),
              (V{"sfx/loud/a.wav", "sfx/loud/sub/b.aiff"}));
    // ... found from the list's folder first.
    EXPECT_EQ(parse("sfx\na.wav\n", "lists/", {"sfx", "lists/sfx"}), (V{"lists/sfx/a.wav"}));
    // Absolute lines, drives and shares stay as they are; "./" and "../" lines are found from
    // the list's folder, unless only the current folder has them (lists that built before).
    EXPECT_EQ(parse("/abs/x.wav\n..\\up.mp3\n.\\here.wav\nc:\\d\\e.wav\n\\\\srv\\f.wav\n", "b/"),
              (V{"/abs/x.wav", "b/../up.mp3", "b/./here.wav", "c:/d/e.wav", "//srv/f.wav"}));
    EXPECT_EQ(parse("../old.wav\n../both.wav\n./x.wav\n", "b/", {},
                    {"../old.wav", "../both.wav", "b/../both.wav"}),
              (V{"../old.wav", "b/../both.wav", "b/./x.wav"}));
    // A byte-order mark is not part of the first name; a folder named like a sound is no
    // sound file.
    EXPECT_EQ(parse("\xEF\xBB\xBF"
                    "a.wav\nsfx.wav.d/readme.txt\nsfx.wav.d/b.ogg\n",
                    "b/"),
              (V{"b/a.wav", "b/sfx.wav.d/b.ogg"}));
    // Leading blanks and blank lines are skipped; a control character ends a line; trailing
    // spaces are not part of the name.
    EXPECT_EQ(parse("  \n\t one two.wav  \x01tail.wav\x7f\n", ""),
              (V{"one two.wav", "tail.wav\x7f"}));
    // A line longer than any path names nothing: it is left out (never echoed in a warning).
    EXPECT_EQ(
        parse(std::string(4097, 'x') + ".wav\n" + std::string(4092, 'y') + ".wav\nz.wav\n", ""),
        (V{std::string(4092, 'y') + ".wav", "z.wav"}));
    EXPECT_EQ(parse("", "b/"), V{});
    EXPECT_EQ(parse("no newline at end.mp3", "b/"), V{"b/no newline at end.mp3"});
}

class Collect : public ::testing::Test {
  protected:
    wc_test::TempDir tmp;
    RecordingReporter reporter;
    std::vector<std::string> list;
    std::atomic<bool> cancel{false};
};

TEST_F(Collect, DirectoryTreeInNameOrder) {
    for (const char* f :
         {"b.wav", "A.WAV", "sub/c.ogg", "sub/deep/d.aiff", "e.mp3", "skip.txt", "x.AIFF",
          "..hidden.wav", "voices.wav/any.bin", "voices.wav/g.wav", "f.flac"})
        wc_test::write_text(tmp / ("src/" + std::string(f)), "x");
    std::string dir = tmp / "src";
    ASSERT_TRUE(collect_from_directory(reporter, dir, list, cancel));
    EXPECT_EQ(dir, tmp / "src/") << "the directory text gets its trailing separator";
    std::string s = tmp / "src/";
    // Sub-directories are collected in place; the test on the file's own name is
    // case-sensitive, and a folder named like a sound makes nothing in it one.
    EXPECT_EQ(list,
              (std::vector<std::string>{s + "A.WAV", s + "b.wav", s + "e.mp3", s + "sub/c.ogg",
                                        s + "sub/deep/d.aiff", s + "voices.wav/g.wav"}));
    EXPECT_EQ(reporter.files, list);
}

TEST_F(Collect, EmptyMissingAndLoopingTrees) {
    std::filesystem::create_directories(tmp / "empty");
    std::string dir = tmp / "empty";
    EXPECT_FALSE(collect_from_directory(reporter, dir, list, cancel));
    dir = tmp / "missing";
    EXPECT_FALSE(collect_from_directory(reporter, dir, list, cancel));
    // A link back up the tree is entered once.
    wc_test::write_text(tmp / "loop/a.wav", "x");
    std::filesystem::create_directory_symlink(tmp / "loop", tmp / "loop/again");
    dir = tmp / "loop";
    EXPECT_TRUE(collect_from_directory(reporter, dir, list, cancel));
    EXPECT_EQ(list.size(), 1u);
    // A source that cannot be reached is listed, so that the build says so: a link to nothing.
    std::filesystem::create_symlink(tmp / "nowhere.wav", tmp / "loop/gone.wav");
    list.clear();
    EXPECT_TRUE(collect_from_directory(reporter, dir, list, cancel));
    EXPECT_EQ(list, (std::vector<std::string>{tmp / "loop/a.wav", tmp / "loop/gone.wav"}));
}

TEST_F(Collect, CancelStopsCollecting) {
    wc_test::write_text(tmp / "src/a.wav", "x");
    cancel = true;
    std::string dir = tmp / "src";
    EXPECT_FALSE(collect_from_directory(reporter, dir, list, cancel));
    EXPECT_TRUE(list.empty());
}

TEST_F(Collect, ListFileRelativeToItsFolder) {
    wc_test::write_text(tmp / "lists/sounds.lst",
                        "Kick.wav\n" + tmp.path() + "/other\nSnare.wav\n");
    std::filesystem::create_directories(tmp / "other");
    ASSERT_TRUE(collect_from_list_file(reporter, tmp / "lists/sounds.lst", list));
    EXPECT_EQ(list, (std::vector<std::string>{tmp / "lists/Kick.wav", tmp / "other/Snare.wav"}));
    EXPECT_TRUE(reporter.boxes.empty());
}

TEST_F(Collect, ListFileProblems) {
    EXPECT_FALSE(collect_from_list_file(reporter, tmp / "none.lst", list));
    EXPECT_TRUE(reporter.boxes.empty()) << "a missing list file has no message";
    // A folder or a named pipe is no list: said as what it is, never waited on.
    std::filesystem::create_directories(tmp / "dir.lst");
    ASSERT_EQ(::mkfifo((tmp / "pipe.lst").c_str(), 0600), 0);
    EXPECT_FALSE(collect_from_list_file(reporter, tmp / "dir.lst", list));
    EXPECT_FALSE(collect_from_list_file(reporter, tmp / "pipe.lst", list));
    ASSERT_EQ(reporter.boxes.size(), 2u);
    EXPECT_EQ(reporter.boxes[0], "Wavecrate - ERROR: ERROR: Failed to open '" + tmp / "dir.lst" +
                                     "' (a folder, not a regular file)\n");
    EXPECT_EQ(reporter.boxes[1], "Wavecrate - ERROR: ERROR: Failed to open '" + tmp / "pipe.lst" +
                                     "' (a named pipe, not a regular file)\n");
    wc_test::write_text(tmp / "nothing.lst", "readme.txt\n");
    EXPECT_FALSE(collect_from_list_file(reporter, tmp / "nothing.lst", list));
}

// A list is read whole, so its size is bounded (64 MiB, far over any list); a sound file given
// in its place is known by its first bytes and taken whatever its size.
TEST_F(Collect, AListOverTheLimitIsRefusedAndALargeSoundFileIsTaken) {
    const off_t over = (off_t(64) << 20) + 1;
    wc_test::write_text(tmp / "huge.lst", "a.wav\n");
    ASSERT_EQ(::truncate((tmp / "huge.lst").c_str(), over), 0);
    EXPECT_FALSE(collect_from_list_file(reporter, tmp / "huge.lst", list));
    ASSERT_EQ(reporter.boxes.size(), 1u);
    EXPECT_EQ(reporter.boxes[0], "Wavecrate - ERROR: ERROR: Failed reading '" + tmp / "huge.lst" +
                                     "' (larger than the limit of 67108864 bytes for a list)\n");
    EXPECT_TRUE(list.empty());

    wc_test::write_text(tmp / "long.wav", std::string("RIFF\0\0\0\0WAVE", 12));
    ASSERT_EQ(::truncate((tmp / "long.wav").c_str(), over), 0);
    ASSERT_TRUE(collect_from_list_file(reporter, tmp / "long.wav", list));
    EXPECT_EQ(list, std::vector<std::string>{tmp / "long.wav"});
    EXPECT_EQ(reporter.boxes.size(), 1u);
}

} // namespace
