// SPDX-License-Identifier: MIT
// The configuration grammar, line by line and through whole files.
#include "game/shell/config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One configuration line and what it should do: `sets` says whether the line is taken as
// GameModeString, and `value` is then the value expected both in the global and in the report on
// standard error.
struct LineCase {
    const char* line;
    bool sets;
    const char* value;
};

class ConfigLine : public testing::TestWithParam<LineCase> {};

// The global starts at the sentinel "unchanged" so a line that sets nothing can be told apart from
// one that sets the empty string, as the bare "GameModeString" case expects.
TEST_P(ConfigLine, SetsValueAndReportsIt) {
    const LineCase& c = GetParam();
    game_mode_string = "unchanged";
    // Standard error is captured around the one parse, because the report line is part of what a
    // line must produce.
    testing::internal::CaptureStderr();
    parse_config_line(c.line);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.sets) {
        EXPECT_EQ(game_mode_string, c.value);
        EXPECT_EQ(err, std::string("GameModeString: ") + c.value + "\n");
    } else {
        EXPECT_EQ(game_mode_string, "unchanged");
        EXPECT_EQ(err, "");
    }
}

// Taken together, the cases expect the key's text to be cut out wherever it sits in the line, and
// the first word of what is left to be the value. "xGameModeStringy 640x480" leaves "xy 640x480"
// and gives "xy", and "=800x600" keeps its equals sign. A line that begins with "//", or spells
// the key in another case, sets nothing and prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ConfigLine,
    testing::Values(LineCase{"GameModeString 1024x768:32 // my mode", true, "1024x768:32"},
                    LineCase{"GameModeString\t\t800x600", true, "800x600"},
                    LineCase{"GameModeString=800x600", true, "=800x600"},
                    LineCase{"xGameModeStringy 640x480", true, "xy"},
                    LineCase{"GameModeString", true, ""}, LineCase{"GameModeString    ", true, ""},
                    LineCase{"   GameModeString   1280x1024@60  trailing", true, "1280x1024@60"},
                    LineCase{"// GameModeString 1024x768", false, ""},
                    LineCase{"gamemodestring 1024x768", false, ""},
                    LineCase{"Resolution 1024x768", false, ""}, LineCase{"", false, ""}));

class ConfigFile : public testing::Test {
  protected:
    // The process id in the name keeps two test runs at once from sharing one file. TearDown
    // removes it after each test.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("dnh_config_test_" + std::to_string(::getpid()) + ".cfg");
    // Binary mode, so CR LF pairs and lone CR bytes reach the reader exactly as written.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(ConfigFile, LaterKeyWinsAndEveryKeyLineIsReported) {
    // CRLF endings, an empty line, an unrelated line and a last line with no line feed. Both key
    // lines are reported in file order, and the later one decides the value.
    write("// comment\r\nGameModeString 800x600\r\n\r\nother line\nGameModeString 1024x768:32");
    game_mode_string.clear();
    testing::internal::CaptureStderr();
    read_config_file(path.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "GameModeString: 800x600\nGameModeString: 1024x768:32\n");
    EXPECT_EQ(game_mode_string, "1024x768:32"); // last line without a line feed still counts
}

TEST_F(ConfigFile, LoneCarriageReturnStaysPartOfTheValue) {
    // Only the CR right before the line feed is dropped, so the CR inside the line stays in the
    // value.
    write("GameModeString 800x600\rX\r\n");
    game_mode_string.clear();
    testing::internal::CaptureStderr();
    read_config_file(path.string());
    // Read only to end the capture; the report's text is not checked in this test.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(game_mode_string, "800x600\rX");
}

TEST_F(ConfigFile, EmptyFileSetsNothing) {
    write("");
    game_mode_string.clear();
    testing::internal::CaptureStderr();
    read_config_file(path.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(game_mode_string, "");
}

// The comfort keys: a line sets its key and is reported; a bad value is refused with the line
// and leaves every setting as it was.
struct ComfortCase {
    const char* line;
    const char* report; // nullptr: the line is not a comfort key's
    // The settings the global must hold afterwards. An empty brace means all defaults, which is
    // what every refused or foreign line must leave.
    ComfortSettings expect;
};

// The defaults with one change applied, so each case names only the field it tests. The plain
// function pointer admits only lambdas that capture nothing.
ComfortSettings with(void (*change)(ComfortSettings&)) {
    ComfortSettings s;
    change(s);
    return s;
}

class ComfortLine : public testing::TestWithParam<ComfortCase> {};

TEST_P(ComfortLine, SetsOrRefusesTheValue) {
    const ComfortCase& c = GetParam();
    // `comfort` is a global shared by every test in the binary. It is reset before and after each
    // case so one case cannot leak into the next. The GameModeString sentinel checks that comfort
    // keys never touch it.
    comfort = ComfortSettings{};
    game_mode_string = "unchanged";
    testing::internal::CaptureStderr();
    parse_config_line(c.line);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.report ? c.report : "");
    EXPECT_TRUE(comfort == c.expect) << comfort_lines(comfort);
    EXPECT_EQ(game_mode_string, "unchanged");
    comfort = ComfortSettings{};
}

