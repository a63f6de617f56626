// SPDX-License-Identifier: MIT
#include "game/render/camera.h"

#include "game/render/draw_objects.h"
#include "game/render/render_state.h"
#include "game/world/weapon.h"

#include <GL/gl.h>

// The weapon is drawn inside the push and pop, before any view transform, so it stays fixed in
// front of the eye.
void camera_apply(const Hero& hero) {
    glPushMatrix();
    const int16_t phase = hero.state[ST_ATTACK];
    // Phases 0, 1 and 3 hold the weapon at rest; any phase above 3 draws it at the eye with no
    // offset.
    if (phase == 0 || phase == 1 || phase == 3) {
        glTranslatef(hero.weapon_offset.x, hero.weapon_offset.y, hero.weapon_offset.z);
        glRotatef(hero.weapon_angles.x, 1.0f, 0.0f, 0.0f);
        glRotatef(hero.weapon_angles.y, 0.0f, 1.0f, 0.0f);
    } else if (phase == 2) {
        // The blow itself: the blade swept down and across in front of the eyes.
        glRotatef(hero.weapon_angles.y, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, -0.3f, -1.0f);
        glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(40.0f, 0.0f, 1.0f, 0.0f);
    }
    if (hero.weapon) draw_item(*hero.weapon);
    glPopMatrix();

    // The inverse of the hero's pose, in reverse order: pitch, then yaw, then the eye's position
    // with eye_height_now added to y.
    glRotatef(-hero.rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(-hero.rotation.y, 0.0f, 1.0f, 0.0f);
    glTranslatef(-hero.position.x, -(hero.eye_height_now + hero.position.y), -hero.position.z);

    // The matrix read back also includes whatever was on the modelview stack before this call.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_matrix);
}
