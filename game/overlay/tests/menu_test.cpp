// SPDX-License-Identifier: MIT
// Start menu: hover and grow/shrink state machine, screens and their buttons.
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/play/message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int W = 1024, H = 768;
// Inside the Start field's clickable area (x 716.8..921.6, y 368.64..476.16) and far outside it.
constexpr int IN_X = 800, IN_Y = 420;
// Lies left of and above every button's area, so a hover here leaves every button outside.
constexpr int OUT_X = 100, OUT_Y = 100;

// Button 0 is the Start field and button 1 the second main-screen field. The last three sit at one
// place, one Back button each for the story, controls and end screens. max_scale is the full scale
// of 1.16, at which growing ends; the last add_button argument becomes the button's texture.
Menu five_button_menu() {
    Menu m;
    m.max_scale = menu_full_scale();
    m.add_button(0.8f, 0.55f, 0.3f, 0.35f, 0.05f, 0.105f, 1);
    m.add_button(0.8f, 0.75f, 0.3f, 0.35f, 0.01f, 0.105f, 2);
    for (int i = 0; i < 3; ++i)
        m.add_button(0.815f, 0.85f, 0.3f, 0.35f, 0.05f, 0.105f, 3);
    return m;
}

// A script of pointer moves and animation steps, written as "in", "out" or a number of steps.
struct HoverCase {
    const char* name;
    std::vector<std::string> script;
    int16_t state;
    float counter;
    float scale;
};

class HoverTable : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverTable, StartFieldEndsInExpectedState) {
    const HoverCase& c = GetParam();
    Menu m = five_button_menu();
    // Each step is either a hover at the inside or the outside point, or a count of animate calls;
    // std::stoi throws std::invalid_argument on any other word.
    for (const std::string& action : c.script) {
        if (action == "in")
            m.hover(IN_X, IN_Y, W, H);
        else if (action == "out")
            m.hover(OUT_X, OUT_Y, W, H);
        else
            for (int i = std::stoi(action); i > 0; --i)
                m.animate();
    }
    // Only the Start field is checked, and anim_steps and anim_step must stay 11 and 1 whatever
    // the script, so the counter always runs from 0 to 11 one step at a time.
    const MenuButton& b = m.buttons[0];
    EXPECT_EQ(b.hover_state, c.state);
    EXPECT_FLOAT_EQ(b.anim_counter, c.counter);
    EXPECT_NEAR(b.scale, c.scale, 1e-5f);
    EXPECT_EQ(b.anim_steps, 11.0f);
    EXPECT_EQ(b.anim_step, 1.0f);
}

// Four grow steps reach 1.14, seven overshoot to 1.19, and eleven settle at 1.16. Leaving or
// re-entering mirrors the counter as 11 minus its value and takes that position's scale: 4 becomes
// 7 at 1.09, and 3 shrink steps become 8 at 1.18. The name lambda turns each case name into the
// test's suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoverTable,
    ::testing::Values(
        HoverCase{"entering_starts_growing_at_rest", {"in"}, HOVER_GROWING, 0, 1.0f},
        HoverCase{"four_grow_steps", {"in", "4"}, HOVER_GROWING, 4, 1.14f},
        // Leaving mirrors the counter and continues from the matching shrink position.
        HoverCase{"leave_after_four_steps", {"in", "4", "out"}, HOVER_SHRINKING, 7, 1.09f},
        HoverCase{"shrink_back_to_rest", {"in", "4", "out", "4"}, HOVER_SHRINKING, 11, 1.0f},
        HoverCase{"rest_after_shrink", {"in", "4", "out", "5"}, HOVER_IDLE, 11, 1.0f},
        HoverCase{"overshoot_after_seven_steps", {"in", "7"}, HOVER_GROWING, 7, 1.19f},
        HoverCase{"settled_after_eleven_steps", {"in", "11"}, HOVER_GROWING, 11, 1.16f},
        HoverCase{"fully_grown", {"in", "12"}, HOVER_GROWN, 11, 1.16f},
        HoverCase{"stays_grown", {"in", "30", "in"}, HOVER_GROWN, 11, 1.16f},
        HoverCase{
            "leaving_grown_starts_full_shrink", {"in", "12", "out"}, HOVER_SHRINKING, 0, 1.16f},
        HoverCase{"full_shrink", {"in", "12", "out", "12"}, HOVER_IDLE, 11, 1.0f},
        // Coming back during the shrink grows on from the size reached.
        HoverCase{
            "reenter_while_shrinking", {"in", "12", "out", "3", "in"}, HOVER_GROWING, 8, 1.18f},
        HoverCase{"moving_outside_at_rest_does_nothing", {"out", "3"}, HOVER_IDLE, 0, 1.0f},
        HoverCase{"moving_inside_while_growing_does_nothing",
                  {"in", "2", "in"},
                  HOVER_GROWING,
                  2,
                  1.08f}),
    [](const auto& info) { return std::string(info.param.name); });

