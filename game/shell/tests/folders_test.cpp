// SPDX-License-Identifier: MIT
// The folders the game looks in: the XDG base directories (a relative value does not count),
// and the installed data folder, which counts only when it holds the shipped configuration.
#include "platform/game_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets or removes an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(GameFolders, XdgVariableThenHomeThenNothing) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/config", "/home/u", "/x/config/durnhold"},
        {"relative/config", "/home/u", "/home/u/.config/durnhold"},
        {"", "/home/u", "/home/u/.config/durnhold"},
        {nullptr, "/home/u", "/home/u/.config/durnhold"},
        {nullptr, nullptr, ""},
        {nullptr, "relative-home", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(user_config_folder(), c.expected)
            << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
    ScopedEnv cache("XDG_CACHE_HOME", "/x/cache");
    EXPECT_EQ(user_cache_folder(), "/x/cache/durnhold");
    ScopedEnv no_cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(user_cache_folder(), "/home/u/.cache/durnhold");
}

TEST(GameFolders, InstalledDataNeedsTheShippedConfiguration) {
    const fs::path data = fs::path(testing::TempDir()) / ("folders_" + std::to_string(getpid()));
    fs::create_directories(data);
    EXPECT_EQ(installed_data_folder(data.string()), "") << "an empty folder is no data folder";
    std::ofstream(data / "dnh_config.cfg") << "GameModeString 640x480:24\n";
    EXPECT_EQ(installed_data_folder(data.string()), data.lexically_normal().string());
    // Relative paths count from the executable's folder, not the working directory.
    const fs::path up = fs::relative(data, executable_folder());
    EXPECT_EQ(installed_data_folder(up.string()), data.lexically_normal().string());
    EXPECT_EQ(installed_data_folder("no/such/folder"), "");
    fs::remove_all(data);
}

} // namespace
