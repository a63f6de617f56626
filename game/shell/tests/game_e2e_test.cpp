// SPDX-License-Identifier: MIT
// The real durnhold binary under a private Xvfb: start-up with and without the configuration
// file, the full-screen window, and the Escape key.
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/play/message_queue.h"
#include "game/shell/config.h"
#include "game/shell/demo/demo.h"
#include "game/shell/input.h"
#include "game/shell/modes.h"
#include "game/shell/options.h"
#include "game/shell/timing.h"
#include "game/sound/sound.h"
#include "tests/support/process.h"

#include <GL/freeglut.h>
#include <algorithm>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kGame = std::string(DH_BUILD_DIR) + "/bin/durnhold";

// Our own lines of standard error: freeglut's diagnostics ("freeglut (...): ...") left out.
std::vector<std::string> own_lines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("freeglut (", 0) != 0) lines.push_back(line);
    return lines;
}

struct TopWindow {
    std::string id;
    int width = 0, height = 0;
};

// Mapped top-level windows, from xwininfo's listing of the root's children.
std::vector<TopWindow> top_windows(const VirtualDisplay& display) {
    std::vector<TopWindow> found;
    const std::string listing = display.run("xwininfo -root -children 2>/dev/null");
    static const std::regex row(R"((0x[0-9a-f]+) .*\)\s+(\d+)x(\d+)\+)");
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const std::string state = display.run("xwininfo -id " + m[1].str() + " 2>/dev/null");
        if (state.find("IsViewable") == std::string::npos) continue;
        found.push_back({m[1].str(), std::stoi(m[2].str()), std::stoi(m[3].str())});
    }
    return found;
}

// A watch of the windows created on a display (xev on the root, a line at a time). A probe window
// of another program marks a moment: once the watch has reported its creation, it has reported
// every window created before it.
class RootWatch {
  public:
    RootWatch(const VirtualDisplay& display, const std::string& dir,
              const std::vector<std::string>& env)
        : display_(display), dir_(dir), env_(env),
          xev_({"/usr/bin/stdbuf", "-oL", "/usr/bin/xev", "-root", "-event", "substructure"}, dir,
               env) {}

    // Shows a probe window titled name; true once the watch has reported its creation. The watch
    // may not listen yet when the first probe shows (xev starts on its own time): a probe whose
    // creation is not reported is closed and another shown.
    bool mark(const std::string& name) {
        for (int probes = 0; probes < 12; ++probes) {
            Process probe({"/usr/bin/xmessage", "-title", name, "-timeout", "300", name}, dir_,
                          env_);
            std::string window;
            const bool seen = wait_until(
                [&] {
                    if (window.empty()) {
                        const std::string id = display_.run(
                            "xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null");
                        if (id.find_first_of("0123456789") == 0) {
                            std::ostringstream hex;
                            hex << "window 0x" << std::hex << std::stoul(id) << ",";
                            window = hex.str();
                            probes_.push_back(window);
                        }
                    }
                    return !window.empty() && xev_.out_so_far().find(window) != std::string::npos;
                },
                10s);
            if (seen) return true;
        }
        return false;
    }
    std::string output() const { return xev_.out_so_far(); }
    // Windows reported created so far, the probes left out.
    int created_besides_probes() const {
        const std::string out = output();
        int n = 0;
        for (size_t at = out.find("CreateNotify"); at != std::string::npos;) {
            const size_t next = out.find("CreateNotify", at + 1);
            const std::string event = out.substr(at, next == std::string::npos ? next : next - at);
            if (std::none_of(probes_.begin(), probes_.end(), [&](const std::string& probe) {
                    return event.find(probe) != std::string::npos;
                }))
                ++n;
            at = next;
        }
        return n;
    }

  private:
    const VirtualDisplay& display_;
    std::string dir_;
    std::vector<std::string> env_;
    Process xev_;
    std::vector<std::string> probes_; // "window 0x..," of every probe shown
};

// The mean brightness of the screen (0 to 1), from a screenshot kept at path.
double screen_brightness(const VirtualDisplay& display, const std::string& path) {
    display.run("/usr/bin/import -window root " + path);
    return std::atof(
        display.run("/usr/bin/convert " + path + " -format '%[fx:mean]' info:").c_str());
}

class Durnhold : public testing::Test {
  protected:
    VirtualDisplay display{"1280x1024x24"};
    TempDir dir;