// Each pair of points sits one pixel either side of an edge, so both the window scaling and the
// strict comparison are checked.
TEST(MenuHover, AreaIsStrictAndScalesWithTheWindow) {
    // Start field, 1280 x 1024: x from 0.7 * 1280 = 896 to 0.9 * 1280 = 1152,
    // y from 0.48 * 1024 = 491.52 to 0.62 * 1024 = 634.88.
    struct Point {
        int x, y;
        bool inside;
    };
    for (Point p : {Point{895, 560, false}, Point{897, 560, true}, Point{1151, 560, true},
                    Point{1153, 560, false}, Point{1000, 491, false}, Point{1000, 492, true},
                    Point{1000, 634, true}, Point{1000, 635, false}}) {
        // A fresh menu for each point, since a hit leaves the button growing and would change what
        // the next point sees.
        Menu m = five_button_menu();
        m.hover(p.x, p.y, 1280, 1024);
        EXPECT_EQ(m.buttons[0].hover_state, p.inside ? HOVER_GROWING : HOVER_IDLE)
            << p.x << "," << p.y;
    }
    // Edges that fall exactly on a pixel do not count: x from 256 to 768, y from 192 to 576.
    for (Point p : {Point{256, 300, false}, Point{257, 300, true}, Point{768, 300, false},
                    Point{500, 192, false}, Point{500, 193, true}, Point{500, 576, false}}) {
        // With zero in both fifth and sixth arguments, a 0.5 by 0.5 button at the centre covers x
        // 256 to 768 and y 192 to 576 in a 1024 by 768 window.
        Menu m;
        m.add_button(0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 1);
        m.hover(p.x, p.y, 1024, 768);
        EXPECT_EQ(m.buttons[0].hover_state, p.inside ? HOVER_GROWING : HOVER_IDLE)
            << p.x << "," << p.y;
    }
}

// The shared Back position is 0.815 * 1024 = 834 by 0.85 * 768 = 652 after truncation.
TEST(MenuHover, OnlyTheShownScreensButtonsReact) {
    Menu m = five_button_menu();
    // The Back buttons of screens 1 to 3 sit at the same place; only the shown one grows.
    const int back_x = static_cast<int>(0.815f * W), back_y = static_cast<int>(0.85f * H);
    m.screen = SCREEN_CONTROLS;
    m.hover(back_x, back_y, W, H);
    EXPECT_EQ(m.buttons[2].hover_state, HOVER_IDLE);
    EXPECT_EQ(m.buttons[3].hover_state, HOVER_GROWING);
    EXPECT_EQ(m.buttons[4].hover_state, HOVER_IDLE);
    // Going back to the main screen does not reset button 3, so hover states survive screen
    // changes.
    m.screen = SCREEN_MAIN;
    m.hover(IN_X, IN_Y, W, H);
    EXPECT_EQ(m.buttons[0].hover_state, HOVER_GROWING);
    EXPECT_EQ(m.buttons[3].hover_state, HOVER_GROWING) << "hover state persists off screen";
}

// animate steps every button, not only the shown screen's, so the Start field finishes growing
// while the story screen is up.
TEST(MenuAnimate, RunsOverButtonsOfEveryScreen) {
    Menu m = five_button_menu();
    m.hover(IN_X, IN_Y, W, H);
    m.screen = SCREEN_STORY;
    for (int i = 0; i < 12; ++i)
        m.animate();
    EXPECT_EQ(m.buttons[0].hover_state, HOVER_GROWN);
    // A clicked button is set to idle and drops to rest at the next step.
    m.buttons[0].hover_state = HOVER_IDLE;
    m.animate();
    EXPECT_EQ(m.buttons[0].scale, 1.0f);
}

// The 21st add_button is refused and leaves the count at the maximum; the twentieth button holds
// texture 19 because each keeps its own last argument.
TEST(MenuButtons, AtMostTwentyAndScreenRanges) {
    Menu m;
    for (int i = 0; i < MENU_MAX_BUTTONS; ++i)
        EXPECT_TRUE(m.add_button(0.5f, 0.5f, 0.1f, 0.1f, 0, 0, i));
    EXPECT_FALSE(m.add_button(0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 99));
    EXPECT_EQ(m.button_count, MENU_MAX_BUTTONS);
    EXPECT_EQ(m.buttons[MENU_MAX_BUTTONS - 1].texture, 19u);

    Menu five = five_button_menu();
    // Half-open button ranges for screens 0 to 3 in a five-button menu: the main screen shows
    // buttons 0 and 1, the others one Back button each.
    const std::pair<int, int> ranges[] = {{0, 2}, {2, 3}, {3, 4}, {4, 5}};
    for (int16_t s = 0; s < 4; ++s) {
        five.screen = s;
        EXPECT_EQ(five.first_shown_button(), ranges[s].first);
        EXPECT_EQ(five.end_shown_button(), ranges[s].second);
    }
    // A menu with fewer buttons than the screens expect shows only those that exist.
    Menu two;
    two.add_button(0.5f, 0.5f, 0.1f, 0.1f, 0, 0, 1);
    two.screen = SCREEN_END;
    EXPECT_LE(two.end_shown_button(), two.first_shown_button());
}

