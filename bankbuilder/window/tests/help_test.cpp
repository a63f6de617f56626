// SPDX-License-Identifier: MIT
// The help file: its reader, the shipped file's topics, and the help window.
#include <QCoreApplication>
#include <QDir>
#include <filesystem>

#include "bankbuilder/settings.h"
#include "bankbuilder/window/help_window.h"
#include "window_fixture.h"

namespace wc_test {
namespace {

// Checks the help file from text to screen. parse_help turns text into topics, and find_help_topic
// looks a topic up by its context number. load_help_file reads a file from disk and refuses one
// that is too large, and HelpWindow::load_topic shows one topic. resolve_help_file chooses which
// path to open. The last test writes and deletes files beside the test program, so it stops early
// if such a file already exists.
TEST(HelpFileTest, ParsesTopicsParagraphsAndSkipsWhatIsMalformed) {
    // Traced by the assertions below: the comment line and the text before any topic are dropped.
    // '@topic 100 First title' opens context 100. 'line one' and the trimmed 'line two' join with
    // one space into a paragraph, and the blank line starts the next one. '@topic no number' is
    // refused and 'lost text' is lost with it. A seven-digit number is refused too. '@topic 7'
    // with no title still makes a topic, and the ';' line inside it is not shown.
    std::vector<HelpTopic> topics = parse_help("; comment\n"
                                               "text before any topic\n"
                                               "@topic 100 First title\n"
                                               "line one\n"
                                               "  line two  \r\n"
                                               "\n"
                                               "second\n"
                                               "@topic no number\n"
                                               "lost text\n"
                                               "@topic 1234567 too long\n"
                                               "@topic 7\n"
                                               "; not shown\n"
                                               "last");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].context, 100);
    EXPECT_EQ(topics[0].title, "First title");
    EXPECT_EQ(topics[0].paragraphs, (std::vector<std::string>{"line one line two", "second"}));
    EXPECT_EQ(topics[1].context, 7);
    EXPECT_EQ(topics[1].title, "");
    EXPECT_EQ(topics[1].paragraphs, std::vector<std::string>{"last"});
    // find_help_topic returns a pointer into the vector, so it is compared with the element's
    // address; an unknown context gives null.
    EXPECT_EQ(find_help_topic(topics, 7), &topics[1]);
    EXPECT_EQ(find_help_topic(topics, 101), nullptr);
    EXPECT_TRUE(parse_help("").empty());
}

TEST(HelpFileTest, ShippedFileHasATopicForEveryFormat) {
    std::vector<HelpTopic> topics;
    // DH_SOURCE_DIR is a string macro that names the source tree, so the file read here is the
    // shipped one.
    ASSERT_TRUE(load_help_file(DH_SOURCE_DIR "/bankbuilder/window/wavecrate.hlp", topics));
    for (int format = 0; format < FORMAT_COUNT; ++format) {
        SCOPED_TRACE(format);
        // Format n has its topic at context 100 + n: format 0 at 100, format 1 at 101, and so on
        // up to FORMAT_COUNT - 1.
        const HelpTopic* topic = find_help_topic(topics, 100 + format);
        ASSERT_NE(topic, nullptr);
        // Each topic is named after the format as the format list shows it.
        EXPECT_EQ(topic->title, format_name(PLATFORM_CROSS, format));
        EXPECT_FALSE(topic->paragraphs.empty());
    }
}

TEST(HelpFileTest, RefusesMissingAndOversizedFiles) {
    TempDir dir;
    std::vector<HelpTopic> topics;
    // A file that does not exist is refused with false, the same result as an oversized one.
    EXPECT_FALSE(load_help_file(dir / "none.hlp", topics));
    // One header line plus HELP_FILE_MAX_BYTES more bytes is over the limit however the header is
    // counted, so only the size can cause the refusal.
    write_text(dir / "big.hlp", "@topic 100 x\n" + std::string(HELP_FILE_MAX_BYTES, 'a'));
    EXPECT_FALSE(load_help_file(dir / "big.hlp", topics));
}

TEST(HelpWindowTest, OpensAtTheTopicOfTheContext) {
    ensure_application();
    HelpWindow window(nullptr);
    // Context 101 is the second format's topic (100 + 1); only one word of that topic's text is
    // checked.
    ASSERT_TRUE(
        window.load_topic(QStringLiteral(DH_SOURCE_DIR "/bankbuilder/window/wavecrate.hlp"), 101));
    EXPECT_EQ(window.current_context(), 101);
    EXPECT_TRUE(window.current_text().contains(QStringLiteral("GameCube")));
    // Loading again into the same window replaces the topic, and current_context follows the last
    // successful load.
    ASSERT_TRUE(
        window.load_topic(QStringLiteral(DH_SOURCE_DIR "/bankbuilder/window/wavecrate.hlp"), 105));
    EXPECT_EQ(window.current_context(), 105);
    EXPECT_FALSE(window.load_topic(QStringLiteral("/nonexistent/wavecrate.hlp"), 100));
}

TEST(HelpWindowTest, MissingHelpPathFallsBackBesideTheProgram) {
    ensure_application();
    TempDir dir;
    QString here = QString::fromStdString(dir / "wavecrate.hlp");
    QString missing = QString::fromStdString(dir / "elsewhere/wavecrate.hlp");
    std::string beside = QCoreApplication::applicationDirPath().toStdString() + "/wavecrate.hlp";
    // The test creates and deletes this file beside the program itself; if one already exists, it
    // stops rather than overwrite it or get a false result.
    ASSERT_FALSE(std::filesystem::exists(beside)) << "left over from another run";
    // Nothing anywhere: the path stays as asked, and opening it fails.
    EXPECT_EQ(resolve_help_file(missing), missing);
    write_text(beside, "@topic 100 x\n");
    // With only the file beside the program present, a path that is missing resolves to that file.
    EXPECT_EQ(resolve_help_file(missing), QString::fromStdString(beside));
    write_text(dir / "wavecrate.hlp", "@topic 100 y\n");
    // A path that exists comes back unchanged, even while a file beside the program also exists.
    EXPECT_EQ(resolve_help_file(here), here);
    // The file beside the program is removed first, so the next check can only be met from
    // share/wavecrate.
    std::filesystem::remove(beside);
    // Installed, the help file is in ../share/wavecrate from the program's folder.
    const std::filesystem::path installed =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() /
        "share/wavecrate/wavecrate.hlp";
    ASSERT_FALSE(std::filesystem::exists(installed)) << "left over from another run";
    std::filesystem::create_directories(installed.parent_path());
    write_text(installed, "@topic 100 z\n");
    EXPECT_EQ(resolve_help_file(missing), QString::fromStdString(installed.string()));
    std::filesystem::remove(installed);
    // Removal goes one level at a time, wavecrate and then share, because remove deletes a
    // directory only once it is empty.
    std::filesystem::remove(installed.parent_path());
    std::filesystem::remove(installed.parent_path().parent_path());
}

} // namespace
} // namespace wc_test
