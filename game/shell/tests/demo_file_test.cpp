// SPDX-License-Identifier: MIT
// Demo files: every kind of event survives the round trip, and each kind of damage is refused
// with its reason; and the game's demo options on its command line.
#include "game/render/render_state.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/demo/demo_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Builds a demo whose values stress the encoding: counters past 32 bits, a negative motion value,
// and reshape, idle, display, key, special, mouse and motion events in one list.
Demo sample_demo() {
    Demo demo;
    demo.level_checksum = level_table_checksum();
    // At 1000000000 ticks a second, the 16666667 ticks before the first idle are about one 60 Hz
    // frame, and the last idle comes 2000000000 ticks, two seconds, after the start.
    demo.frequency = 1000000000;
    demo.start_counter = 123456789012;
    demo.start_calendar = 1750000000;
    demo.events = {
        {DEMO_RESHAPE, 1024, 768, 0}, {DEMO_IDLE, 123456789012 + 16666667, 1750000000, 0},
        {DEMO_DISPLAY, 0, 0, 0},      {DEMO_KEY, 'w', 1, 0},
        {DEMO_KEY, 'w', 0, 0},        {DEMO_SPECIAL, 6, 1, 0},
        {DEMO_MOUSE, 0, 0, 0},        {DEMO_MOTION, -37, 12, 1},
        {DEMO_MOTION, 5000, 9999, 0}, {DEMO_IDLE, 123456789012 + 2000000000, 1750000002, 0}};
    return demo;
}

