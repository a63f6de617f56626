// SPDX-License-Identifier: MIT
// Where the game reads and writes, settled before anything is loaded.
#pragma once

#include "game/shell/demo/demo.h"

#include <string>

// The configuration file to read: dnh_config.cfg in the working directory, else the user's
// ($XDG_CONFIG_HOME/durnhold/), else the installed data folder's; "dnh_config.cfg" when there
// is none, so that the start fails as it always did. An installed game (its data folder found
// beside the executable) then works in that folder, with a demo to record resolved against the
// working directory first, and writes the lightmaps it computes to the user's cache folder.
std::string settle_game_folders(DemoOptions& options);
