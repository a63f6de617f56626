// SPDX-License-Identifier: MIT
// The configuration file "dnh_config.cfg", read line by line: "GameModeString" and the comfort
// settings, each of which leaves the game as it always was when it is not given.
#pragma once

#include <string>

extern std::string game_mode_string;

struct ComfortSettings {
    float mouse_sensitivity = 1; // MouseSensitivity: a factor on the mouse's turn
    bool invert_mouse = false;   // InvertMouse: moving the mouse forward looks down
    float steady_mouse_look = 0; // SteadyMouseLook: degrees per pixel, whatever the frame rate
                                 // (0: the turn depends on the frame rate, as always)
    bool crosshair = false;      // Crosshair: a small mark at the centre of the view
    int music_volume = 100;      // MusicVolume: percent
    int effects_volume = 100;    // EffectsVolume: percent
    bool hurt_flash = false;     // HurtFlash: a red edge on the view when the hero is hurt
    bool operator==(const ComfortSettings&) const = default;
};
extern ComfortSettings comfort;

// Reads the whole file and hands each line to parse_config_line. Ends the process with exit
// code 1 when the file cannot be opened.
void read_config_file(const std::string& path);

// Applies the grammar to one line: may set game_mode_string or a comfort setting and report it
// on standard error; a comfort setting with a bad value is refused there with the line, and the
// setting keeps its value.
void parse_config_line(const std::string& line);

// The comfort settings as lines of the file, and back: the demos carry them so that a replay
// turns and sounds as the recording did. False for text that is not such lines.
std::string comfort_lines(const ComfortSettings& settings);
bool parse_comfort_lines(const std::string& text, ComfortSettings& settings);

// The text of a configuration file with the comfort settings set to `settings`: each key's own
// line gets the new value; a key without one gets its commented example line ("// Crosshair 0")
// turned into a setting when its value is not the default, else a line at the end. Every other
// line stays as it was.
std::string config_with_settings(const std::string& text, const ComfortSettings& settings);

// Writes config_with_settings of `target` (of `base` while target does not exist yet, so that
// the installed default's comments come along) into target, made anew beside it and renamed over
// it, its folder made when missing. False with the reason in words when it cannot; target is then
// as it was.
bool save_comfort_settings(const std::string& base, const std::string& target,
                           const ComfortSettings& settings, std::string& error);
