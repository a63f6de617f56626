// SPDX-License-Identifier: MIT
#include "game/shell/game_flow.h"

#include "game/image/textures.h"
#include "game/level/level.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/play/tick.h"
#include "game/render/frame.h"
#include "game/shell/comfort.h"
#include "game/shell/modes.h"
#include "game/shell/toggles.h"
#include "game/sound/sound.h"
#include "game/world/scene.h"

namespace {

// The start menu's main screen with the menu song.
void open_start_menu() {
    // The background is set before the main screen is shown.
    start_menu.background = texture_names_plain[TEX_ANFANG_MENU];
    show_screen(SCREEN_MAIN);
    ZTUNE_PlaySong(menu_song);
}

} // namespace

void enter_game() {
    set_game_mode(MODE_GAME);
}

void start_game() {
    // The menu song stops before the mode changes; the game song starts after it.
    ZTUNE_StopSong(menu_song);
    enter_game();
    ZTUNE_PlaySong(game_song);
}

void show_controls_from_game() {
    show_screen(SCREEN_CONTROLS);
    set_game_mode(MODE_MENU);
}

// A return_to_game of 0 means the main screen; any other value re-enters the game.
void back_to_main_menu_or_game() {
    if (start_menu.return_to_game == 0)
        show_screen(SCREEN_MAIN);
    else
        enter_game();
}

// The menu is opened before the level is rebuilt, using the requested GL choice.
void restart_after_death(LevelGl gl) {
    ZTUNE_StopSong(game_song);
    set_game_mode(MODE_MENU);
    open_start_menu();
    rebuild_level(gl);
}

void end_of_game() {
    ZTUNE_StopSong(game_song);
    start_menu.background = texture_names_plain[TEX_ENDE_MENU];
    show_screen(SCREEN_END);
    set_game_mode(MODE_MENU);
    ZTUNE_PlaySong(win_song);
}

void leave_end_screen(LevelGl gl) {
    rebuild_level(gl);
    ZTUNE_StopSong(win_song);
    open_start_menu();
}

// Without GL, only the level is reset and the scene rebuilt. With GL, the reset and build are
// bracketed by render_begin_level_build and render_end_level_build.
void rebuild_level(LevelGl gl) {
    if (gl == LEVEL_WITHOUT_GL) {
        reset_level();
        build_level_scene();
        return;
    }
    // The old level's lists, lightmaps and buffers go with it.
    render_begin_level_build(scene);
    reset_level();
    build_level();
    render_end_level_build();
}

// The jump and god-mode requests are cleared after each tick, so one press acts in one tick only.
// Outcomes other than death-over and won change nothing.
void game_step(LevelGl gl) {
    const TickOutcome outcome = run_game_tick(tick_input);
    tick_input.jump = false;
    tick_input.toggle_god_mode = false;
    note_hero_hit_points();
    if (outcome == TICK_DEATH_OVER)
        restart_after_death(gl);
    else if (outcome == TICK_WON)
        end_of_game();
}
