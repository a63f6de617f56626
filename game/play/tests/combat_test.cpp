// SPDX-License-Identifier: MIT
// Combat, the monsters' passes and the hero's interactions, on a scene built in the test (no GL):
// dice through a fake calendar, the frame rate set by hand, and every sample played recorded.
#include "game/clock/game_clock.h"
#include "game/play/collision.h"
#include "game/play/combat.h"
#include "game/play/dice.h"
#include "game/play/message_queue.h"
#include "game/play/monsters.h"
#include "game/play/movement.h"
#include "game/play/weapons.h"
#include "game/sound/sound.h"
#include "game/world/models.h"
#include "game/world/scene.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The second the fake calendar reports. SetUp makes it the calendar source, so a test picks its
// dice rolls by setting this value before rolling.
int64_t calendar_now = 1;
// Every sample slot the listener reports, in the order played. Tests clear it just before the
// action they check, so its first entry is that action's first sound.
std::vector<int> played;

// The calendar second at which a d20 shows `face` (rolls repeat within a second).
int64_t second_with_d20(int face) {
    // Scans seconds 1 to 99999, rolling once per second. It stops at the first second showing
    // `face` and leaves calendar_now there, so the caller's next roll in that second shows the
    // same face. It returns -1 when no second matches, which callers catch with ASSERT_GT.
    for (int64_t t = 1; t < 100000; ++t) {
        calendar_now = t;
        if (dice_roll(D20) == face) return t;
    }
    return -1;
}

// Each test starts with an empty scene and the hero rebuilt from HERO_SHEET at the origin. The
// clock runs at 100 frames per second, and both the sample record and the alert queue are empty.
class Combat : public testing::Test {
  protected:
    void SetUp() override {
        // Hooked before anything rolls, so every dice roll in the test depends only on
        // calendar_now.
        set_calendar_source([] { return calendar_now; });
        set_sample_listener([](int slot) { played.push_back(slot); });
        played.clear();
        alert_queue.clear();
        // Fixes the per-tick step. For example, the swing's 0.45 s first stage lasts 46 counted
        // ticks in SwingRunsItsThreeStages.
        frames_per_second = 100;
        // The scene is global and outlives a test, so figures, items and surfaces from the
        // previous test are dropped here.
        scene = Scene{};
        hero_init(hero, 0, 0, 0, 0, 0, 0, 1.8f);
        // The name "held" is what figure_set_action checks. In figures_test a monster renamed
        // "held" keeps walking instead of playing its death.
        set_name(hero, "held");
        apply_stat_sheet(hero, HERO_SHEET);
        set_speeds(hero, 10.0f, 5.0f);
        // This offset and these angles are the rest pose that a finished swing must return to
        // (offset y -0.37, angle y 20).
        place_weapon_view(hero, 0.25f, -0.37f, -1.0f);
        set_weapon_angles(hero, -30.0f, 20.0f, 0.0f);
        // The hero looks along -z (yaw 0).
        for (Weapon* w : weapon_list)
            if (w) w->state[ITEM_CARRY_STATE] = w->state[ITEM_DROP_LOCK] = 0;
        // Carry state 2 is the weapon in hand, as TakingAWeapon checks after a swap; 0 is lying in
        // the world.
        short_sword.state[ITEM_CARRY_STATE] = 2;
        deathbringer.state[ITEM_CARRY_STATE] = 1;
    }
    void TearDown() override {
        // Unhooks both lambdas so calendar_now and played stop driving anything after this
        // fixture.
        set_calendar_source(nullptr);
        set_sample_listener(nullptr);
        scene = Scene{};
    }

    // Both tables are indexed by kind, so each kind lands on its own model and sheet. Slots 0 and
    // 1 are empty, so only kinds with a model and a sheet can be added.
    Monster& add(int kind, const char* name, float x, float z, float yaw = 0) {
        const Model* model[] = {nullptr,   nullptr, &teletub1, &fuerst_der_finsternis,
                                &princess, &caveorc};
        const StatSheet* sheet[] = {nullptr,       nullptr,         &TELETUBBY_SHEET,
                                    &FUERST_SHEET, &PRINCESS_SHEET, &CAVEORC_SHEET};
        // References handed out stay valid: the list never grows past this.
        if (scene.figures.capacity() < 16) scene.figures.reserve(16);
        Monster m;
        monster_init(m, *model[kind], x, 0, z, 0, yaw, 0, *sheet[kind], kind, 0, 1000, name, "");
        // The returned reference points into scene.figures. It stays valid only because the
        // reserve above stops reallocation for up to 16 figures. `scene = Scene{}` brings back a
        // fresh vector, which is why each call checks the capacity again.
        scene.figures.push_back(m);
        return scene.figures.back();
    }