// A trailing "// comment" and a trailing CR are accepted after a good value. Refusals cover
// numbers out of range (0 sensitivity, volume 101), non-numbers ("fast", "nan"), anything but 0 or
// 1, an extra word, and a fractional volume. A refusal echoes the whole line, comment included. A
// key spelled differently, or with extra letters, is not a comfort line and prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ComfortLine,
    testing::Values(
        ComfortCase{"MouseSensitivity 2.5", "MouseSensitivity: 2.5\n",
                    with([](ComfortSettings& s) { s.mouse_sensitivity = 2.5f; })},
        ComfortCase{"InvertMouse 1 // up is down", "InvertMouse: 1\n",
                    with([](ComfortSettings& s) { s.invert_mouse = true; })},
        ComfortCase{"  SteadyMouseLook\t0.2", "SteadyMouseLook: 0.2\n",
                    with([](ComfortSettings& s) { s.steady_mouse_look = 0.2f; })},
        ComfortCase{"Crosshair 1\r", "Crosshair: 1\n",
                    with([](ComfortSettings& s) { s.crosshair = true; })},
        ComfortCase{"MusicVolume 40", "MusicVolume: 40\n",
                    with([](ComfortSettings& s) { s.music_volume = 40; })},
        ComfortCase{"EffectsVolume 0", "EffectsVolume: 0\n",
                    with([](ComfortSettings& s) { s.effects_volume = 0; })},
        ComfortCase{"HurtFlash 1", "HurtFlash: 1\n",
                    with([](ComfortSettings& s) { s.hurt_flash = true; })},
        ComfortCase{"MouseSensitivity fast",
                    "MouseSensitivity: needs a number from 0.05 to 20, line refused: "
                    "MouseSensitivity fast\n",
                    {}},
        ComfortCase{"MouseSensitivity 0",
                    "MouseSensitivity: needs a number from 0.05 to 20, line refused: "
                    "MouseSensitivity 0\n",
                    {}},
        ComfortCase{"SteadyMouseLook nan",
                    "SteadyMouseLook: needs a number from 0 to 10, line refused: "
                    "SteadyMouseLook nan\n",
                    {}},
        ComfortCase{
            "InvertMouse 2", "InvertMouse: needs 0 or 1, line refused: InvertMouse 2\n", {}},
        ComfortCase{"Crosshair", "Crosshair: needs 0 or 1, line refused: Crosshair\n", {}},
        ComfortCase{"HurtFlash 1 1", "HurtFlash: needs 0 or 1, line refused: HurtFlash 1 1\n", {}},
        ComfortCase{"MusicVolume 50.5 // half",
                    "MusicVolume: needs a whole number from 0 to 100, line refused: "
                    "MusicVolume 50.5 // half\n",
                    {}},
        ComfortCase{"EffectsVolume 101",
                    "EffectsVolume: needs a whole number from 0 to 100, line refused: "
                    "EffectsVolume 101\n",
                    {}},
        ComfortCase{"// Crosshair 1", nullptr, {}}, ComfortCase{"crosshair 1", nullptr, {}},
        ComfortCase{"CrosshairX 1", nullptr, {}}));

