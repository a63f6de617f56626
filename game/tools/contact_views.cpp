// SPDX-License-Identifier: MIT
// The pictures of the contact sheet (contact_sheet.sh puts them together): every figure from
// four sides in each of its animations at three moments, both swords in the hero's hand and
// standing side by side, the wooden door, the waterfall wall, and the font over the test room
// at 1024 x 768 and 1920 x 1080, as PPM files:
//   scripts/with-xvfb.sh build/bin/dh_contact_views <output dir> <picture dir>
// The picture dir is the game's working directory (build/run): its textures and font are used.
#include "game/clock/game_clock.h"
#include "game/image/textures.h"
#include "game/overlay/font.h"
#include "game/play/monsters.h"
#include "game/play/stats.h"
#include "game/render/display_lists.h"
#include "game/render/draw_objects.h"
#include "game/testing/render/test_scene.h"
#include "game/tools/frame_capture.h"
#include "game/world/body_pivots.h"
#include "game/world/models.h"
#include "platform/help_option.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int TILE = 200;
constexpr int WINDOW_W = 1920, WINDOW_H = 1080;

struct FigureShown {
    const Model* model;
    TextureId texture;
    int kind;
    const StatSheet* sheet;
    float distance, height;
};

// fig_<model>_<animation>_<moment>_<side>.ppm: side 0 front, 1 its right side, 2 back, 3 its
// left side (the figure turned by 90 degrees at a time).
void figure_views(const FigureShown& f, const std::string& out) {
    const char* names[] = {"rest", "attack", "walk", "idle", "death"};
    frames_per_second = 30;
    for (int a : {ANIM_ATTACK, ANIM_WALK, ANIM_IDLE, ANIM_DEATH}) {
        Monster m;
        monster_init(m, *f.model, 0, 0, 0, 0, 0, 0, *f.sheet, f.kind, f.texture, 1000 + f.texture,
                     "viewer", "");
        set_animation(m, a);
        compile_display_lists(m, false);
        const int ticks = animation_ticks(m, a);
        int done = 0;
        for (int moment = 1; moment <= 3; ++moment) {
            for (; done < ticks * moment / 4; ++done)
                monster_step(m);
            for (int side = 0; side < 4; ++side) {
                m.rotation.y = 90.0f * side;
                // A falling figure needs more room than a standing one.
                const float back = a == ANIM_DEATH ? 1.2f : 0.78f;
                camera(TILE, f.distance * back, f.height * 0.62f, f.height * 0.42f);
                draw_figure(m);
                save_frame(out + "/fig_" + f.model->name + "_" + names[a] + "_" +
                               std::to_string(moment) + "_" + std::to_string(side) + ".ppm",
                           TILE, TILE);
            }
        }
    }
}

// Both swords standing side by side, seen close from the front-left.
void swords_standing(const std::string& out) {
    const int size = 600;
    camera(size, 2.2f, 0.75f, 0.62f);
    struct {
        const Model* model;
        TextureId tex;
        float x;
    } swords[] = {{&short_sword_uv, TEX_SHORT_SWORD, -0.3f}, {&long_sword, TEX_LONG_SWORD, 0.3f}};
    for (const auto& s : swords) {
        Item sword;
        item_init(sword, "sword", *s.model, s.x, 0, 0, 0, 20, 0, 0.7f);
        set_textures(sword, texture_names_plain[s.tex], texture_names_mipmapped[s.tex]);
        compile_display_lists(sword, false);
        draw_item(sword);
    }
    save_frame(out + "/swords_standing.ppm", size, size);
}

// A textured wall of w x h world units, its texture repeating once per two units as on the
// level's surfaces, lit by a torch in front of it.
void wall(TextureId tex, float w, float h, const std::string& path) {
    const int size = 600;
    camera(size, 1.25f * std::max(w, h) + 1.0f, h / 2, h / 2);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_names_plain[tex]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float grey[4] = {0.85f, 0.85f, 0.85f, 1}, none[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, grey);
    glMaterialfv(GL_FRONT, GL_EMISSION, none);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glVertex3f(-w / 2, 0, 0);
    glTexCoord2f(w / 2, 0);
    glVertex3f(w / 2, 0, 0);
    glTexCoord2f(w / 2, h / 2);
    glVertex3f(w / 2, h, 0);
    glTexCoord2f(0, h / 2);
    glVertex3f(-w / 2, h, 0);
    glEnd();
    save_frame(path, size, size);
}

