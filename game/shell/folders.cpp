// SPDX-License-Identifier: MIT
#include "game/shell/folders.h"

#include "game/lightmap/lightmap_cache.h"
#include "game/shell/options.h"
#include "platform/game_folders.h"

#include <filesystem>

namespace fs = std::filesystem;

#ifndef DH_DATA_FROM_BINARY
#define DH_DATA_FROM_BINARY "../share/games/durnhold"
#endif

std::string settle_game_folders(DemoOptions& options) {
    static const char* const name = "dnh_config.cfg";
    std::error_code ec;
    const std::string data = installed_data_folder(DH_DATA_FROM_BINARY);
    const std::string user = user_config_folder();
    std::string config = name;
    if (fs::is_regular_file(name, ec))
        config = fs::absolute(name, ec).string();
    else if (!user.empty() && fs::is_regular_file(user + "/" + name, ec))
        config = user + "/" + name;
    else if (!data.empty())
        config = data + "/" + name;
    // The options screen saves to the file read, but never to the installed default.
    config_file_read = config;
    player_config_file = config;
    if (!data.empty() && config == data + "/" + name)
        player_config_file = user.empty() ? "" : user + "/" + name;
    if (data.empty()) return config;

    if (!options.record.empty()) options.record = fs::absolute(options.record, ec).string();
    fs::current_path(data, ec);
    // The installed data folder is the package's: computed lightmaps go to the user's cache,
    // or nowhere when there is none.
    lightmap_data_writable = false;
    lightmap_cache_folder = user_cache_folder();
    return config;
}
