// SPDX-License-Identifier: MIT
// The real wavecrate program run from a shell in a private folder: its exit code and console
// texts.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "wvc/testing/test_support.h"

namespace wc_test {

struct Result {
    int code;
    std::string out, err;
};

class Cli : public ::testing::Test {
  protected:
    wc_test::TempDir tmp;
    std::string src, out;
    void SetUp() override {
        src = tmp / "src";
        out = tmp / "out";
        std::filesystem::create_directories(src);
        std::filesystem::create_directories(out);
    }
    // Runs wavecrate with args under a clean, display-less environment; prefix is shell text
    // placed before the program (limits, traps), env more variables ("XDK=1"). With
    // keep_display the X display of the test run stays (and Qt's platform is not forced). A run
    // that waits for ever ends after 300 s with code 124.
    Result wavecrate(const std::string& args, const std::string& prefix = "",
                     const std::string& env = "", bool keep_display = false) {
        std::string cmd =
            "cd '" + tmp.path() + "' && env " +
            (keep_display ? "" : "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen ") +
            "XDG_CONFIG_HOME='" + tmp.path() + "/config' XDG_CACHE_HOME='" + tmp.path() +
            "/cache' ZELVO_OUTPUT=null " + env + " bash -c \"" + prefix +
            " exec timeout -k 5 300 '" DH_BUILD_DIR "/bin/wavecrate' " + args +
            "\" >stdout.txt 2>stderr.txt";
        Result r;
        r.code = wc_test::run(cmd);
        r.out = wc_test::read_text(tmp / "stdout.txt");
        r.err = wc_test::read_text(tmp / "stderr.txt");
        return r;
    }
    std::string raw(const std::string& wav) {
        auto b = wc_test::sox_raw16(wav, tmp / "raw");
        return std::string(b.begin(), b.end());
    }
};

} // namespace wc_test
