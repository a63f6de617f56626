// SPDX-License-Identifier: MIT
// The dependency file: escaping as make and ninja read it, the rule's text, the atomic write.
#include <gtest/gtest.h>

#include "bankbuilder/depfile.h"
#include "wvc/testing/test_support.h"

namespace {

TEST(Depfile, EscapesWhatMakeAndNinjaTreatSpecially) {
    struct Case {
        const char *path, *escaped;
    } cases[] = {
        {"src/a.wav", "src/a.wav"},
        {"my sounds/door open.wav", "my\\ sounds/door\\ open.wav"},
        {"cost$5.wav", "cost$$5.wav"},
        {"take#2.wav", "take\\#2.wav"},
        {"c:d.wav", "c\\:d.wav"},
        // Backslashes before a space are doubled: 2N + 1 of them and the space read as N and
        // the space; elsewhere a backslash stands for itself.
        {"a\\ b.wav", "a\\\\\\ b.wav"},
        {"a\\b.wav", "a\\b.wav"},
        {"ümlaut (1).wav", "ümlaut\\ (1).wav"},
    };
    std::string e;
    for (const Case& c : cases) {
        EXPECT_TRUE(depfile_escape(c.path, e)) << c.path;
        EXPECT_EQ(e, c.escaped) << c.path;
    }
    // What make or ninja would misread, with no escape both read alike: refused, and said.
    const struct {
        const char *path, *why;
    } refused[] = {
        {"a\tb.wav", "a tab"},
        {"a\nb.wav", "a line break"},
        {"a\rb", "a line break"},
        {"a\x01.wav", "a control character"},
        {"", "an empty name"},
        {"a;b.wav", "the character \";\""},
        {"it's.wav", "the character \"'\""},
        {"say \"hi\".wav", "the character \"\"\""},
        {"*.wav", "the character \"*\""},
        {"a?.wav", "the character \"?\""},
        {"take[1].wav", "the character \"[\""},
        {"50%.wav", "the character \"%\""},
        {"a|b.wav", "the character \"|\""},
        {"a=b.wav", "the character \"=\""},
        {"a<b>.wav", "the character \"<\""},
        {"a`b`.wav", "the character \"`\""},
        {"~/a.wav", "a \"~\" at its start (make reads a home folder)"},
    };
    for (const auto& c : refused) {
        std::string why;
        EXPECT_FALSE(depfile_escape(c.path, e, &why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    EXPECT_TRUE(depfile_escape("a~b.wav", e)) << "a tilde inside a name is no home folder";

    std::string text, bad_path;
    ASSERT_TRUE(
        depfile_text({"out/b.wvc", "out/b.h"}, {"src/x y.wav", "list.txt"}, text, bad_path));
    EXPECT_EQ(text, "out/b.wvc out/b.h: \\\n  src/x\\ y.wav \\\n  list.txt\n");
    EXPECT_FALSE(depfile_text({"b.wvc"}, {"ok.wav", "new\nline.wav"}, text, bad_path));
    EXPECT_EQ(bad_path, "new\nline.wav");
}

TEST(Depfile, WrittenWholeOrNotAtAll) {
    wc_test::TempDir tmp;
    std::string message;
    wc_test::write_text(tmp / "deps.d", "old");
    ASSERT_TRUE(write_depfile(tmp / "deps.d", "new: rule\n", message)) << message;
    EXPECT_EQ(wc_test::read_text(tmp / "deps.d"), "new: rule\n");
    EXPECT_EQ(wc_test::listing(tmp.path()), std::vector<std::string>{"deps.d"});
    EXPECT_FALSE(write_depfile(tmp / "missing/deps.d", "x", message));
    EXPECT_NE(message.find("missing/deps.d"), std::string::npos) << message;
    // A folder in the way of the name: the rename fails and no temporary stays.
    std::filesystem::create_directories(tmp / "dir.d/inner");
    EXPECT_FALSE(write_depfile(tmp / "dir.d", "x", message));
    EXPECT_EQ(wc_test::listing(tmp.path()),
              (std::vector<std::string>{"deps.d", "dir.d", "dir.d/inner"}));
}

} // namespace
