// SPDX-License-Identifier: MIT
#include "platform/game_folders.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

std::string executable_folder() {
    std::error_code ec;
    // On Linux /proc/self/exe is a link to the running binary; any read failure gives "".
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string installed_data_folder(const std::string& relative_data) {
#ifdef __EMSCRIPTEN__
    // The web page packs the game's data at /game: the browser's installed data folder.
    (void)relative_data;
    std::error_code web_ec;
    // The web build returns here and never looks up the executable's folder.
    return fs::is_regular_file("/game/dnh_config.cfg", web_ec) ? "/game" : "";
#endif
    const std::string exe = executable_folder();
    if (exe.empty()) return {};
    // lexically_normal folds ".." parts, so a relative path such as "../share/x" becomes a clean
    // path without touching the disk.
    const fs::path data = (fs::path(exe) / relative_data).lexically_normal();
    std::error_code ec;
    return fs::is_regular_file(data / "dnh_config.cfg", ec) ? data.string() : std::string();
}

std::string xdg_folder(const char* variable, const char* home_fallback) {
    const char* value = std::getenv(variable);
    // A relative or empty value is ignored, as the XDG rules require.
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + home_fallback;
    return {};
}

std::string user_config_folder() {
    const std::string base = xdg_folder("XDG_CONFIG_HOME", "/.config");
    // An empty base stays empty instead of becoming the bare "/durnhold".
    return base.empty() ? base : base + "/durnhold";
}

std::string user_cache_folder() {
    const std::string base = xdg_folder("XDG_CACHE_HOME", "/.cache");
    return base.empty() ? base : base + "/durnhold";
}