    // Clicks and plays the swing to its end; true when the hit sample sounded.
    bool swing() {
        played.clear();
        // Setting the attack state to 1 is the click that starts the swing.
        figure_set_state(hero, ST_ATTACK, 1);
        // The 1000-tick cap makes a swing that never ends fail the test instead of hanging it.
        for (int i = 0; i < 1000 && hero.state[ST_ATTACK] != 0; ++i)
            hero_attack_step(hero);
        // Only the first sample counts: a hit plays SND_HIT first, while a miss plays just
        // SND_WHOOSH (see HitTest).
        return !played.empty() && played.front() == SND_HIT;
    }
};

TEST_F(Combat, RollsAddTheirModifiersAndDeathbringerReplacesStrength) {
    Monster& tub = add(MONSTER_TELETUBBY, "teletub1", 0, -2);
    Monster& orc = add(MONSTER_CAVEORC, "caveorc1", 5, 0);
    struct Case {
        const Figure* figure;
        Weapon* weapon;
        int attack_bonus, damage_low, damage_high, defense;
    };
    // Worked damage ranges. Short sword 1d6+4 gives 5..10. Deathbringer 1d8+5 plus the +8 modifier
    // gives 14..21. The double fist's 5..15 plus +5 gives 10..20. The gauntlet's 1d2 plus 0 gives
    // 1..2. The same hero's defense is 13 with the sword and 18 with Deathbringer.
    const Case cases[] = {
        {&hero, &short_sword, 1 + 4, 5, 10, 13},
        {&hero, &deathbringer, 1 + 8, 14, 21, 18},
        {&orc, &double_fist, 1 + 5, 10, 20, 22},
        {&tub, &gauntlet, 1 + 0, 1, 2, 16},
    };
    for (const Case& c : cases) {
        // Works on a copy, so swapping its weapon leaves the fixture hero and the scene's figures
        // untouched.
        Figure f = *c.figure;
        f.weapon = c.weapon;
        EXPECT_EQ(defense(f), c.defense) << c.weapon->name;
        int low = 1000, high = -1000;
        // 400 distinct seconds give 400 independent rolls, and the expected minimum and maximum
        // must both appear among them.
        for (int64_t t = 1; t <= 400; ++t) {
            calendar_now = t;
            // The attack roll is compared with the d20 of the same second, so it must be that face
            // plus the weapon's bonus.
            EXPECT_EQ(attack_roll(f), dice_roll(D20) + c.attack_bonus) << c.weapon->name;
            const int d = damage_roll(f);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        EXPECT_EQ(low, c.damage_low) << c.weapon->name;
        EXPECT_EQ(high, c.damage_high) << c.weapon->name;
    }
    // Damage never falls below 1, whatever the modifier.
    Figure weak = tub;
    // Strength 1 has modifier -5 (see AbilityModifiers), so the raw damage can fall below 1 and
    // must be clamped up to 1.
    weak.strength = 1;
    for (int64_t t = 1; t <= 20; ++t) {
        calendar_now = t;
        EXPECT_EQ(damage_roll(weak), 1);
    }
}

TEST_F(Combat, TheHerosD20ThresholdsAgainstEachArmour) {
    struct Case {
        int kind;
        Weapon* weapon;
        int lowest_hitting_face;
    };
    // The hero hits when the d20 plus the bonus reaches the target's defense. The tub's 16 needs
    // 11 (11+5). The orc's 22 needs 17 with the sword (17+5) and 13 with Deathbringer (13+9).
    const Case cases[] = {{MONSTER_TELETUBBY, &short_sword, 11},
                          {MONSTER_CAVEORC, &short_sword, 17},
                          {MONSTER_CAVEORC, &deathbringer, 13}};
    for (const Case& c : cases) {
        // Each case tries the face just below its threshold, which must miss, and the threshold
        // face itself, which must hit.
        for (int face : {c.lowest_hitting_face - 1, c.lowest_hitting_face}) {
            scene = Scene{};
            // The target stands 1.5 units along -z, straight ahead and well within reach, so only
            // the roll decides.
            add(c.kind, "target", 0, -1.5f);
            hero.weapon = c.weapon;
            const int64_t t = second_with_d20(face);
            ASSERT_GT(t, 0);
            EXPECT_EQ(swing(), face >= c.lowest_hitting_face) << c.kind << " face " << face;
        }
    }
}

TEST_F(Combat, HitTestNeedsReachAndFortyDegrees) {
    // A 20 beats every armour here (20+5 = 25 against the orc's 22), so every miss in this test
    // comes from distance or angle alone.
    calendar_now = second_with_d20(20);
    struct Case {
        int kind;
        float distance, degrees;
        bool hit;
    };
    // The tub's reach is 2.1 and the orc's is 2.5 (see KindsGiveBodyData), which puts 2.0/2.2 and
    // 2.2/2.6 on either side of the limit. The angle limit falls between 39 and 41 degrees, on
    // either side of straight ahead.
    const Case cases[] = {
        {MONSTER_TELETUBBY, 2.0f, 0, true},   {MONSTER_TELETUBBY, 2.2f, 0, false},
        {MONSTER_CAVEORC, 2.2f, 0, true},     {MONSTER_CAVEORC, 2.6f, 0, false},
        {MONSTER_TELETUBBY, 1.5f, 39, true},  {MONSTER_TELETUBBY, 1.5f, 41, false},
        {MONSTER_TELETUBBY, 1.5f, -39, true}, {MONSTER_TELETUBBY, 1.5f, 180, false},
    };
    for (const Case& c : cases) {
        scene = Scene{};
        // The angle is measured from -z: degrees 0 puts the target at (0, -d), straight ahead, and
        // 180 puts it directly behind the hero.
        const double a = c.degrees * 3.14159265358979323846 / 180.0;
        Monster& m = add(c.kind, "target", static_cast<float>(-std::sin(a) * c.distance),
                         static_cast<float>(-std::cos(a) * c.distance));
        const int before = m.hit_points;
        EXPECT_EQ(swing(), c.hit) << c.kind << " at " << c.distance << ", " << c.degrees;
        // The scene holds only this target, so figures[0] is m.
        EXPECT_EQ(scene.figures[0].hit_points < before, c.hit);
        if (!c.hit) {
            // A miss plays exactly one sample, the whoosh, and nothing else.
            EXPECT_EQ(played, std::vector<int>{SND_WHOOSH});
        }
    }
    // With nobody left alive the swing only whooshes.
    scene.figures[0].state[ST_DEATH] = 1;
    EXPECT_FALSE(swing());
    // With the only figure dead, nearest_figure finds nobody and returns a null figure.
    EXPECT_EQ(nearest_figure(0, 0).figure, nullptr);
}

TEST_F(Combat, SwingRunsItsThreeStagesAndAClickRestartsIt) {
    // Indexed by stage 1..3; slot 0 stays unused.
    std::vector<int> stage_ticks(4, 0);
    figure_set_state(hero, ST_ATTACK, 1);
    // Each tick is counted under the stage it starts in, including the tick that ends the stage.
    // So 0.45 s at 100 fps counts 46 ticks rather than 45.
    while (hero.state[ST_ATTACK] != 0) {
        ++stage_ticks[hero.state[ST_ATTACK]];
        hero_attack_step(hero);
    }
    // 0.45 s, 0.3 s and 0.71 s at 100 frames per second.
    EXPECT_EQ(stage_ticks[1], 46);
    EXPECT_EQ(stage_ticks[2], 31);
    EXPECT_EQ(stage_ticks[3], 72);
    // After stage 3 the weapon is back at the rest pose SetUp gave it.
    EXPECT_FLOAT_EQ(hero.weapon_offset.y, -0.37f);
    EXPECT_EQ(hero.weapon_angles.y, 20);

    // A click in stage 2 goes back to stage 1 from where the weapon is.
    figure_set_state(hero, ST_ATTACK, 1);
    while (hero.state[ST_ATTACK] != 2)
        hero_attack_step(hero);
    // One step into stage 2 moves the weapon away from where stage 2 began.
    hero_attack_step(hero);
    const Vec3 offset = hero.weapon_offset;
    figure_set_state(hero, ST_ATTACK, 1);
    EXPECT_EQ(hero.state[ST_ATTACK], 1);
    hero_attack_step(hero);
    // The restarted stage 1 continues from the current offset, moving it 0.05 further per tick
    // rather than jumping back to the rest pose.
    EXPECT_FLOAT_EQ(hero.weapon_offset.x, offset.x + 0.05f);
}

TEST_F(Combat, DamageKillsOnlyBelowZero) {
    // The tub starts with 6 hit points. A 6-point hit leaves exactly 0, which is not yet dead; the
    // next point takes it to -1, which kills.
    Monster& tub = add(MONSTER_TELETUBBY, "teletub2", 0, -2);
    EXPECT_FALSE(take_damage(tub, 6));
    EXPECT_EQ(tub.hit_points, 0);
    EXPECT_EQ(tub.state[ST_KILLED], 0);
    // The alert shows the damage dealt and the hit points left.
    EXPECT_EQ(alert_queue.back().text, "Hit: 6    Monster: 0");
    EXPECT_FLOAT_EQ(alert_queue.back().hold_time, 1.5f);
    EXPECT_FLOAT_EQ(alert_queue.back().delay, 0.3f);
    // take_damage returns true only on the hit that kills.
    EXPECT_TRUE(take_damage(tub, 1));
    EXPECT_EQ(tub.state[ST_KILLED], 1);
    EXPECT_EQ(tub.animation, ANIM_DEATH);
    // Both hits together play a single message sample and no separate death sound.
    EXPECT_EQ(played, std::vector<int>{SND_MESSAGE});

    // The hero gets no "Hit:" message and no death animation.
    alert_queue.clear();
    // At 0 hit points, one point is enough to kill the hero.
    hero.hit_points = 0;
    EXPECT_TRUE(take_damage(hero, 1));
    EXPECT_EQ(hero.state[ST_KILLED], 1);
    EXPECT_EQ(hero.animation, ANIM_REST);
    EXPECT_TRUE(alert_queue.empty());
}

TEST_F(Combat, MonsterBlowsAndGodMode) {
    Monster& orc = add(MONSTER_CAVEORC, "caveorc1", 0, -2);
    struct Case {
        int face;
        int god;
        int sample;
        bool hurt;
    };
    // The cave orc (+6) hits the hero's 13 from a d20 of 7.
    const Case cases[] = {
        {7, 0, SND_STONE, true}, {6, 0, SND_KLIRR, false}, {20, 1, SND_STONE, false}};
    for (const Case& c : cases) {
        // 16 is the hero's full hit points from HERO_SHEET, restored before each case.
        hero.hit_points = 16;
        hero.state[ST_GOD_MODE] = static_cast<int16_t>(c.god);
        calendar_now = second_with_d20(c.face);
        played.clear();
        monster_strike(orc);
        EXPECT_EQ(played, std::vector<int>{c.sample}) << c.face;
        EXPECT_EQ(hero.hit_points < 16, c.hurt) << c.face;
    }
}

// ---- the monsters' passes ----

TEST_F(Combat, EngagingDependsOnRangeAndHeight) {
    struct Case {
        int kind;
        float distance, hero_y;
        bool attacks;
    };
    // The attack ranges are 3.2 for the tub and 5.5 for the orc, hence 3.0/3.3 and 5.4/5.6. An orc
    // 2 units away with the hero 3 units higher does not engage. A passive princess never attacks,
    // even at 1 unit.
    const Case cases[] = {{MONSTER_TELETUBBY, 3.0f, 0, true},   {MONSTER_TELETUBBY, 3.3f, 0, false},
                          {MONSTER_CAVEORC, 5.4f, 0, true},     {MONSTER_CAVEORC, 5.6f, 0, false},
                          {MONSTER_CAVEORC, 2.0f, 3.0f, false}, {MONSTER_PRINCESS, 1.0f, 0, false}};
    for (const Case& c : cases) {
        scene = Scene{};
        // Facing +z, the hero straight ahead.
        Monster& m = add(c.kind, "m", 0, -c.distance);
        if (c.kind == MONSTER_PRINCESS) figure_set_action(m, ST_PASSIVE, 1);
        hero.position = {0, c.hero_y, 0};
        // A single behaviour pass is enough to decide between attacking and walking.
        monster_behaviour_pass(scene);
        EXPECT_EQ(m.state[ST_ATTACK] == 1, c.attacks) << c.kind << " at " << c.distance;
        EXPECT_EQ(m.animation == ANIM_ATTACK, c.attacks);
        // A non-passive monster that does not attack starts walking instead.
        if (!c.attacks && c.kind != MONSTER_PRINCESS) {
            EXPECT_EQ(m.state[ST_WALK], 1);
        }
    }
}

TEST_F(Combat, AMonsterTurnsTheShorterWayAtNinetyDegreesPerSecond) {
    struct Case {
        float yaw; // the hero lies this far clockwise of the facing, seen from above
        float direction;
    };
    // At 30 degrees off it attacks at once; at 90 or 135 it turns towards the hero at 0.9
    // degrees a tick until the hero is within 20 degrees of its facing (as its squared-sine
    // facing measures it), then attacks.
    const Case cases[] = {{30, 0}, {-30, 0}, {90, -1}, {-90, 1}, {135, -1}, {-135, 1}};
    for (const Case& c : cases) {
        scene = Scene{};
        Monster& m = add(MONSTER_TELETUBBY, "m", 0, -2, c.yaw);
        int ticks = 0;
        // Passes run until the attack starts, capped at 1000 so a monster that never turns to face
        // the hero fails instead of looping.
        while (m.state[ST_ATTACK] == 0 && ticks < 1000) {
            monster_behaviour_pass(scene);
            ++ticks;
        }
        if (c.direction == 0) {
            EXPECT_EQ(ticks, 1) << c.yaw;
            continue;
        }
        // Turning ticks, the tick that ends the turn, and the attack's tick.
        const float turned = m.rotation.y - c.yaw;
        // At 100 fps, 0.9 degrees a tick is 90 degrees a second. For yaw 90 and direction -1 it
        // turns 0.9 x (ticks - 2) degrees back towards the hero.
        EXPECT_NEAR(turned, c.direction * 0.9f * (ticks - 2), 1e-3) << c.yaw;
        // The leftover angle, yaw plus turned, is checked only loosely against 40 degrees.
        EXPECT_LT(std::fabs(c.yaw + turned), 40.0f) << c.yaw;
        // It turns less than the whole offset, so it never swings past the hero.
        EXPECT_LT(std::fabs(turned), std::fabs(c.yaw)) << c.yaw;
    }
}

TEST_F(Combat, KeyframesAdvanceWhenTheFirstChannelArrives) {
    // The monster is placed 20 units away, and only monster_step runs, so nothing interrupts the
    // death.
    Monster& m = add(MONSTER_TELETUBBY, "m", 0, -20);
    // Part 0 of the death: a turn at -100 degrees a second to -360 and a rise at 0.3 units a
    // second to 0.5: the rise arrives first, after 1.67 s, and ends the keyframe.
    figure_set_action(m, ST_KILLED, 1);
    int ticks = 0;
    // The loop counts ticks until part 0 leaves the first keyframe of its death range.
    while (m.current_key[0] == m.animation_ranges[ANIM_DEATH][0].first && ticks < 1000) {
        monster_step(m);
        ++ticks;
    }
    EXPECT_EQ(ticks, 167);
    // At -100 degrees a second for 1.67 s the turn has covered 167 degrees, far short of -360,
    // when the rise ends the keyframe.
    EXPECT_NEAR(m.part_angle[0].y, -167.0f, 0.01f);
    // A default-constructed Monster has no foot lift.
    EXPECT_NEAR(foot_lift(Monster{}), 0, 1e-9);
}

TEST_F(Combat, TheBlowFallsOnTheAttacksSecondKeyframe) {
    Monster& m = add(MONSTER_CAVEORC, "caveorc1", 0, -2);
    // A 20 guarantees the orc's blow lands, so the hero must lose hit points.
    calendar_now = second_with_d20(20);
    figure_set_action(m, ST_ATTACK, 1);
    int blows = 0, ticks = 0;
    while (m.state[ST_ATTACK] == 1 && ticks < 2000) {
        played.clear();
        const int16_t key = m.current_key[1];
        monster_step(m);
        ++ticks;
        if (!played.empty()) {
            ++blows;
            // Only the step taken while part 1 sits on its first attack keyframe, as it moves on
            // to the second, may play the blow.
            EXPECT_EQ(key + 1, m.animation_ranges[ANIM_ATTACK][1].first + 1);
        }
    }
    EXPECT_EQ(blows, 1);
    // After the single blow the attack ends and the orc returns to rest.
    EXPECT_EQ(m.animation, ANIM_REST);
    EXPECT_LT(hero.hit_points, 16);
}

TEST_F(Combat, DeathsDropTheirWeaponAndLeaveTheSceneButTheFuerstWins) {
    int wins = 0;
    Monster& tub = add(MONSTER_TELETUBBY, "teletub1", -26, 37);
    deathbringer.state[ITEM_CARRY_STATE] = 1;
    // The tub carries Deathbringer, which must come back to the world where the tub fell.
    tub.inventory[0] = deathbringer;
    Monster& fuerst = add(MONSTER_FUERST, "fuerstdf", 29, -20);
    EXPECT_EQ(fuerst.name, FUERST_NAME);
    add(MONSTER_PRINCESS, "princess", 21.5f, -17);
    // 100 damage kills each of the three figures.
    for (Monster& m : scene.figures)
        take_damage(m, 100);
    for (int i = 0; i < 3000 && scene.figures.size() > 1; ++i)
        wins += monster_step_pass(scene) ? 1 : 0;
    ASSERT_EQ(scene.figures.size(), 1u);
    EXPECT_EQ(scene.figures[0].name, "fuerstdf");
    EXPECT_EQ(scene.figures[0].state[ST_DEATH], 1);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(carry_state(deathbringer), 0);
    EXPECT_EQ(deathbringer.state[ITEM_DROP_LOCK], 1);
    // The dropped weapon is lifted to y 1, its home takes the tub's x of -26, and the drop lock
    // stops it from being picked up straight away.
    EXPECT_FLOAT_EQ(deathbringer.position.y, 1.0f);
    EXPECT_FLOAT_EQ(deathbringer.home.x, -26.0f);
    // Dead for good: no further step, no patrol, no engagement.
    const Vec3 pose = scene.figures[0].part_angle[0];
    // The hero is placed near the dead Fuerst, so any engagement by a dead figure would show.
    hero.position = {29, 0, -30};
    for (int i = 0; i < 100; ++i) {
        monster_behaviour_pass(scene);
        monster_movement_pass(scene);
        EXPECT_FALSE(monster_step_pass(scene)) << "won once only";
    }
    // No keyframe has advanced since the death ended.
    EXPECT_EQ(scene.figures[0].part_angle[0].x, pose.x);
}

TEST_F(Combat, ThePrincessIdlesForEverAndPatrolsFollowTheirWaypoints) {
    Monster& princess_figure = add(MONSTER_PRINCESS, "princess", 0, 0, 90);
    figure_set_action(princess_figure, ST_PASSIVE, 1);
    figure_set_action(princess_figure, ST_IDLE, 1);
    Monster& tub = add(MONSTER_TELETUBBY, "teletub3", 10, 0);
    set_waypoints(tub, {{10, 0, 4}, {10, 0, 0}});
    set_speeds(tub, 10, 2);
    // The hero is far from both figures, so neither engages during the 1200 ticks (12 s).
    hero.position = {-30, 0, -30};
    for (int i = 0; i < 1200; ++i) {
        monster_behaviour_pass(scene);
        monster_movement_pass(scene);
        monster_step_pass(scene);
    }
    const Monster& p = scene.figures[0];
    EXPECT_EQ(p.animation, ANIM_IDLE);
    EXPECT_EQ(p.position.x, 0);
    EXPECT_EQ(p.state[ST_ATTACK], 0);
    // 12 s: 2 s to the first waypoint, 2 s turning, 2 s back, 2 s turning, and so on.
    const Monster& t = scene.figures[1];
    EXPECT_EQ(t.animation, ANIM_WALK);
    // The patrol stays on the segment between its two waypoints, x 10 and z from 0 to 4, within
    // 0.05.
    EXPECT_NEAR(t.position.x, 10, 0.05f);
    EXPECT_GE(t.position.z, -0.05f);
    EXPECT_LE(t.position.z, 4.05f);
    EXPECT_GE(t.waypoint_index, 0);
}

// ---- what the hero touches ----

TEST_F(Combat, PizzasHealUpToTheMaximumAndVanish) {
    struct Case {
        int hit_points;
        int pizzas;
        int after;
    };
    // Each pizza heals 10 up to the maximum of 16. For example, 3 becomes 13, and -5 with two
    // pizzas becomes 5 and then 15; 3 with two gives 13 and then 23, capped at 16. A pizza is
    // eaten even at full health.
    const Case cases[] = {{16, 1, 16}, {3, 1, 13}, {-5, 2, 15}, {3, 2, 16}};
    for (const Case& c : cases) {
        scene = Scene{};
        for (int i = 0; i < c.pizzas; ++i) {
            Item pizza;
            // The pizzas are spaced 0.2 apart along x, all within reach of the hero at the origin,
            // so a single call eats every one.
            item_init(pizza, "Pizza" + std::to_string(i + 1), pizza_uv, 0.2f * i, 0, 0.5f, 0, 0, 0,
                      0.7f);
            item_set_kind(pizza, ITEM_FOOD);
            scene.items.push_back(pizza);
        }
        hero.hit_points = c.hit_points;
        hero_interactions(hero);
        EXPECT_EQ(hero.hit_points, c.after) << c.hit_points << " with " << c.pizzas;
        EXPECT_TRUE(scene.items.empty());
    }
}

TEST_F(Combat, TakingAWeaponLeavesTheOldOneLockedInItsPlace) {
    deathbringer.state[ITEM_CARRY_STATE] = 0;
    deathbringer.state[ITEM_DROP_LOCK] = 0;
    // Deathbringer lies within reach, loose and unlocked.
    deathbringer.position = deathbringer.home = {0, 1, -0.5f};
    hero_interactions(hero);
    EXPECT_EQ(hero.weapon, &deathbringer);
    EXPECT_EQ(carry_state(deathbringer), 2);
    EXPECT_EQ(carry_state(short_sword), 0);
    EXPECT_EQ(short_sword.state[ITEM_DROP_LOCK], 1);
    // The dropped short sword takes the place where Deathbringer lay (z -0.5) and is locked there.
    EXPECT_FLOAT_EQ(short_sword.home.z, -0.5f);
    EXPECT_EQ(alert_queue.back().text, DEATHBRINGER_NAME);
    // Standing there swaps nothing back; leaving and coming back does.
    hero_interactions(hero);
    EXPECT_EQ(hero.weapon, &deathbringer);
    hero.position = {0, 0, 5};
    hero_interactions(hero);
    // Stepping out of reach clears the drop lock.
    EXPECT_EQ(short_sword.state[ITEM_DROP_LOCK], 0);
    hero.position = {0, 0, 0};
    hero_interactions(hero);
    EXPECT_EQ(hero.weapon, &short_sword);
    // Weapons without a model are never taken.
    gauntlet.home = {0, 1, 0};
    hero_interactions(hero);
    EXPECT_NE(hero.weapon, &gauntlet);
    short_sword.state[ITEM_CARRY_STATE] = 2;
}

TEST_F(Combat, TheLeverOpensTheDoorOnce) {
    Prop lever;
    // The lever stands at (0, 0, -1), one unit ahead of the hero, and the door surface it opens
    // carries the name below.
    prop_init(lever, "hebel1", hebel, 0, 0, -1, 0, 0, 20, MESH_SINGLE, 0, 1, 0.8f);
    scene.props.push_back(lever);
    Surface door;
    door.name = "wand32_2holztuerzu";
    scene.surfaces.push_back(door);
    for (int i = 0; i < 2; ++i) {
        // The hero is put back at the origin before each touch, because every touch pushes him out
        // of the lever's sphere.
        hero.position = {0, 0, 0};
        hero_interactions(hero);
    }
    // The first touch turns the lever to -20 degrees, removes the door and deactivates the lever.
    // The second touch then finds nothing to do, so there is one sample and one alert in all.
    EXPECT_EQ(scene.props[0].active, 0);
    EXPECT_EQ(scene.props[0].rotation.z, -20);
    EXPECT_TRUE(scene.surfaces.empty());
    EXPECT_EQ(played, std::vector<int>{SND_DOOR});
    ASSERT_EQ(alert_queue.size(), 1u);
    EXPECT_EQ(alert_queue.front().text, "You feel you have done something right...");
    EXPECT_FLOAT_EQ(alert_queue.front().delay, 4.0f);
    // Every touch pushes the hero out of the lever's sphere.
    EXPECT_GT(distance(hero.position, Vec3{0, 0, -1}), 1.0f);
}

} // namespace
