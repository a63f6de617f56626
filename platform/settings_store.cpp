// SPDX-License-Identifier: MIT
#include "platform/settings_store.h"

// The file system keeps what was written.
void player_settings_written() {}
