// SPDX-License-Identifier: MIT
#include "game/play/tick.h"

#include "game/clock/game_clock.h"
#include "game/play/collision.h"
#include "game/play/combat.h"
#include "game/play/message_queue.h"
#include "game/play/monsters.h"
#include "game/play/movement.h"
#include "game/sound/sound.h"
#include "game/world/scene.h"
#include "platform/clock.h"

int32_t move_keys_latched = 0;

TickOutcome run_game_tick(const TickInput& input) {
    const int32_t move_keys = input.move_keys;
    // 0. What was pressed since the last tick: nothing in between reads it.
    if (input.toggle_god_mode) hero.state[ST_GOD_MODE] = (hero.state[ST_GOD_MODE] + 1) % 2;
    if (input.jump && hero.state[ST_AIR] == 0) {
        hero.state[ST_AIR] = 1;
        hero.takeoff_yaw = input.jump_yaw;
    }

    // 1. Jump or fall, on the clock of the current jump.
    last_interval = seconds_since(movement_timer, perf_counter_now());
    hero_vertical_motion(hero, 4.0 * last_interval);

    // 2. Floors and ceilings; a landing, a ceiling or the end of a rise restarts the clock.
    const bool touched = collide_with_surfaces(hero, PASS_FLOORS);
    if (touched || hero.state[ST_AIR] == 3) {
        if (hero.state[ST_AIR] == 3) hero.state[ST_AIR] = 2;
        movement_timer = perf_counter_now();
    }

    // 3. In the air the keys held at take-off keep steering.
    const float latched = direction_table[move_keys_latched & 15];
    if (move_keys_latched != 0 && latched != -1 && hero.state[ST_AIR] != 0)
        hero_move(hero, latched, 1.0f);
    else
        move_keys_latched = 0;

    // 4. Walking on the ground.
    const float heading = direction_table[move_keys & 15];
    if (move_keys != 0 && heading != -1 && hero.state[ST_AIR] == 0 && hero.state[ST_KILLED] == 0 &&
        hero.state[ST_DEATH] == 0) {
        hero_move(hero, heading, 1.0f);
        move_keys_latched = move_keys;
        hero_step_sounds(hero);
    }

    // 5.-7. Out of monsters, out of walls, then what the hero touches.
    collide_hero_with_monsters(hero);
    collide_with_surfaces(hero, PASS_WALLS);
    hero_interactions(hero);

    // 8. Lava burns once a second.
    last_interval = seconds_since(combat_timer, perf_counter_now());
    if (last_interval > 1.0) {
        combat_timer = perf_counter_now();
        if (hero.state[ST_ON_LAVA] != 0 && hero.state[ST_DEATH] == 0 &&
            hero.state[ST_KILLED] == 0) {
            take_damage(hero, 1);
            play_sample(SND_STONE);
        }
    }

    // 9. The hero's swing.
    if (hero.state[ST_ATTACK] != 0) hero_attack_step(hero);

    // 10. The living world, or the hero's death sequence.
    if (hero.state[ST_DEATH] == 0 && hero.state[ST_KILLED] == 0) {
        monster_behaviour_pass(scene);
    } else if (hero.state[ST_DEATH] == 1) {
        last_interval = seconds_since(end_timer, perf_counter_now());
        if (last_interval > 2.0) {
            hero.state[ST_DEATH] = 2;
            end_timer = perf_counter_now();
            // Alerts show one after another: behind the hits of the last fight (two seconds
            // each) the message would wait until just before the restart. It goes first.
            alert_queue.clear();
            post_alert("You are dead!", 4.0f, 0.0f);
        }
    } else if (hero.state[ST_DEATH] == 2) {
        last_interval = seconds_since(end_timer, perf_counter_now());
        if (last_interval > 5.0) return TICK_DEATH_OVER;
    }

    // 11.-12. The figures walk, then play their animations, strike and finish dying.
    monster_movement_pass(scene);
    const bool won = monster_step_pass(scene);

    // 13. A hero killed in this tick starts dying.
    if (hero.state[ST_KILLED] != 0) {
        hero.state[ST_KILLED] = 0;
        hero.state[ST_DEATH] = 1;
        end_timer = perf_counter_now();
    }
    return won ? TICK_WON : TICK_PLAYING;
}