    void SetUp() override { ASSERT_TRUE(display.ok()) << "Xvfb did not start"; }

    std::vector<std::string> env() const {
        return {"DISPLAY=" + display.name(), "ZELVO_OUTPUT=null"};
    }

    // Presses Escape until the game ends: two presses of one key in the same moment would pass
    // for the key's own repeat, and one pressed before the window takes keys is lost.
    void end_with_escape(Process& game) {
        for (int presses = 0; presses < 20 && game.running(); ++presses) {
            display.run("xdotool key Escape");
            wait_until([&] { return !game.running(); }, 3s);
        }
    }
};

TEST_F(Durnhold, WithoutConfigurationFileSaysSoAndEndsBeforeAnyWindow) {
    // Watch the root for any window being created while the game runs: between two probes.
    RootWatch watch(display, dir.path(), env());
    ASSERT_TRUE(watch.mark("dh_probe_before")) << "the watch reports no window: " << watch.output();

    Process game({kGame}, dir.path(), env());
    ProcessResult r = game.wait(120s);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(own_lines(r.err),
              std::vector<std::string>{"ERROR: cannot open configuration file \"dnh_config.cfg\""});
    ASSERT_TRUE(watch.mark("dh_probe_after")) << watch.output();
    EXPECT_EQ(watch.created_besides_probes(), 0) << "windows other than the probes:\n"
                                                 << watch.output();
}

TEST_F(Durnhold, OpensOneFullScreenWindowAndEscapeEndsWithCode0) {
    copy_game_run_dir(dir.path());
    ASSERT_TRUE(fs::exists(dir.path() + "/dnh_config.cfg"));

    Process game({kGame}, dir.path(), env());
    std::vector<TopWindow> windows;
    ASSERT_TRUE(wait_until(
        [&] {
            windows = top_windows(display);
            return !windows.empty() || !game.running();
        },
        30s))
        << game.err_so_far();
    ASSERT_EQ(windows.size(), 1u) << game.err_so_far();
    EXPECT_EQ(windows[0].width, 1280);
    EXPECT_EQ(windows[0].height, 1024);

    // Xvfb cannot switch modes: the game says so once and plays in a full-screen window.
    const std::vector<std::string> lines = own_lines(game.err_so_far());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GameModeString: 1024x768:32");
    EXPECT_EQ(lines[1], "Game mode \"1024x768:32\" is not available; using a full-screen window "
                        "at the current screen size 1280x1024");

    // A screenshot of what the player sees, kept for looking at.
    const std::string shot = std::string(DH_BUILD_DIR) + "/screenshots/start.png";
    fs::create_directories(fs::path(shot).parent_path());
    EXPECT_TRUE(wait_until(
        [&] { return !game.running() || screen_brightness(display, shot) > 0.05; }, 120s))
        << "the menu did not show";

    display.run("xdotool mousemove 640 512 key Escape");
    ProcessResult r = game.wait(120s);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0);
}

// How many pixels of two screenshots differ by more than a tenth of the range (ImageMagick).
long differing_pixels(const VirtualDisplay& display, const std::string& a, const std::string& b) {
    const std::string out =
        display.run("/usr/bin/compare -metric AE -fuzz 10% " + a + " " + b + " null: 2>&1");
    // Counts of a million and more are printed as 1.06454e+06.
    return static_cast<long>(std::atof(out.c_str()));
}

// The notice each function key from F2 to F11 posted, as the game's rules take the input of a
// recording with no window: each is read from the queue right after its key, so none can be
// missed however briefly it shows. Also the summary line the replay ends with.
std::pair<std::vector<std::string>, std::string> replayed_notices(const std::string& run_dir,
                                                                  const std::string& demo_file) {
    // As the headless replay does (play_demo_headless), one event at a time.
    unsetenv("DISPLAY");
    setenv("ZELVO_OUTPUT", "null", 1);
    if (chdir(run_dir.c_str()) != 0) return {{}, "no folder " + run_dir};
    start_timers();
    start_sound();
    build_level_scene();
    show_screen(SCREEN_MAIN);
    set_game_mode(MODE_MENU);
    Demo demo;
    std::string error;
    if (!load_demo(demo_file, demo, error)) return {{}, error};
    options_save_enabled = false;
    parse_comfort_lines(demo.settings, comfort);
    begin_demo_clocks(demo.start_counter, demo.start_calendar, demo.frequency);
    std::vector<std::string> notices;
    for (const DemoEvent& e : demo.events) {
        if (e.type == DEMO_KEY && e.a == 27 && e.b == 1 && escape_ends_the_game()) break;
        record_and_dispatch_headless(e);
        if (e.type == DEMO_SPECIAL && e.b == 1 && e.a >= GLUT_KEY_F2 && e.a <= GLUT_KEY_F11)
            notices.push_back(message_queue.empty() ? "(none)" : message_queue.back().text);
    }
    return {notices, demo_summary()};
}