TEST(DemoFile, EveryEventSurvivesTheRoundTrip) {
    const Demo demo = sample_demo();
    const std::vector<uint8_t> bytes = encode_demo(demo);
    // A frame costs a few bytes: the whole sample stays small.
    EXPECT_LT(bytes.size(), 100u);
    Demo back;
    std::string error;
    ASSERT_TRUE(decode_demo(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.level_checksum, demo.level_checksum);
    EXPECT_EQ(back.frequency, demo.frequency);
    EXPECT_EQ(back.start_counter, demo.start_counter);
    EXPECT_EQ(back.start_calendar, demo.start_calendar);
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of back.events.
    ASSERT_EQ(back.events.size(), demo.events.size());
    for (size_t i = 0; i < demo.events.size(); ++i) {
        EXPECT_EQ(back.events[i].type, demo.events[i].type) << i;
        EXPECT_EQ(back.events[i].a, demo.events[i].a) << i;
        EXPECT_EQ(back.events[i].b, demo.events[i].b) << i;
        EXPECT_EQ(back.events[i].c, demo.events[i].c) << i;
    }
    // Re-encoding the decoded demo must give the same bytes, so decoding loses nothing the encoder
    // writes.
    EXPECT_EQ(encode_demo(back), bytes);
}

TEST(DemoFile, TheSettingsItWasPlayedWithComeBack) {
    ComfortSettings played;
    played.mouse_sensitivity = 0.35f;
    played.invert_mouse = true;
    played.steady_mouse_look = 1.25f;
    played.music_volume = 0;
    played.hurt_flash = true;
    Demo demo = sample_demo();
    // comfort_lines turns the settings into text kept in the demo; parse_comfort_lines turns the
    // decoded text back into settings for the comparison.
    demo.settings = comfort_lines(played);
    const std::vector<uint8_t> bytes = encode_demo(demo);
    Demo back;
    std::string error;
    ASSERT_TRUE(decode_demo(bytes.data(), bytes.size(), back, error)) << error;
    ComfortSettings read;
    ASSERT_TRUE(parse_comfort_lines(back.settings, read));
    EXPECT_TRUE(read == played);
    // A demo without settings was played with the defaults.
    ASSERT_TRUE(parse_comfort_lines("", read));
    EXPECT_TRUE(read == ComfortSettings{});
}

TEST(DemoFile, DamageIsRefusedWithItsReason) {
    // Every damaged case below starts from this valid encoding of the sample.
    const std::vector<uint8_t> good = encode_demo(sample_demo());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a demo file"});
    cases.push_back(
        {"another file", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a demo file"});
    // Nine bytes reach the byte at index 8 that the version case overwrites, yet are too short for
    // the header: the decoder must say truncated, not "not a demo file".
    cases.push_back({"cut in the header", {good.begin(), good.begin() + 9}, "truncated"});
    auto flipped = good;
    // Flipping bit 0x40 of the middle byte leaves the trailing CRC unmatched, which is reported as
    // damaged.
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"a byte changed", flipped, "damaged"});
    cases.push_back({"cut short", {good.begin(), good.end() - 7}, "damaged"});
    auto version = good;
    // Only byte 8 changes and the CRC is left stale, yet the expected reason is the version, so
    // the version must be judged before the checksum.
    version[8] = 3;
    cases.push_back({"another version", version, "version 3, this game plays version 2"});
    // A well-formed file whose events are fewer than its count says.
    Demo fewer = sample_demo();
    auto counted = encode_demo(fewer);
    // With empty settings the event count's low byte sits at this offset; adding one makes the
    // count claim one event more than the file holds.
    counted[8 + 2 + 4 + 24 + 2] += 1; // the event count's low byte, after no settings
    // Drops the four CRC bytes, recomputes crc32 over the rest and appends it low byte first, so
    // the checksum passes and only the short event list can fail, as truncated.
    counted.resize(counted.size() - 4);
    const uint32_t crc = crc32_of(counted.data(), counted.size());
    for (int i = 0; i < 4; ++i)
        counted.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    cases.push_back({"fewer events than counted", counted, "truncated"});
    // Settings that are not the configuration's comfort lines.
    Demo odd = sample_demo();
    // A volume of 300 is refused as a comfort setting, so the whole demo is refused.
    odd.settings = "MusicVolume 300\n";
    cases.push_back({"impossible settings", encode_demo(odd), "unreadable settings"});
    // A valid configuration line that is not a comfort line is refused the same way.
    odd.settings = "GameModeString 640x480\n";
    cases.push_back({"other settings", encode_demo(odd), "unreadable settings"});
    // A whole file whose clock jumps by more than a recording can hold between two frames.
    Demo gap = sample_demo();
    // One tick more than demo_max_gap_ticks after the last idle; at this frequency the limit is
    // the 10 seconds the expected message names.
    gap.events.push_back(
        {DEMO_IDLE, gap.events.back().a + demo_max_gap_ticks(gap.frequency) + 1, 1750000002, 0});
    cases.push_back({"a gap of years", encode_demo(gap), "damaged (a gap of more than 10 seconds"});
    // Each case must fail, and its error must contain the case's reason as a substring.
    for (const Case& c : cases) {
        Demo demo;
        std::string error;
        EXPECT_FALSE(decode_demo(c.bytes.data(), c.bytes.size(), demo, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// The readings a recording keeps: ordinary frames as they came, a stopped machine's gap as the
// longest a demo holds (later frames keep their spacing), clocks never backwards; the demo they
// make is one the game plays.
TEST(DemoFile, ARecordingKeepsNoGapAReplayCouldNotWait) {
    // F ticks make one second, so YEAR is 365 days of ticks.
    constexpr int64_t F = 1000000, DAY = 1750000000, YEAR = 365LL * 86400 * F;
    DemoClockKeeper keeper(F, 5 * F, DAY);
    // Trace: the first frame is kept as read; the second jumps a year, and its counter is held to
    // 10 s past the first, 5F+16000+10F = 15F+16000, while its calendar is kept; the third keeps
    // its raw 16000-tick spacing, 15F+32000.
    const struct {
        int64_t counter, calendar;
        int64_t kept_counter, kept_calendar;
    } frames[] = {
        {5 * F + 16000, DAY, 5 * F + 16000, DAY},
        {5 * F + 16000 + YEAR, DAY + 31536000, 15 * F + 16000, DAY + 31536000},
        {5 * F + 32000 + YEAR, DAY + 31536000, 15 * F + 32000, DAY + 31536000},
        {5 * F + 20000 + YEAR, DAY + 31535000, 15 * F + 32000, DAY + 31536000},
        {INT64_MAX, DAY + 31536001, 25 * F + 32000, DAY + 31536001},
    };
    Demo demo;
    demo.level_checksum = level_table_checksum();
    demo.frequency = F;
    demo.start_counter = 5 * F;
    demo.start_calendar = DAY;
    // The fourth reading goes backwards on both clocks and the previous values are repeated; the
    // fifth, INT64_MAX, is held to 10 s past the third, 25F+32000, while its calendar moves one
    // second on.
    for (const auto& f : frames) {
        const DemoEvent e = keeper.reading(f.counter, f.calendar);
        EXPECT_EQ(e.type, DEMO_IDLE);
        EXPECT_EQ(e.a, f.kept_counter) << f.counter;
        EXPECT_EQ(e.b, f.kept_calendar) << f.counter;
        demo.events.push_back(e);
    }
    const std::vector<uint8_t> bytes = encode_demo(demo);
    Demo back;
    std::string error;
    // The kept readings must decode, so the keeper's cap and decode_demo's gap limit agree.
    EXPECT_TRUE(decode_demo(bytes.data(), bytes.size(), back, error)) << error;
}

// The recording is written into a file of its own beside FILE: a link planted at a name the
// game might use is not followed, a folder that cannot take the file is found before the game
// starts, and a write that fails at the end says so.
TEST(DemoFile, TheRecordingGoesOnlyToItsFile) {
    namespace fs = std::filesystem;
    // Named by process id so parallel runs do not share a folder; remove_all clears anything left
    // by an earlier run with the same id.
    const fs::path dir = fs::temp_directory_path() / ("demo_write_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "victim") << "keep me";
    std::ofstream(dir / "a file") << "x";
    // Both links point at victim, one at the name beside mine.dem that ends in .tmp and one at
    // link.dem itself; victim must still read "keep me" afterwards.
    fs::create_symlink(dir / "victim", dir / "sub/mine.dem.tmp");
    fs::create_symlink(dir / "victim", dir / "sub/link.dem");
    std::string error;
    // 251 letters plus ".dem" make a 255-character file name, the longest most Linux file systems
    // accept.
    const std::string longest = "sub/" + std::string(251, 'l') + ".dem";
    for (const std::string& name :
         {std::string("sub/mine.dem"), std::string("sub/link.dem"), longest}) {
        const std::string path = (dir / name).string();
        ASSERT_TRUE(check_record_path(path, error)) << error;
        begin_recording(path, 0, 1750000000, 1000);
        ASSERT_TRUE(finish_recording(error)) << error;
        // The link at link.dem must have been replaced by a regular file rather than written
        // through.
        EXPECT_FALSE(fs::is_symlink(path)) << name;
        Demo back;
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(decode_demo(bytes.data(), bytes.size(), back, error)) << name << error;
    }
    std::ifstream victim(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
    // Exactly four entries remain: the three demos and the planted .tmp entry; any extra would be
    // a leftover temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), {}), 4) << "no stray temporary";

    // A folder that does not exist and a "folder" that is a regular file are both refused up
    // front; rfind at 0 checks that the error starts with the given prefix.
    for (const char* name : {"missing/mine.dem", "a file/mine.dem"}) {
        const std::string path = (dir / name).string();
        EXPECT_FALSE(check_record_path(path, error)) << name;
        EXPECT_EQ(error.rfind("cannot write the demo \"" + path + "\": ", 0), 0u) << error;
    }
    // The folder disappears during the play.
    fs::create_directories(dir / "gone");
    const std::string lost = (dir / "gone/mine.dem").string();
    ASSERT_TRUE(check_record_path(lost, error)) << error;
    begin_recording(lost, 0, 1750000000, 1000);
    // The folder vanishes between begin_recording and finish_recording, so the earlier check
    // cannot catch it; the failure names the folder with a trailing slash.
    fs::remove_all(dir / "gone");
    EXPECT_FALSE(finish_recording(error));
    EXPECT_NE(error.find("\"" + (dir / "gone").string() + "/\" does not exist"), std::string::npos)
        << error;
    fs::remove_all(dir);
}

// -1 in path and lists is what the cases expect when no -renderpath is given; "lists" gives vertex
// arrays with display lists 1, and "buffers" gives buffers with 0.
TEST(DemoOptions, OursAreReadTheRestIsLeftAsItWas) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* error;
        std::string play, record;
        bool timed;
        int path, lists;
    };
    const Case cases[] = {
        {{}, true, "", "", "", false, -1, -1},
        {{"-sync", "x"}, true, "", "", "", false, -1, -1},
        {{"-playdemo", "a.dem"}, true, "", "a.dem", "", false, -1, -1},
        {{"-timedemo", "t.dem", "-renderpath", "lists"},
         true,
         "",
         "t.dem",
         "",
         true,
         DRAW_VERTEX_ARRAYS,
         1},
        {{"-renderpath", "buffers", "-record", "r.dem"},
         true,
         "",
         "",
         "r.dem",
         false,
         DRAW_BUFFERS,
         0},
        {{"-playdemo"}, false, "option -playdemo needs a value", "", "", false, -1, -1},
        {{"-renderpath", "fast"}, false, "unknown render path \"fast\"", "", "", false, -1, -1},
        {{"-record", "r.dem", "-playdemo", "a.dem"},
         false,
         "cannot be recorded while",
         "",
         "",
         false,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        // argv[0] is the program name, as on a real command line, so the options start at index 1.
        std::vector<std::string> words{"durnhold"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // Each pointer points into a string in words, which is not resized afterwards, so the
        // pointers stay valid while the parser reads them.
        for (std::string& w : words)
            argv.push_back(w.data());
        DemoOptions o;
        std::string error;
        const std::string what = words.size() > 1 ? words[1] : "(none)";
        ASSERT_EQ(parse_demo_options(static_cast<int>(argv.size()), argv.data(), o, error), c.ok)
            << what;
        // After a refused parse only the error text is checked; the option fields are not
        // compared.
        if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
            continue;
        }
        EXPECT_EQ(o.play, c.play) << what;
        EXPECT_EQ(o.record, c.record) << what;
        EXPECT_EQ(o.timed, c.timed) << what;
        EXPECT_EQ(o.render_path, c.path) << what;
        EXPECT_EQ(o.display_lists, c.lists) << what;
    }
}

} // namespace
