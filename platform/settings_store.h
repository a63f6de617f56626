// SPDX-License-Identifier: MIT
// Where a player's own settings last beyond the run. On a desktop the file written is kept by
// the file system and this does nothing; in a browser the user's configuration folder lives in
// the browser's storage, loaded before the game starts and stored again after every save.
#pragma once

// Called after the player's settings file was written.
void player_settings_written();