TEST_F(ConfigFile, TheShippedFileGivesTheDefaults) {
    // Read from the source tree. The shipped file must set only GameModeString and leave every
    // comfort setting at its default.
    std::ifstream shipped(DH_SOURCE_DIR "/game/shell/dnh_config.cfg", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // Guards that the commented examples are still there, without which the loop below would prove
    // nothing.
    ASSERT_NE(text.find("// HurtFlash 0"), std::string::npos);
    write(text);
    comfort = ComfortSettings{};
    testing::internal::CaptureStderr();
    read_config_file(path.string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GameModeString: 1024x768:32\n");
    EXPECT_TRUE(comfort == ComfortSettings{});
    // Each commented-out line, taken in, sets its key to the default it shows.
    size_t taken = 0;
    // Visits each line that starts with "// " after a line feed; at + 4 skips those four bytes.
    // For "\n// Crosshair 0\n" at 0, the next line feed is at 15, so the length is 15 - 0 - 4 =
    // 11, "Crosshair 0". On the last line find gives npos, and substr clamps the huge count to the
    // end of the text.
    for (size_t at = 0; (at = text.find("\n// ", at)) != std::string::npos; ++at) {
        const std::string line = text.substr(at + 4, text.find('\n', at + 1) - at - 4);
        if (line.find("GameModeString") != std::string::npos) continue;
        testing::internal::CaptureStderr();
        parse_config_line(line);
        const std::string err = testing::internal::GetCapturedStderr();
        // Comment lines that the parser takes as no key print nothing and are not counted.
        if (err.empty()) continue;
        ++taken;
        EXPECT_EQ(err.find("refused"), std::string::npos) << err;
    }
    // Seven, the number of comfort keys in the cases above. The settings must still equal the
    // defaults, so each example shows its key's default value.
    EXPECT_EQ(taken, 7u);
    EXPECT_TRUE(comfort == ComfortSettings{}) << comfort_lines(comfort);
}

// A line far past any of ours is refused without being kept or echoed whole (a 100 MB line once
// gave 100 MB on standard error); a long refused value is echoed cut short. The lines after it
// still count.
TEST_F(ConfigFile, OverlongLinesAreRefusedAndEchoedCutShort) {
    // 8 << 20 is 8,388,608 bytes, far past the 1024-byte limit named in the expected message.
    const std::string huge(8 << 20, 'x');
    write("MusicVolume " + huge + "\nCrosshair 1\nMusicVolume " + std::string(500, '9') + "\n");
    comfort = ComfortSettings{};
    testing::internal::CaptureStderr();
    read_config_file(path.string());
    const std::string err = testing::internal::GetCapturedStderr();
    // The size bound shows the 8 MiB line was not echoed whole.
    EXPECT_LT(err.size(), 600u) << err.substr(0, 600);
    // Both echoes are cut at the same point: "MusicVolume " is 12 bytes, plus 68 more makes 80,
    // then "...". The 512-byte volume line is under the length limit, so it is parsed and refused
    // for its value, not its length.
    EXPECT_EQ(err, "line refused, longer than 1024 bytes: MusicVolume " + std::string(68, 'x') +
                       "...\nCrosshair: 1\nMusicVolume: needs a whole number from 0 to 100, line "
                       "refused: MusicVolume " +
                       std::string(68, '9') + "...\n");
    // The Crosshair line between the two refusals still applies, and neither refusal changes
    // music_volume.
    EXPECT_TRUE(comfort.crosshair);
    EXPECT_EQ(comfort.music_volume, ComfortSettings{}.music_volume);
    comfort = ComfortSettings{};
}

TEST(ConfigMissing, ANamedPipeOrFolderIsRefusedAsWhatItIs) {
    const std::string fifo = testing::TempDir() + "dnh_config_fifo_" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // EXPECT_EXIT runs the call in a child process, since it ends the process with code 1. The
    // pattern is matched against the child's standard error.
    EXPECT_EXIT(read_config_file(fifo), testing::ExitedWithCode(1),
                "^ERROR: cannot open configuration file \"" + fifo +
                    "\": a named pipe, not a regular file\n$");
    ::unlink(fifo.c_str());
    // /tmp is an existing folder; only the end of its message is matched.
    EXPECT_EXIT(read_config_file("/tmp"), testing::ExitedWithCode(1),
                "a folder, not a regular file\n$");
}

TEST(ConfigMissing, EndsWithMessageAndExitCode1) {
    EXPECT_EXIT(read_config_file("/nonexistent/dnh_config.cfg"), testing::ExitedWithCode(1),
                "^ERROR: cannot open configuration file \"/nonexistent/dnh_config.cfg\"\n$");
}

// The options screen's saves: the file keeps its comments and other lines; a setting takes its
// own line, else its commented example, else a new line; defaults leave the examples alone.
TEST(ConfigSave, EachSettingTakesItsOwnLineAndTheRestStays) {
    // A setting, one prose comment, and commented examples for three of the keys.
    const std::string shipped = "GameModeString 1024x768:32\n"
                                "// Crosshair: 1 shows a small mark at the centre of the view.\n"
                                "// Crosshair 0\n"
                                "// SteadyMouseLook 0\n"
                                "// InvertMouse 0\n";
    ComfortSettings s;
    s.crosshair = true;
    s.steady_mouse_look = 0.15f;
    s.music_volume = 40;
    // Each case gives the input text, the settings to save and the exact text expected. Keys with
    // an example take its place; MusicVolume, with no example, is appended. A default setting
    // leaves its example alone. In the third case, existing Crosshair lines are rewritten even at
    // the default, keeping their CR but not their trailing comment, and a final line feed is
    // added.
    struct Case {
        const char* name;
        std::string text;
        ComfortSettings settings;
        std::string saved;
    } cases[] = {
        {"examples become settings, a key without one is added", shipped, s,
         "GameModeString 1024x768:32\n"
         "// Crosshair: 1 shows a small mark at the centre of the view.\n"
         "Crosshair 1\n"
         "SteadyMouseLook 0.15\n"
         "// InvertMouse 0\n"
         "MusicVolume 40\n"},
        {"the defaults change nothing", shipped, ComfortSettings{}, shipped},
        {"a setting keeps its line, also at the default, with its CR",
         "Crosshair 1 // mine\r\nx\nCrosshair 1\n// Crosshair 0", ComfortSettings{},
         "Crosshair 0\r\nx\nCrosshair 0\n// Crosshair 0\n"},
        {"an empty file", "", s, "\nSteadyMouseLook 0.15\nCrosshair 1\nMusicVolume 40\n"},
    };
    for (const Case& c : cases) {
        const std::string saved = config_with_settings(c.text, c.settings);
        EXPECT_EQ(saved, c.saved) << c.name;
        // Read back, the file gives the settings saved.
        comfort = ComfortSettings{};
        testing::internal::CaptureStderr();
        size_t start = 0;
        // Splits at line feeds and parses each line. A last piece with no line feed would be
        // skipped, but every expected text ends in one.
        for (size_t end; (end = saved.find('\n', start)) != std::string::npos; start = end + 1)
            parse_config_line(saved.substr(start, end - start));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(comfort == c.settings) << c.name << ": " << comfort_lines(comfort);
    }
}

// The first save goes to the player's own file, made from the default's text in a folder made
// for it; the default is never written. A save that cannot be made says why and leaves nothing.
TEST_F(ConfigFile, TheFirstSaveMakesThePlayersOwnFileFromTheDefault) {
    namespace fs = std::filesystem;
    const std::string shipped = "GameModeString 1024x768:32\n// Crosshair 0\n";
    write(shipped);
    // Named by process id; neither this folder nor the durnhold folder under it exists yet, so the
    // first save must create both.
    const fs::path home = fs::temp_directory_path() / ("dnh_save_" + std::to_string(::getpid()));
    const fs::path own = home / "durnhold" / "dnh_config.cfg";
    ComfortSettings s;
    s.crosshair = true;
    std::string error;
    // Arguments are the default file, the player's file, the settings, and a string that receives
    // the reason for a failure.
    ASSERT_TRUE(save_comfort_settings(path.string(), own.string(), s, error)) << error;
    auto text_of = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(text_of(own), "GameModeString 1024x768:32\nCrosshair 1\n");
    // The default file stays byte for byte as written.
    EXPECT_EQ(text_of(path), shipped);
    // The next save starts from the player's file.
    s.invert_mouse = true;
    ASSERT_TRUE(save_comfort_settings(path.string(), own.string(), s, error)) << error;
    // This save starts from the player's file, so Crosshair 1 stays on its line. InvertMouse, with
    // no line or example there, is appended.
    EXPECT_EQ(text_of(own), "GameModeString 1024x768:32\nCrosshair 1\nInvertMouse 1\n");
    // A folder that cannot be written keeps the file as it was.
    if (::geteuid() != 0) {
        // Read and search only: the file can still be read, but nothing can be created in the
        // folder.
        fs::permissions(own.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        s.crosshair = false;
        EXPECT_FALSE(save_comfort_settings(path.string(), own.string(), s, error));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        // Restored so the steps below and remove_all can work in the folder.
        fs::permissions(own.parent_path(), fs::perms::owner_all);
    }
    // A target that is a folder is refused the same way.
    EXPECT_FALSE(save_comfort_settings(path.string(), own.parent_path().string(), s, error));
    // After both failed saves, the player's file still holds the second save's text.
    EXPECT_EQ(text_of(own), "GameModeString 1024x768:32\nCrosshair 1\nInvertMouse 1\n");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(own.parent_path()))
        files += e.is_regular_file();
    // Only the player's file remains, so a failed save leaves no temporary file behind.
    EXPECT_EQ(files, 1u) << "no temporary file left";
    fs::remove_all(home);
}

} // namespace
