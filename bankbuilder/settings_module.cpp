// SPDX-License-Identifier: MIT
// The settings plug-in: the saved settings read with QSettings, for the console, which runs
// without Qt unless there is something saved to read.
#include "bankbuilder/settings_store.h"

extern "C" __attribute__((visibility("default"))) void
wavecrate_load_settings(BuildSettings* settings) {
    load_settings(*settings);
}
