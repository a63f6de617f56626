// SPDX-License-Identifier: MIT
// Demo files: every kind of event survives the round trip, and each kind of damage is refused
// with its reason; and the game's demo options on its command line.
#include "game/render/render_state.h"
#include "game/shell/demo/demo.h"
#include "game/shell/demo/demo_file.h"

#include <gtest/gtest.h>

namespace {

Demo sample_demo() {
    Demo demo;
    demo.level_checksum = level_table_checksum();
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
    ASSERT_EQ(back.events.size(), demo.events.size());
    for (size_t i = 0; i < demo.events.size(); ++i) {
        EXPECT_EQ(back.events[i].type, demo.events[i].type) << i;
        EXPECT_EQ(back.events[i].a, demo.events[i].a) << i;
        EXPECT_EQ(back.events[i].b, demo.events[i].b) << i;
        EXPECT_EQ(back.events[i].c, demo.events[i].c) << i;
    }
    EXPECT_EQ(encode_demo(back), bytes);
}

TEST(DemoFile, DamageIsRefusedWithItsReason) {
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
    cases.push_back({"cut in the header", {good.begin(), good.begin() + 9}, "truncated"});
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"a byte changed", flipped, "damaged"});
    cases.push_back({"cut short", {good.begin(), good.end() - 7}, "damaged"});
    auto version = good;
    version[8] = 2;
    cases.push_back({"another version", version, "version 2, this game plays version 1"});
    // A well-formed file whose events are fewer than its count says.
    Demo fewer = sample_demo();
    auto counted = encode_demo(fewer);
    counted[8 + 2 + 4 + 24] += 1; // the event count's low byte
    counted.resize(counted.size() - 4);
    const uint32_t crc = crc32_of(counted.data(), counted.size());
    for (int i = 0; i < 4; ++i)
        counted.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    cases.push_back({"fewer events than counted", counted, "truncated"});
    for (const Case& c : cases) {
        Demo demo;
        std::string error;
        EXPECT_FALSE(decode_demo(c.bytes.data(), c.bytes.size(), demo, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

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
        std::vector<std::string> words{"durnhold"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        DemoOptions o;
        std::string error;
        const std::string what = words.size() > 1 ? words[1] : "(none)";
        ASSERT_EQ(parse_demo_options(static_cast<int>(argv.size()), argv.data(), o, error), c.ok)
            << what;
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
