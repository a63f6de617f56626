// SPDX-License-Identifier: MIT
#include "game/shell/demo/autopilot.h"

#include "game/overlay/menu.h"
#include "game/play/combat.h"
#include "game/play/movement.h"
#include "game/play/weapons.h"
#include "game/shell/modes.h"
#include "game/shell/timing.h"
#include "game/world/scene.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// The yaw (degrees) whose walking step heads along (dx, dz): the step goes along
// (-sign sin^2, -sign cos^2) of the yaw.
float walking_yaw(float dx, float dz) {
    // Finds the yaw whose step (-sign(sin) sin², -sign(cos) cos²) points along (dx, dz). The ratio
    // sin² : cos² must equal |dx| : |dz|, so y0 = asin(sqrt(|u| / (|u| + |v|))) lies in 0..90, and
    // the signs of u and v pick the quadrant. For example, dx = 3 and dz = -1 give u = -3, v = 1,
    // y0 = 60, so the result is 300. walk_to calls this only when the distance is at least `near`.
    const float u = -dx, v = -dz;
    const float y0 = static_cast<float>(
        std::asin(std::sqrt(std::fabs(u) / (std::fabs(u) + std::fabs(v)))) * DEGREES_PER_RADIAN);
    if (u >= 0 && v >= 0) return y0;
    if (u >= 0) return 180 - y0;
    if (v < 0) return 180 + y0;
    return 360 - y0;
}

// The yaw that looks at (dx, dz): the view runs along (-sin, -cos).
float looking_yaw(float dx, float dz) {
    // The result lies in -180..180, and turn_to wraps the difference, so no range fold is needed.
    // For example, (0, -1) gives 0.
    return static_cast<float>(std::atan2(-dx, -dz) * DEGREES_PER_RADIAN);
}

// Returns the first figure in scene.figures with this name, or null when none has it. The pointer
// refers into that container.
const Monster* figure_named(const char* name) {
    for (const Monster& m : scene.figures)
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace

Autopilot::Autopilot(std::function<void(const DemoEvent&)> send, int64_t calendar)
    : send_(std::move(send)), calendar_(calendar) {}

void Autopilot::frame() {
    // FREQUENCY / FPS is 16666 in integer division, so 60 frames advance the counter by 999960
    // ticks. The calendar reading is the start plus whole elapsed seconds.
    counter_ += FREQUENCY / FPS;
    send_({DEMO_IDLE, counter_, calendar_ + counter_ / FREQUENCY, 0});
    send_({DEMO_DISPLAY, 0, 0, 0});
}

void Autopilot::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

// In dispatch_to, b = 1 reaches the keyboard callback and b = 0 reaches keyboard_up.
void Autopilot::send_key(unsigned char key, bool down) {
    send_({DEMO_KEY, key, down ? 1 : 0, 0});
}

// The key goes down and up with no frame between them.
void Autopilot::key(unsigned char key) {
    send_key(key, true);
    send_key(key, false);
}

void Autopilot::press(unsigned char key) {
    send_key(key, true);
}

void Autopilot::release(unsigned char key) {
    send_key(key, false);
}

void Autopilot::special(int key) {
    send_({DEMO_SPECIAL, key, 1, 0});
    send_({DEMO_SPECIAL, key, 0, 0});
}

void Autopilot::turn_to(float yaw) {
    // Wraps hero yaw minus target into -180..180. For example, a hero at 350 and a target of 10
    // give (880 mod 360) - 180 = -20. At 60 frames per second this is lround(-12.0) = -12 pixels,
    // sent as a motion relative to the window centre (c = 1). A difference under half a pixel
    // sends nothing.
    const float diff = std::fmod(hero.rotation.y - yaw + 540.0f, 360.0f) - 180.0f;
    // A pixel turns the hero 10 x turn speed 10 / frames_per_second degrees.
    const int pixels = static_cast<int>(std::lround(diff * frames_per_second / 100.0f));
    if (pixels != 0) send_({DEMO_MOTION, pixels, 0, 1});
}

void Autopilot::click() {
    send_({DEMO_MOUSE, GLUT_LEFT_BUTTON, GLUT_DOWN, 0});
    send_({DEMO_MOUSE, GLUT_LEFT_BUTTON, GLUT_UP, 0});
}

void Autopilot::menu_click(float x, float y) {
    // Scales the fractions by 10000 with c = 0, which dispatch_to turns back into window pixels. A
    // full second of frames then passes before the click.
    send_({DEMO_MOTION, static_cast<int64_t>(x * 10000), static_cast<int64_t>(y * 10000), 0});
    frames(FPS); // the button grows under the pointer
    send_({DEMO_MOUSE, GLUT_LEFT_BUTTON, GLUT_DOWN, 0});
    send_({DEMO_MOUSE, GLUT_LEFT_BUTTON, GLUT_UP, 0});
}

void Autopilot::hold_forward(bool on) {
    // The 'w' key event is sent only on a change, so forward_ always matches what the game was
    // last told.
    if (on == forward_) return;
    forward_ = on;
    send_key('w', on);
}

bool Autopilot::fight() {
    const NearestFigure n = nearest_figure(hero.position.x, hero.position.z);
    // Gives up on any of these: no figure, a passive figure, a figure at or beyond its reach, or
    // the spared one.
    if (!n.figure || n.figure->state[ST_PASSIVE] != 0 || n.distance >= n.figure->reach ||
        n.figure->name == spared)
        return false;
    // Stops walking first, so the hero faces and swings while standing.
    hold_forward(false);
    turn_to(looking_yaw(n.to.x, n.to.z));
    // Clicks only while the hero's attack state is zero; the frame after it passes either way.
    if (hero.state[ST_ATTACK] == 0) click();
    frame();
    return true;
}

bool Autopilot::walk_to(float x, float z, float near, int max_frames) {
    Vec3 before = hero.position;
    for (int i = 0; i < max_frames && game_mode == MODE_GAME; ++i) {
        if (fight()) continue;
        // Every 15 iterations (FPS / 4), checks whether the hero moved less than 0.05 in |x| + |z|
        // since the last check while on the ground, and if so presses space to jump. Iterations
        // spent fighting skip the check, and `before` is kept until the next one.
        if (i % (FPS / 4) == 0) {
            const Vec3 moved = hero.position - before;
            if (i > 0 && std::fabs(moved.x) + std::fabs(moved.z) < 0.05f && hero.state[ST_AIR] == 0)
                key(' ');
            before = hero.position;
        }
        const float dx = x - hero.position.x, dz = z - hero.position.z;
        // Arrival is tested before turning, so no motion or frame is sent once within `near`.
        if (std::sqrt(dx * dx + dz * dz) < near) {
            hold_forward(false);
            return true;
        }
        turn_to(walking_yaw(dx, dz));
        hold_forward(true);
        frame();
    }
    // Releases 'w' when frames run out or the game mode changed, so the hero does not keep
    // walking.
    hold_forward(false);
    return false;
}

bool Autopilot::walk(const RoutePoint* route, int from, int to, std::string& stuck) {
    // The end bound to + step makes both ends inclusive. For example, 8 to 1 visits 8, 7, …, 1 and
    // stops at 0.
    const int step = from <= to ? 1 : -1;
    for (int i = from; i != to + step; i += step)
        if (!walk_to(route[i].x, route[i].z)) {
            stuck = std::string("did not reach ") + route[i].where + "; stuck at " +
                    std::to_string(hero.position.x) + ", " + std::to_string(hero.position.z);
            return false;
        }
    return true;
}

bool Autopilot::hunt(const char* name, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // Looks the figure up again on each pass, since it moves and may vanish.
        const Monster* m = figure_named(name);
        if (!m || m->state[ST_KILLED] != 0 || m->state[ST_DEATH] != 0) return true;
        const Vec3 p = m->position;
        // When it cannot swing, takes a single walking step towards the figure's current spot, to
        // within 1.5.
        if (!fight()) walk_to(p.x, p.z, 1.5f, 1);
    }
    return false;
}

