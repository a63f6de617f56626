// SPDX-License-Identifier: MIT
// The settings that persist between interactive runs, kept with QSettings in the user's
// configuration under "Zelvo Sample Bank Builder", group "Settings". load_settings and
// save_settings need Qt Core (settings_store.cpp); the console reaches them through the
// settings plug-in (settings_module.cpp).
#pragma once

#include "bankbuilder/settings.h"

#include <cstdlib>
#include <string>

// The user's configuration folder the settings live in: $XDG_CONFIG_HOME when it is absolute,
// else ~/.config when HOME is absolute; "" when neither is (then nothing is read or saved there).
// Inline: both the program and the settings plug-in (which has no other code of the builder's)
// take it. Relative values would put the settings under whatever folder the program starts in.
inline std::string user_settings_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config";
    return "";
}

// Reads the saved values into settings. Nothing saved yet: nothing changes. A value that is
// missing keeps the setting (0 for platform, format and small headers).
void load_settings(BuildSettings& settings);
// Writes the eight values.
void save_settings(const BuildSettings& settings);

// Whether load_settings may find anything, answered without Qt: false only when none of the
// files QSettings reads for these settings exists (the application's and the organization's
// file in the user's configuration folder and in each system one). A console build loads Qt
// only when it is true.
bool saved_settings_may_exist();