TEST_F(Durnhold, EnterStartsTheGameWhereKeysWalkToggleAndShowTheControls) {
    copy_game_run_dir(dir.path());
    // Recorded: the notices of the function keys are checked on the recording's replay.
    Process game({kGame, "-record", "keys.dem"}, dir.path(), env());
    const std::string shots = std::string(DH_BUILD_DIR) + "/screenshots/";
    fs::create_directories(shots);
    auto shot = [&](const std::string& name) {
        display.run("/usr/bin/import -window root " + shots + name);
        return shots + name;
    };
    // Screenshots, two names in turn, until `holds` is true of the last one and it shows the same
    // picture as the one before (a view that has stopped moving); returns that last one.
    auto still_shot = [&](const std::string& name,
                          const std::function<bool(const std::string&)>& holds) {
        std::string last = shot(name + "_0.png"), now;
        int n = 0;
        const bool still = wait_until(
            [&] {
                now = shot(name + "_" + std::to_string(++n % 2) + ".png");
                const bool same = differing_pixels(display, last, now) < 1000;
                last = now;
                return same && holds(now);
            },
            120s);
        return still ? now : std::string();
    };
    // The menu shows once the level is built (the first start computes its lightmaps).
    ASSERT_TRUE(wait_until(
        [&] {
            return !game.running() || std::atof(display
                                                    .run("/usr/bin/convert " + shot("menu.png") +
                                                         " -format '%[fx:mean]' info:")
                                                    .c_str()) > 0.05;
        },
        120s))
        << game.err_so_far();
    // F1 in the menu shows the controls screen, and F1 again the main menu.
    display.run("xdotool mousemove 5 5 key F1");
    EXPECT_TRUE(wait_until(
        [&] { return differing_pixels(display, shots + "menu.png", shot("menu_f1.png")) > 20000; },
        60s))
        << "no controls screen";
    display.run("xdotool key F1");
    EXPECT_TRUE(wait_until(
        [&] { return differing_pixels(display, shots + "menu.png", shot("menu_f1.png")) < 2000; },
        60s))
        << "not back at the main menu";

    display.run("xdotool mousemove 640 512 key Return");
    // In the game the menu picture gives way to the hall; wait until the view holds still.
    const std::string before = still_shot("game_start", [&](const std::string& now) {
        return differing_pixels(display, now, shots + "menu.png") > 100000;
    });
    ASSERT_FALSE(before.empty()) << "the game did not start";

    // Walking forward for a second brings the far wall nearer: the picture changes a lot. (The
    // second is the player's: how long the key is held.)
    display.run("xdotool keydown w sleep 1 keyup w");
    const std::string walked = still_shot("game_walked", [&](const std::string& now) {
        return differing_pixels(display, before, now) > 50000;
    });
    ASSERT_FALSE(walked.empty()) << "the view did not move";

    // F2 shows the frame rate at the top left.
    display.run("xdotool key F2");
    const std::string corner_before = shots + "corner_before.png";
    const std::string corner_after = shots + "corner_after.png";
    display.run("/usr/bin/convert " + walked + " -crop 300x80+0+0 +repage " + corner_before);
    std::string fps;
    EXPECT_TRUE(wait_until(
        [&] {
            fps = shot("game_fps.png");
            display.run("/usr/bin/convert " + fps + " -crop 300x80+0+0 +repage " + corner_after);
            return differing_pixels(display, corner_before, corner_after) > 1000;
        },
        60s))
        << "no frame rate";

    // F6 and F7 switch the render path and the display lists, each announced by a notice (read
    // from the recording below).
    display.run("xdotool key F6");
    display.run("xdotool key F7");

    // F1 shows the controls screen over the game, and F1 again returns to it.
    display.run("xdotool key F1");
    EXPECT_TRUE(wait_until(
        [&] { return differing_pixels(display, fps, shot("game_controls.png")) > 200000; }, 60s))
        << "no controls screen";
    display.run("xdotool key F1");
    EXPECT_TRUE(wait_until(
        [&] { return differing_pixels(display, fps, shot("game_back.png")) < 100000; }, 60s))
        << "not back in the game";

    display.run("xdotool key Escape");
    ProcessResult r = game.wait(120s);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0);

    // The recording, replayed to the state the game ended it in (its line but for the seconds,
    // which the replay counts from another start), posted the three notices.
    std::string recorded;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("demo: ", 0) == 0) recorded = line;
    ASSERT_FALSE(recorded.empty()) << r.out;
    const auto [notices, summary] = replayed_notices(dir.path(), "keys.dem");
    const std::regex seconds(R"(, [0-9.]+ game seconds,)");
    EXPECT_EQ(std::regex_replace(summary, seconds, ","),
              std::regex_replace(recorded, seconds, ","));
    EXPECT_EQ(notices, (std::vector<std::string>{"FPS ON", "Renderpath Immediate Mode",
                                                 "Display Lists ON"}));
}

