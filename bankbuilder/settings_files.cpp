// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bankbuilder/settings_store.h"

namespace {
constexpr const char* ORGANIZATION = "Zelvo Sample Bank Builder";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}
} // namespace

bool saved_settings_may_exist() {
    // The user's folder (user_settings_folder). The system's: every folder of XDG_CONFIG_DIRS,
    // and /etc/xdg in any case (Qt reads it when the variable is unset).
    std::vector<std::string> folders;
    const std::string user = user_settings_folder();
    if (!user.empty()) folders.push_back(user);
    const std::string system = environment("XDG_CONFIG_DIRS");
    for (size_t from = 0; from <= system.size();) {
        size_t to = system.find(':', from);
        if (to == std::string::npos) to = system.size();
        if (to > from) folders.push_back(system.substr(from, to - from));
        from = to + 1;
    }
    folders.push_back("/etc/xdg");
    // The application's file lives in the organization's folder: the folder alone is enough.
    for (const std::string& folder : folders)
        if (exists(folder + "/" + ORGANIZATION) || exists(folder + "/" + ORGANIZATION + ".conf"))
            return true;
    return false;
}
