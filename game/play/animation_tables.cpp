// SPDX-License-Identifier: MIT
// The keyframe tables of the four kinds of figure, one table per body part, as float streams: an
// animation number, its keyframes (six keys of five floats: offset x, y, z, then angle x, y, z),
// ANIMATION_END_MARK after the last keyframe, and TABLE_END_MARK after the last animation. Every
// part lists the animations in the order rest, attack, death, walk, idle. The kinds share the
// tables of parts 1 to 10 (the cave orc has a part 3 of its own and moves its part 4 like part 6);
// part 0 is each kind's own.
#include "game/play/animation_tables.h"

// A channel that does not move in this keyframe.
#define HOLD 0.0f, 0.0f, 0.0f, 0.0f, 0.0f
// A channel running from `from` to `to` at `speed` units or degrees per second.
#define KEY(from, to, speed) from, to, 0.0f, speed, 0.0f

// One keyframe per line reads best; the formatter would put every key on a line of its own.
// clang-format off

// ---- parts 1 to 10, shared ----
static const float shared_part1[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, KEY(0.0f, -2.0f, -10.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-2.0f, 3.0f, 25.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(3.0f, 0.0f, -15.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, KEY(0.0f, 4.0f, 16.0f), HOLD,
    HOLD, HOLD, HOLD, HOLD, KEY(4.0f, -4.0f, -16.0f), HOLD,
    HOLD, HOLD, HOLD, HOLD, KEY(-4.0f, 0.0f, 16.0f), HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, KEY(0.0f, 3.0f, 3.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(3.0f, 0.0f, -3.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part2[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, 20.0f, 40.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, KEY(0.0f, 15.0f, 15.0f), HOLD,
    HOLD, HOLD, HOLD, HOLD, KEY(15.0f, -15.0f, -15.0f), HOLD,
    HOLD, HOLD, HOLD, HOLD, KEY(-15.0f, 0.0f, 15.0f), HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part3[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, KEY(0.0f, -20.0f, -100.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-20.0f, 0.0f, 50.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, -60.0f, -90.0f),
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(-60.0f, -40.0f, 40.0f),
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, KEY(0.0f, -12.0f, -48.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-12.0f, 12.0f, 48.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(12.0f, 0.0f, -48.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, -5.0f, -5.0f),
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(-5.0f, 0.0f, 5.0f),
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part4[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part5[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, KEY(0.0f, -110.0f, -550.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-110.0f, 10.0f, 600.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(10.0f, 0.0f, -50.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, 60.0f, 90.0f),
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(60.0f, 40.0f, -40.0f),
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, KEY(0.0f, 12.0f, 48.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(12.0f, -12.0f, -48.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-12.0f, 0.0f, 48.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, 5.0f, 5.0f),
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(5.0f, 0.0f, -5.0f),
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part6[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, KEY(0.0f, -40.0f, -200.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-40.0f, 0.0f, 200.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part7[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, -30.0f, -60.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-30.0f, 0.0f, 60.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, KEY(0.0f, 15.0f, 60.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(15.0f, -15.0f, -60.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-15.0f, 0.0f, 60.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part8[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, 40.0f, 80.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(40.0f, 0.0f, -80.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, KEY(0.0f, 20.0f, 80.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(20.0f, 0.0f, -80.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part9[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, -30.0f, -60.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-30.0f, 0.0f, 60.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, KEY(0.0f, -15.0f, -60.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-15.0f, 15.0f, 60.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(15.0f, 0.0f, -60.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float shared_part10[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, 40.0f, 80.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(40.0f, 0.0f, -80.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, 1.0f, 2.0f),
    HOLD, HOLD, HOLD, KEY(0.0f, 20.0f, 80.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(20.0f, 0.0f, -80.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};

// ---- part 0 of each kind, and the cave orc's part 3 ----
static const float teletubby_part0[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, KEY(0.0f, 0.5f, 0.3f), HOLD, HOLD, KEY(0.0f, -360.0f, -100.0f), HOLD,
    HOLD, HOLD, HOLD, KEY(0.0f, -90.0f, -100.0f), HOLD, HOLD,
    HOLD, HOLD, KEY(0.0f, -1.0f, -0.5f), HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float fuerst_part0[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, -20.0f, -40.0f), HOLD, HOLD,
    HOLD, KEY(0.0f, -1.016f, -2.032f), HOLD, KEY(-20.0f, -90.0f, -140.0f), HOLD, HOLD,
    HOLD, HOLD, KEY(0.0f, -0.3f, -0.3f), HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float princess_part0[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, -20.0f, -40.0f), HOLD, HOLD,
    HOLD, KEY(0.0f, -0.667f, -1.334f), HOLD, KEY(-20.0f, -90.0f, -140.0f), HOLD, HOLD,
    HOLD, HOLD, KEY(0.0f, -0.3f, -0.3f), HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float caveorc_part0[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, KEY(0.0f, -20.0f, -40.0f), HOLD, HOLD,
    HOLD, KEY(0.0f, -1.064f, -2.128f), HOLD, KEY(-20.0f, -90.0f, -140.0f), HOLD, HOLD,
    HOLD, HOLD, KEY(0.0f, -0.3f, -0.3f), HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    TABLE_END_MARK};
static const float caveorc_part3[] = {
    0.0f, // rest
    HOLD, HOLD, HOLD, HOLD, HOLD, HOLD,
    ANIMATION_END_MARK,
    1.0f, // attack
    HOLD, HOLD, HOLD, KEY(0.0f, -110.0f, -550.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-110.0f, 10.0f, 600.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(10.0f, 0.0f, -50.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    4.0f, // death
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, -60.0f, -90.0f),
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(-60.0f, -40.0f, 40.0f),
    ANIMATION_END_MARK,
    2.0f, // walk
    HOLD, HOLD, HOLD, KEY(0.0f, -12.0f, -48.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(-12.0f, 12.0f, 48.0f), HOLD, HOLD,
    HOLD, HOLD, HOLD, KEY(12.0f, 0.0f, -48.0f), HOLD, HOLD,
    ANIMATION_END_MARK,
    3.0f, // idle
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(0.0f, -5.0f, -5.0f),
    HOLD, HOLD, HOLD, HOLD, HOLD, KEY(-5.0f, 0.0f, 5.0f),
    ANIMATION_END_MARK,
    TABLE_END_MARK};

const float* const ANIMATION_TELETUBBY[FIGURE_PART_COUNT] = {
    teletubby_part0, shared_part1, shared_part2, shared_part3,
    shared_part4, shared_part5, shared_part6, shared_part7,
    shared_part8, shared_part9, shared_part10};
const float* const ANIMATION_FUERST[FIGURE_PART_COUNT] = {
    fuerst_part0, shared_part1, shared_part2, shared_part3,
    shared_part4, shared_part5, shared_part6, shared_part7,
    shared_part8, shared_part9, shared_part10};
const float* const ANIMATION_PRINCESS[FIGURE_PART_COUNT] = {
    princess_part0, shared_part1, shared_part2, shared_part3,
    shared_part4, shared_part5, shared_part6, shared_part7,
    shared_part8, shared_part9, shared_part10};
const float* const ANIMATION_CAVEORC[FIGURE_PART_COUNT] = {
    caveorc_part0, shared_part1, shared_part2, caveorc_part3,
    shared_part6, shared_part5, shared_part6, shared_part7,
    shared_part8, shared_part9, shared_part10};
// clang-format on

#undef HOLD
#undef KEY