// The options screen, from the main menu's O: two settings changed with the arrow keys are in
// force at once, saved in the player's file, and there at the next start.
TEST_F(Durnhold, OptionsChangedWithTheKeysAreKeptForTheNextStart) {
    copy_game_run_dir(dir.path());
    const std::string config = dir.path() + "/dnh_config.cfg";
    auto config_text = [&] {
        std::ifstream in(config);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string shots = std::string(DH_BUILD_DIR) + "/screenshots/";
    fs::create_directories(shots);
    auto brightness = [&](const std::string& name) {
        display.run("/usr/bin/import -window root " + shots + name);
        return std::atof(
            display.run("/usr/bin/convert " + shots + name + " -format '%[fx:mean]' info:")
                .c_str());
    };
    {
        Process game({kGame}, dir.path(), env());
        ASSERT_TRUE(wait_until(
            [&] { return !game.running() || brightness("options_menu.png") > 0.05; }, 120s))
            << game.err_so_far();
        // Steady mouse look four steps up (0.15 degrees a pixel), the crosshair on. Each change
        // is waited for in the file before the next key, and no key follows itself: on a busy
        // machine the server may stamp a release and the next press of the same key with one
        // time, and the game then takes the press for the key's own repeat and drops it.
        auto saved = [&](const std::string& line) {
            return wait_until(
                [&] { return config_text().find("\n" + line + "\n") != std::string::npos; }, 30s);
        };
        display.run("xdotool mousemove 5 5 key o");
        display.run("xdotool key Down");
        const char* steps[][2] = {{"Right", "SteadyMouseLook 0.05"},
                                  {"d", "SteadyMouseLook 0.075"},
                                  {"Right", "SteadyMouseLook 0.1"},
                                  {"d", "SteadyMouseLook 0.15"}};
        for (const auto& [key, line] : steps) {
            display.run(std::string("xdotool key ") + key);
            ASSERT_TRUE(saved(line)) << "after " << key << ":\n" << config_text();
        }
        display.run("xdotool key s");
        display.run("xdotool key Down");
        display.run("xdotool key Right");
        EXPECT_TRUE(saved("Crosshair 1")) << config_text();
        EXPECT_EQ(config_text().find("\nInvertMouse 1\n"), std::string::npos) << config_text();
        display.run("/usr/bin/import -window root " + shots + "options.png");
        // Escape goes back to the main menu; there it ends the game.
        end_with_escape(game);
        const ProcessResult r = game.wait(60s);
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.exit_code, 0);
    }
    // The shipped comments stay; the next start reads the two settings.
    EXPECT_NE(config_text().find("// MouseSensitivity 1"), std::string::npos);
    Process again({kGame}, dir.path(), env());
    EXPECT_TRUE(wait_until(
        [&] {
            const std::string err = again.err_so_far();
            return !again.running() || (err.find("SteadyMouseLook: 0.15\n") != std::string::npos &&
                                        err.find("Crosshair: 1\n") != std::string::npos);
        },
        60s))
        << again.err_so_far();
    // The settings are read before the window opens: the menu must be up before Escape.
    EXPECT_TRUE(wait_until(
        [&] { return !again.running() || brightness("options_again.png") > 0.05; }, 120s));
    end_with_escape(again);
    EXPECT_TRUE(again.wait(60s).exited);
}

} // namespace
