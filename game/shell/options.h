// SPDX-License-Identifier: MIT
// The options screen of the start menu: the comfort settings in a list, chosen with Up and Down,
// changed with Left and Right (or Enter and Space), in force at once and saved to the player's
// own configuration file after every change, never to the installed default.
#pragma once

#include <string>

// The file read at start-up, and the player's own file the options screen saves to: the same
// file, unless the one read is the installed default; then the one in the user's configuration
// folder, made from the default's text on the first change. An empty player's file: the changes
// last for this run only (there is no user folder to keep them in).
extern std::string config_file_read;
extern std::string player_config_file;
// Off while a demo replays: the replay changes the settings as the recording did, but keeps
// them to itself.
extern bool options_save_enabled;

// The comfort settings the screen lists, in its order.
enum OptionRow {
    OPTION_MOUSE_SENSITIVITY,
    OPTION_STEADY_MOUSE_LOOK,
    OPTION_INVERT_MOUSE,
    OPTION_CROSSHAIR,
    OPTION_MUSIC_VOLUME,
    OPTION_EFFECTS_VOLUME,
    OPTION_HURT_FLASH,
    OPTION_ROWS
};

// Shows the options screen from the screen now shown (the main menu or the controls), which
// Back returns to.
void open_options_screen();
void leave_options_screen();
bool options_screen_shown();
OptionRow selected_option();

// The keys while the screen is shown: Up, Down, W and S choose a row; Left, Right, A and D change
// its value (Enter and Space too); Escape, Backspace and O go back.
void options_key(unsigned char key);
void options_special_key(int key);

// The name, the value and the line saying what the row does, as the screen shows them.
std::string option_name(OptionRow row);
std::string option_value(OptionRow row);
std::string option_help(OptionRow row);
// What the last save said: where the settings went, or why they could not.
const std::string& options_status();

void draw_options_screen(int window_width, int window_height);