bool play_winning_tour(Autopilot& pilot, std::string& failure) {
    // Stores the reason and yields false, so each failed step can return fail(...) directly.
    auto fail = [&](const std::string& why) {
        failure = why;
        return false;
    };
    pilot.frames(Autopilot::FPS); // the start menu
    pilot.key(13);                // Enter
    if (game_mode != MODE_GAME) return fail("Enter did not start the game");
    pilot.frames(Autopilot::FPS / 2);
    pilot.key('g'); // god mode: no blow hurts, only the lava would
    std::string stuck;
    if (!pilot.walk(RIVER_WALK, 1, 8, stuck)) return fail(stuck);
    if (!pilot.hunt("teletub1")) return fail("teletub1 still alive");
    pilot.frames(5 * Autopilot::FPS); // its death ends and it drops the Deathbringer
    if (carry_state(deathbringer) != 0) return fail("no Deathbringer dropped");
    // A frame after reaching the weapon's home spot lets the game act before the weapon is
    // checked.
    pilot.walk_to(deathbringer.home.x, deathbringer.home.z, 0.3f);
    pilot.frame();
    if (hero.weapon != &deathbringer) return fail("the Deathbringer was not taken");
    if (!pilot.walk(RIVER_WALK, 8, 1, stuck) || !pilot.walk(WEST_WALK, 2, 7, stuck))
        return fail(stuck);
    if (!pilot.walk_to(17, -18, 0.8f)) return fail("the lever was not reached");
    pilot.frame();
    if (!pilot.walk(WEST_WALK, 7, 1, stuck) || !pilot.walk(RIVER_WALK, 1, 14, stuck))
        return fail(stuck);
    if (!pilot.hunt("fuerstdf")) return fail("the Fuerst still alive");
    // Runs at most ten seconds, stopping at the first frame where the game mode is no longer the
    // game.
    for (int i = 0; i < 10 * Autopilot::FPS && game_mode == MODE_GAME; ++i)
        pilot.frame();
    if (game_mode != MODE_MENU || start_menu.screen != SCREEN_END) return fail("not won");
    pilot.frames(4 * Autopilot::FPS); // the end screen
    return true;
}

bool play_watching_the_teletubbies(Autopilot& pilot, int seconds, std::string& failure) {
    pilot.frames(Autopilot::FPS);
    pilot.key(13);
    if (game_mode != MODE_GAME) {
        failure = "Enter did not start the game";
        return false;
    }
    pilot.frames(Autopilot::FPS / 2);
    pilot.key('g');
    // The stuck message from walk goes straight into failure.
    if (!pilot.walk(RIVER_WALK, 1, 7, failure)) return false;
    pilot.turn_to(180); // into the room
    pilot.frames(seconds * Autopilot::FPS);
    return true;
}
