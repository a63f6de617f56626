// SPDX-License-Identifier: MIT
// A scripted player: it walks the level towards points, jumps where a bank stops it, turns with
// the mouse and fights whatever comes within reach, sending every key, mouse event and frame as
// demo events (to the dispatcher directly, or to a recording). Frames run at a steady 60 per
// second of game time.
#pragma once

#include "game/level/level_route.h"
#include "game/shell/demo/demo_file.h"

#include <functional>
#include <string>

class Autopilot {
  public:
    static constexpr int FPS = 60;
    static constexpr int64_t FREQUENCY = 1000000;

    // send receives every event; the clocks start at counter 0 and at calendar.
    Autopilot(std::function<void(const DemoEvent&)> send, int64_t calendar);

    // One pass of the main loop: the frame's clock readings and idle step, then its display.
    void frame();
    void frames(int n);
    double seconds() const { return static_cast<double>(counter_) / FREQUENCY; }

    void key(unsigned char key);   // pressed and released
    void press(unsigned char key); // held down
    void release(unsigned char key);
    void special(int key);
    // The mouse moved sideways so far that the hero's yaw becomes `yaw` (to the nearest pixel).
    void turn_to(float yaw);
    void click();
    // The pointer moved over a point of the menu window (fractions of its size) and released.
    void menu_click(float x, float y);

    // A figure the hero walks past without a blow (killing the Fuerst wins the game).
    std::string spared;

    // Swings at the nearest fighting figure within reach, unless the princess or the spared
    // figure is nearer; true when it did.
    bool fight();
    // Walks towards (x, z) until within `near`, fighting on the way and jumping where a bank or
    // a step stops the hero; false after max_frames or when the game left the game mode.
    bool walk_to(float x, float z, float near = 0.3f, int max_frames = 180 * FPS);
    // Through route[from] .. route[to] (either direction); false with where it got stuck.
    bool walk(const RoutePoint* route, int from, int to, std::string& stuck);
    // Goes after the named figure until it is dying or gone; false when it outlives max_frames.
    bool hunt(const char* name, int max_frames = 120 * FPS);

  private:
    void send_key(unsigned char key, bool down);
    void hold_forward(bool on);

    std::function<void(const DemoEvent&)> send_;
    int64_t counter_ = 0;
    int64_t calendar_;
    bool forward_ = false;
};

// The whole game won, as the tour shows it: the teletubbies' room and teletub1's Deathbringer,
// round to the lever, back through the opened door, up the stairs into the lava hall and the
// Fuerst; then a few seconds of the end screen. Returns false with the step that failed.
bool play_winning_tour(Autopilot& pilot, std::string& failure);

// Into the teletubbies' room (god mode on), then standing still looking into it for
// `seconds`: the figures walk their rounds in front of the hero.
bool play_watching_the_teletubbies(Autopilot& pilot, int seconds, std::string& failure);
