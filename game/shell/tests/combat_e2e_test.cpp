// SPDX-License-Identifier: MIT
// The real durnhold binary in play: a left click swings the sword (its hit test's line on
// standard error, its whoosh in the captured sound). The monsters' patrol before a still hero is
// shown by the watch demo (demo_e2e_test.cpp).
#include "tests/support/process.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string GAME = std::string(DH_BUILD_DIR) + "/bin/durnhold";
constexpr int MIX_RATE = 32000;

// The capture folded to mono, from frame `from` on.
std::vector<float> read_mono(const std::string& path, sf_count_t from = 0) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> frames(size_t(info.frames) * info.channels);
    sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    std::vector<float> mono;
    for (sf_count_t i = from; i < info.frames; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += frames[size_t(i) * info.channels + c];
        mono.push_back(sum / info.channels);
    }
    return mono;
}

sf_count_t frames_of(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return 0;
    sf_close(f);
    return info.frames;
}

// A sample file brought to the mix rate (linear interpolation is enough to find it again).
std::vector<float> at_mix_rate(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> in(size_t(info.frames));
    sf_read_float(f, in.data(), info.frames);
    sf_close(f);
    std::vector<float> out;
    const double step = double(info.samplerate) / MIX_RATE;
    for (double t = 0; t + 1 < double(in.size()); t += step) {
        const size_t i = size_t(t);
        out.push_back(float(in[i] + (in[i + 1] - in[i]) * (t - double(i))));
    }
    return out;
}

// The best normalised correlation of `pattern` with `signal` over every offset.
double best_match(const std::vector<float>& signal, const std::vector<float>& pattern) {
    double pattern_energy = 0;
    for (float p : pattern)
        pattern_energy += double(p) * p;
    double best = 0;
    for (size_t at = 0; at + pattern.size() <= signal.size(); at += 2) {
        double dot = 0, energy = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            dot += double(signal[at + i]) * pattern[i];
            energy += double(signal[at + i]) * signal[at + i];
        }
        if (energy > 0) best = std::max(best, dot / std::sqrt(energy * pattern_energy));
    }
    return best;
}

class DurnholdPlay : public testing::Test {
  protected:
    // A small screen keeps the full-screen game and the screenshots quick.
    VirtualDisplay display{"800x600x24"};
    TempDir dir;
    std::string shots = std::string(DH_BUILD_DIR) + "/screenshots/";

    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "Xvfb did not start";
        copy_game_run_dir(dir.path());
        fs::create_directories(shots);
    }
    std::string shot(const std::string& name) {
        display.run("/usr/bin/import -window root " + shots + name);
        return shots + name;
    }
    // Waits for the menu, then enters the game with Enter (the game takes keys once its menu
    // shows).
    void enter_game(Process& game) {
        ASSERT_TRUE(wait_until(
            [&] {
                return !game.running() ||
                       std::atof(display
                                     .run("/usr/bin/convert " + shot("play_menu.png") +
                                          " -format '%[fx:mean]' info:")
                                     .c_str()) > 0.05;
            },
            120s))
            << game.err_so_far();
        ASSERT_TRUE(game.running()) << game.err_so_far();
        display.run("xdotool mousemove 400 300 key Return");
    }
};

TEST_F(DurnholdPlay, ALeftClickSwingsWithItsHitTestLineAndItsWhoosh) {
    const std::string capture = dir.path() + "/capture.wav";
    Process game({GAME}, dir.path(), {"DISPLAY=" + display.name(), "ZELVO_OUTPUT=wav:" + capture});
    ASSERT_NO_FATAL_FAILURE(enter_game(game));
    const sf_count_t before_click = frames_of(capture);
    const std::string hit_test = "DEBUG LINE 2193 distance_to_nearest_figure=";
    ASSERT_EQ(game.err_so_far().find(hit_test), std::string::npos);

    // A click while the menu still shows does nothing: clicked again until the game swings (the
    // pointer is on no menu button).
    ASSERT_TRUE(wait_until(
        [&] {
            display.run("xdotool click 1");
            return wait_until([&] { return game.err_so_far().find(hit_test) != std::string::npos; },
                              5s);
        },
        120s))
        << game.err_so_far();
    // The whoosh plays out: the capture grows by its length and a little more.
    const std::vector<float> whoosh = at_mix_rate(dir.path() + "/whoosh.wav");
    ASSERT_FALSE(whoosh.empty());
    const sf_count_t swung = frames_of(capture);
    ASSERT_TRUE(wait_until(
        [&] { return frames_of(capture) > swung + sf_count_t(whoosh.size()) + MIX_RATE / 4; },
        120s))
        << "the capture stopped growing";
    display.run("xdotool key Escape");
    ProcessResult r = game.wait(120s);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0);

    // Nobody is near the start: the line gives the distance to the nearest figure and the
    // angle, and the swing misses.
    const std::regex line(
        R"(\nDEBUG LINE 2193 distance_to_nearest_figure=([0-9.e+]+): angle_look2monster=([0-9.e+-]+)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, line)) << r.err;
    EXPECT_GT(std::atof(m[1].str().c_str()), 5.0);
    EXPECT_EQ(r.err.find("DEBUG LINE 1600"), std::string::npos);

    // The whoosh is in the sound after the click and nowhere before it.
    const std::vector<float> all = read_mono(capture);
    ASSERT_GT(all.size(), size_t(before_click) + MIX_RATE);
    const std::vector<float> before(all.begin() +
                                        std::max<sf_count_t>(0, before_click - 2 * MIX_RATE),
                                    all.begin() + before_click);
    const std::vector<float> after(all.begin() + before_click, all.end());
    const double found = best_match(after, whoosh);
    const double background = best_match(before, whoosh);
    EXPECT_GT(found, 0.3) << "background " << background;
    EXPECT_LT(background, 0.1);
}

} // namespace
