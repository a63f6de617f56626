// SPDX-License-Identifier: MIT
#include "game/shell/options.h"

#include "game/overlay/font.h"
#include "game/overlay/hud.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/shell/comfort.h"
#include "game/shell/config.h"
#include "platform/settings_store.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

std::string config_file_read;
std::string player_config_file;
bool options_save_enabled = true;

namespace {

constexpr unsigned char KEY_BACKSPACE = 8;
constexpr unsigned char KEY_ENTER = 13;
constexpr unsigned char KEY_ESCAPE = 27;
constexpr unsigned char KEY_SPACE = 32;

// The screen Back returns to, set by open_options_screen; it stays SCREEN_MAIN if the screen is
// left without having been opened.
int16_t return_screen = SCREEN_MAIN;
// The chosen row outlives leaving the screen, so the next visit starts on the row last chosen;
// choose keeps it within 0 to OPTION_ROWS - 1.
int selected = OPTION_MOUSE_SENSITIVITY;
// Cleared on each opening, so a status line shows only after a change made during this visit.
std::string status;
// The console line saying where the settings go is printed once per run; a failed save does not
// set this, so each failure is reported.
bool said_where = false;

// The values Left and Right step through; a value read from the file between two steps moves to
// the nearer one in the direction asked.
const std::vector<float> SENSITIVITY_STEPS = {0.25f, 0.35f, 0.5f, 0.7f, 1.0f,
                                              1.4f,  2.0f,  2.8f, 4.0f};
const std::vector<float> STEADY_LOOK_STEPS = {0.0f, 0.05f, 0.075f, 0.1f, 0.15f,
                                              0.2f, 0.3f,  0.45f,  0.6f};
const std::vector<float> VOLUME_STEPS = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// Returns the first step past the value in the asked direction, or the value itself at either end.
// Example for sensitivity 0.6: +1 gives 0.7 and -1 gives 0.5; 4.0 with +1 stays 4.0. The 1e-4
// margin keeps a value equal to a step, give or take float rounding, from stepping onto itself.
float stepped(const std::vector<float>& steps, float value, int direction) {
    if (direction > 0) {
        for (float s : steps)
            if (s > value + 1e-4f) return s;
        return value;
    }
    for (auto s = steps.rbegin(); s != steps.rend(); ++s)
        if (*s < value - 1e-4f) return *s;
    return value;
}

// A result longer than 159 characters is cut short by snprintf.
std::string number(const char* format, double value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const char* on_off(bool on) {
    return on ? "on" : "off";
}

// While saving is off the status is left as it was, so the screen shows no save message.
void save() {
    if (!options_save_enabled) return;
    // The font has letters, digits and a few signs only: where the settings went, and why they
    // could not, are said in full on the console.
    if (player_config_file.empty()) {
        status = "Kept for this game only";
        if (!said_where)
            std::fprintf(stderr, "Options: no folder for your own settings (HOME is not set): kept "
                                 "for this game only\n");
        said_where = true;
        return;
    }
    std::string error;
    // On success the next first save would not repeat the console line, since said_where is set
    // below.
    if (save_comfort_settings(config_file_read, player_config_file, comfort, error)) {
        status = "Saved for the next game";
        player_settings_written();
        if (!said_where) std::fprintf(stderr, "Options: saved in %s\n", player_config_file.c_str());
        said_where = true;
    } else {
        status = "Not saved - see the console";
        std::fprintf(stderr, "Options: not saved: %s\n", error.c_str());
    }
    std::fflush(stderr);
}

// Each listed row applies and saves even when stepping at an end left the value the same; an
// unknown row returns before either.
void change(int direction) {
    switch (selected) {
    case OPTION_MOUSE_SENSITIVITY:
        comfort.mouse_sensitivity =
            stepped(SENSITIVITY_STEPS, comfort.mouse_sensitivity, direction);
        break;
    case OPTION_STEADY_MOUSE_LOOK:
        comfort.steady_mouse_look =
            stepped(STEADY_LOOK_STEPS, comfort.steady_mouse_look, direction);
        break;
    case OPTION_INVERT_MOUSE:
        comfort.invert_mouse = !comfort.invert_mouse;
        break;
    case OPTION_CROSSHAIR:
        comfort.crosshair = !comfort.crosshair;
        break;
    case OPTION_MUSIC_VOLUME:
        // The volume steps are whole numbers, so the round trip through float gives back the same
        // int.
        comfort.music_volume = static_cast<int>(
            stepped(VOLUME_STEPS, static_cast<float>(comfort.music_volume), direction));
        break;
    case OPTION_EFFECTS_VOLUME:
        comfort.effects_volume = static_cast<int>(
            stepped(VOLUME_STEPS, static_cast<float>(comfort.effects_volume), direction));
        break;
    case OPTION_HURT_FLASH:
        comfort.hurt_flash = !comfort.hurt_flash;
        break;
    default:
        return;
    }
    apply_comfort_settings();
    save();
}

// No wrapping: Up on the first row and Down on the last change nothing.
void choose(int direction) {
    selected = std::clamp(selected + direction, 0, OPTION_ROWS - 1);
}

} // namespace

void open_options_screen() {
    return_screen = start_menu.screen;
    status.clear();
    show_screen(SCREEN_OPTIONS);
}

void leave_options_screen() {
    show_screen(return_screen);
}

bool options_screen_shown() {
    return start_menu.screen == SCREEN_OPTIONS;
}

OptionRow selected_option() {
    return static_cast<OptionRow>(selected);
}

// 'o' leaves here, and menu_key opens the screen on 'o' only when it is not shown, so the same key
// opens and closes it.
void options_key(unsigned char key) {
    switch (key) {
    case KEY_ESCAPE:
    case KEY_BACKSPACE:
    case 'o':
    case 'O':
        leave_options_screen();
        break;
    case 'w':
    case 'W':
        choose(-1);
        break;
    case 's':
    case 'S':
        choose(1);
        break;
    case 'a':
    case 'A':
        change(-1);
        break;
    case 'd':
    case 'D':
    case KEY_ENTER:
    case KEY_SPACE:
        change(1);
        break;
    default:
        break;
    }
}

// Separate tests, but a key equals at most one of them, so each press does one thing.
void options_special_key(int key) {
    if (key == GLUT_KEY_UP) choose(-1);
    if (key == GLUT_KEY_DOWN) choose(1);
    if (key == GLUT_KEY_LEFT) change(-1);
    if (key == GLUT_KEY_RIGHT) change(1);
}

std::string option_name(OptionRow row) {
    static const char* const names[OPTION_ROWS] = {
        "Mouse sensitivity", "Steady mouse look", "Invert mouse", "Crosshair",
        "Music volume",      "Effects volume",    "Hurt flash"};
    // The guard keeps OPTION_ROWS itself, or any larger row, from reading past the names.
    return row < OPTION_ROWS ? names[row] : "";
}

std::string option_value(OptionRow row) {
    switch (row) {
    case OPTION_MOUSE_SENSITIVITY:
        return number("%.2f", comfort.mouse_sensitivity);
    case OPTION_STEADY_MOUSE_LOOK:
        // A steady look of zero or below is shown as off, matching option_help's test.
        return comfort.steady_mouse_look > 0
                   ? number("%g degrees a pixel", comfort.steady_mouse_look)
                   : "off";
    case OPTION_INVERT_MOUSE:
        return on_off(comfort.invert_mouse);
    case OPTION_CROSSHAIR:
        return on_off(comfort.crosshair);
    case OPTION_MUSIC_VOLUME:
        return number("%.0f", comfort.music_volume);
    case OPTION_EFFECTS_VOLUME:
        return number("%.0f", comfort.effects_volume);
    case OPTION_HURT_FLASH:
        return on_off(comfort.hurt_flash);
    default:
        return "";
    }
}

std::string option_help(OptionRow row) {
    switch (row) {
    case OPTION_MOUSE_SENSITIVITY:
        return "How far a move of the mouse turns the view.";
    case OPTION_STEADY_MOUSE_LOOK:
        if (comfort.steady_mouse_look <= 0)
            return "Off: the turn follows the frame rate. Try 0.15: one turn in 2400 pixels.";
        // Pixels for a full turn are 360 divided by degrees per pixel and by sensitivity: 0.15 at
        // sensitivity 1.0 gives 2400, the figure the off text suggests; at 2.0 it is 1200.
        return number("The same turn at any frame rate: a full turn in %.0f pixels of mouse.",
                      360.0 / comfort.steady_mouse_look / comfort.mouse_sensitivity);
    case OPTION_INVERT_MOUSE:
        return "On: pushing the mouse forward looks down.";
    case OPTION_CROSSHAIR:
        return "A small mark at the centre of the view.";
    case OPTION_MUSIC_VOLUME:
        return "The songs of the menu and the dungeon and the ending.";
    case OPTION_EFFECTS_VOLUME:
        return "Steps and blows and every other sound effect.";
    case OPTION_HURT_FLASH:
        return "A red edge round the view when the hero loses hit points.";
    default:
        return "";
    }
}

const std::string& options_status() {
    return status;
}

void draw_options_screen(int window_width, int window_height) {
    const int w = window_width, h = window_height;
    draw_plate(0.07f, 0.3f, 0.93f, 0.755f, w, h);
    hud_font.draw_text("Options", 0.1f, 0.365f, 1.0f, w, h, 0.8f);
    if (!status.empty()) hud_font.draw_text(status, 0.52f, 0.36f, 0.7f, w, h, 0.45f);
    // Row 6, the last, stands at 0.42 + 6 × 0.039 = 0.654, so the help line falls at 0.696 and the
    // key line at 0.731, inside the plate that ends at 0.755.
    constexpr float first_row = 0.42f, row_step = 0.039f;
    for (int row = 0; row < OPTION_ROWS; ++row) {
        const float y = first_row + row_step * static_cast<float>(row);
        const bool chosen = row == selected;
        // The glyphs stand on the baseline y, about a line's three quarters high at this size.
        if (chosen) draw_highlight(0.085f, y - 0.034f, 0.915f, y + 0.008f, w, h);
        // Only the chosen row is drawn fully opaque; the others are drawn at half alpha.
        const float alpha = chosen ? 1.0f : 0.5f;
        hud_font.draw_text(option_name(static_cast<OptionRow>(row)), 0.11f, y, alpha, w, h, 0.6f);
        hud_font.draw_text(option_value(static_cast<OptionRow>(row)), 0.52f, y, alpha, w, h, 0.6f);
    }
    // Computed from OPTION_ROWS, so adding a row moves the help and key lines down with it.
    const float below = first_row + row_step * static_cast<float>(OPTION_ROWS);
    hud_font.draw_text(option_help(selected_option()), 0.1f, below + 0.003f, 0.85f, w, h, 0.45f);
    hud_font.draw_text("Up and Down: choose     Left and Right: change     Esc: back", 0.1f,
                       below + 0.038f, 0.55f, w, h, 0.45f);
}