// The shrink table sums to -0.16, so a full shrink from 1.16 returns exactly to rest at 1.0.
TEST(MenuScale, FullScaleIsOnePlusTheGrowTable) {
    EXPECT_NEAR(menu_full_scale(), 1.16f, 1e-6f);
    float shrink = 0;
    for (float s : MENU_SHRINK)
        shrink += s;
    EXPECT_NEAR(shrink, -0.16f, 1e-6f);
}

// show_screen: screen, return-to-game marker and the posted text.
struct ScreenCase {
    int16_t screen;
    int16_t marker_before, marker_after;
    const char* text; // null: no text
    float y;
};

// Main and story set the marker to 0, controls leave it as it was, and end sets it to 3. Every
// text screen posts one message that holds for 3600 seconds and fades in a single step.
TEST(ShowScreen, SetsMarkerAndPostsTheScreensText) {
    const ScreenCase cases[] = {
        {SCREEN_MAIN, 1000, 0, nullptr, 0},
        {SCREEN_STORY, 1000, 0, STORY_TEXT, 0.37f},
        {SCREEN_CONTROLS, 1000, 1000, CONTROLS_TEXT, 0.33f},
        {SCREEN_CONTROLS, 0, 0, CONTROLS_TEXT, 0.33f},
        {SCREEN_END, 1000, 3, END_TEXT, 0.37f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen);
        // start_menu and both queues are shared globals, so each case resets them and seeds each
        // queue with a message to prove that show_screen empties them.
        start_menu.return_to_game = c.marker_before;
        message_queue.clear();
        alert_queue.clear();
        message_queue.post({.text = "FPS ON"});
        alert_queue.post({.text = "Hit: 3"});
        show_screen(c.screen);
        EXPECT_EQ(start_menu.screen, c.screen);
        EXPECT_EQ(start_menu.return_to_game, c.marker_after);
        EXPECT_TRUE(alert_queue.empty());
        if (!c.text) {
            EXPECT_TRUE(message_queue.empty());
            continue;
        }
        ASSERT_EQ(message_queue.size(), 1u);
        const ScreenMessage& m = message_queue.front();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.alpha, 1.0f);
        EXPECT_EQ(m.fade_step, 1.0f);
        EXPECT_EQ(m.x, 0.1f);
        EXPECT_EQ(m.y, c.y);
        EXPECT_EQ(m.delay, 0.0f);
        EXPECT_EQ(m.hold_time, 3600.0f);
    }
}

TEST(ShowScreen, TextsAreExact) {
    EXPECT_STREQ(STORY_TEXT,
                 "The evil Fuerst der Finsternis has\nkidnapped the lovely Princess "
                 "Ysella.\nNobody was able to rescue her.\nSo you grab a sword and head "
                 "towards\nthe hideout of the Fuerst the Finsternis\nwhere you will try the "
                 "best you can...");
    EXPECT_STREQ(CONTROLS_TEXT,
                 "a                         \tstrafe left\nd                         \tstrafe "
                 "right\nw                         \tforward\ns                         "
                 "\tbackward\nSPACE               \tjump\nLeft Mouse Button  \tfight\nESC     "
                 "                \texit game");
    EXPECT_STREQ(END_TEXT, "                 Congratulations!\n\nYou have rescued the "
                           "Princess\nand won the game!\n\nAnd they lived happily ever after...");
}

// show_screen starts from empty queues, so the screen's text is the front message. 59 minutes at
// 30 updates a second is 106200 updates, still before the 3600-second hold runs out.
TEST(ShowScreen, ScreenTextStaysAboutAnHourThenVanishesInOneUpdate) {
    show_screen(SCREEN_STORY);
    // 59 minutes of updates at the menu's 30 per second leave it untouched.
    for (int i = 0; i < 59 * 60 * 30; ++i)
        message_queue.update(1.0f / 30.0f);
    ASSERT_FALSE(message_queue.empty());
    EXPECT_EQ(message_queue.front().alpha, 1.0f);
    int more = 0;
    // The loop allows up to two minutes of 1/30 s updates rather than an exact count, since the
    // float hold time drifts when reduced step by step.
    while (message_queue.front().hold_time > 0.0f && more < 2 * 60 * 30) {
        message_queue.update(1.0f / 30.0f);
        ++more;
    }
    EXPECT_LT(more, 2 * 60 * 30) << "the hold ends within the hour's last minutes";
    // With fade_step 1.0, the first update after the hold drops alpha to zero or below, and the
    // update after that removes the message.
    message_queue.update(1.0f / 30.0f);
    EXPECT_LE(message_queue.front().alpha, 0.0f) << "one fade step of 1.0 takes it all";
    message_queue.update(1.0f / 30.0f);
    EXPECT_TRUE(message_queue.empty());
}

} // namespace
