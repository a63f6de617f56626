// SPDX-License-Identifier: MIT
// The settings that persist between interactive runs, kept with QSettings in the user's
// configuration under "Zelvo Sample Bank Builder", group "Settings". load_settings and
// save_settings need Qt Core (settings_store.cpp); the console reaches them through the
// settings plug-in (settings_module.cpp).
#pragma once

#include "bankbuilder/settings.h"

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
