// SPDX-License-Identifier: MIT
// The player's configuration folder in the browser's storage (IndexedDB). It is mounted and
// filled from the storage while the page's runtime starts (this file's static start-up); the
// page waits for Module.playerSettingsLoaded, a promise, before it starts the game, which then
// finds the player's file where it looks on a desktop. After each save the folder is stored
// again; Module.playerSettingsStored counts the stores that completed.
#include "platform/settings_store.h"

#include "platform/game_folders.h"

#include <emscripten.h>

#include <string>

namespace {

struct MountPlayerFolder {
    MountPlayerFolder() {
        const std::string folder = user_config_folder();
        // clang-format off
        EM_ASM({
            var folder = UTF8ToString($0);
            Module.playerSettingsStored = 0;
            Module.playerSettingsLoaded = new Promise(function(resolve) {
                if (!folder || typeof indexedDB === 'undefined') return resolve(false);
                try {
                    FS.mkdirTree(folder);
                    FS.mount(IDBFS, {}, folder);
                } catch (e) {
                    console.warn('settings: no browser storage for ' + folder + ': ' + e);
                    return resolve(false);
                }
                FS.syncfs(true, function(error) {
                    if (error) console.warn('settings: the browser storage did not load: ' + error);
                    resolve(!error);
                });
            });
        }, folder.c_str());
        // clang-format on
    }
} mount_player_folder;

} // namespace

void player_settings_written() {
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(error) {
            if (error) console.warn('settings: not stored in the browser: ' + error);
            else Module.playerSettingsStored++;
        });
    });
    // clang-format on
}