// The test room and the font over it, as the HUD and the notices draw it.
void room_with_text(int width, int height, const std::string& path) {
    glViewport(0, 0, width, height);
    render_frame(width, height);
    const char* lines = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nabcdefghijklmnopqrstuvwxyz\n"
                        "0123456789 !.-:?_+\nLong Sword 1d8+5  -  Deathbringer\n"
                        "So you grab a sword and head towards";
    hud_font.draw_text("FPS: 60", 0.01f, 0.1f, 1.0f, width, height);
    hud_font.draw_text("HP: 16", 0.82f, 0.1f, 1.0f, width, height);
    hud_font.draw_text("SPACE    ESC", 0.3f, 0.2f, 1.0f, width, height);
    hud_font.draw_text("Hit: 7    Monster: -3", 0.3f, 0.3f, 1.0f, width, height);
    hud_font.draw_text("MipMaps trilinear filtering", 0.3f, 0.4f, 0.6f, width, height);
    hud_font.draw_text(lines, 0.05f, 0.55f, 1.0f, width, height);
    save_frame(path, width, height);
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: dh_contact_views <output dir> <picture dir>\n")) return 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: dh_contact_views <output dir> <picture dir>\n");
        return 1;
    }
    const std::string out = std::filesystem::absolute(argv[1]).string();
    open_test_window(WINDOW_W, WINDOW_H, "contact sheet");
    load_test_textures(argv[2]);
    std::filesystem::current_path(argv[2]); // the font reads its picture from here
    hud_font = Font(texture_names_plain[TEX_FONT]);

    const FigureShown figures[] = {
        {&teletub1, TEX_TELETUB_KLEIDERBUEGEL, MONSTER_TELETUBBY, &TELETUBBY_SHEET, 4.0f, 1.8f},
        {&caveorc, TEX_HOEHLENORC, MONSTER_CAVEORC, &CAVEORC_SHEET, 8.6f, 3.6f},
        {&fuerst_der_finsternis, TEX_FUERST_FOR_ANIMAT, MONSTER_FUERST, &FUERST_SHEET, 5.5f, 2.8f},
        {&princess, TEX_PRINCESS, MONSTER_PRINCESS, &PRINCESS_SHEET, 4.0f, 1.8f},
    };
    for (const FigureShown& f : figures)
        figure_views(f, out);
    swords_standing(out);
    wall(TEX_HOLZGITTER, 4, 4, out + "/door.ppm");
    wall(TEX_WASSER, 6, 7, out + "/waterfall.ppm");

    TestScene test;
    build_test_scene(test);
    glClearColor(0, 0, 0, 0);
    write_ppm(out + "/hand_short_sword.ppm", render_frame(800, 600), 800, 600);
    // The Deathbringer in the hand instead, the short sword gone.
    Weapon deathbringer;
    item_init(deathbringer, "Long Sword 1d8+5  -  Deathbringer", long_sword, 0, 0, 0, 0, 0, 0,
              0.7f);
    item_set_kind(deathbringer, ITEM_WEAPON);
    deathbringer.visible = 1;
    set_textures(deathbringer, texture_names_plain[TEX_LONG_SWORD],
                 texture_names_mipmapped[TEX_LONG_SWORD]);
    deathbringer.state[ITEM_CARRY_STATE] = 2;
    compile_display_lists(deathbringer, false);
    test.held_sword.visible = 0;
    weapon_list[0] = &deathbringer;
    hero.weapon = &deathbringer;
    write_ppm(out + "/hand_deathbringer.ppm", render_frame(800, 600), 800, 600);
    room_with_text(1024, 768, out + "/text_1024x768.ppm");
    room_with_text(1920, 1080, out + "/text_1920x1080.ppm");
    return 0;
}
