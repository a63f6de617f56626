// SPDX-License-Identifier: MIT
// Where the game finds its files: the data folder beside an installed executable, the user's
// configuration and cache folders (XDG base directories).
#pragma once

#include <string>

// The folder of the running executable ("" when /proc/self/exe cannot be read).
std::string executable_folder();

// The installed data folder: relative_data resolved against the executable's folder, when it
// holds the shipped dnh_config.cfg; otherwise "" (a build tree, a lone binary).
std::string installed_data_folder(const std::string& relative_data);

// $XDG_CONFIG_HOME/durnhold and $XDG_CACHE_HOME/durnhold; each variable counts only when it
// holds an absolute path, else ~/.config and ~/.cache ("" when there is no home either).
std::string user_config_folder();
std::string user_cache_folder();

// The XDG base directory named by the variable, or HOME + fallback; "" when neither is usable.
std::string xdg_folder(const char* variable, const char* home_fallback);
