// SPDX-License-Identifier: MIT
// Start menu buttons: hover test, grow and shrink animation, drawing.
#include "game/overlay/menu.h"

#include "game/overlay/pictures.h"

// The menu shared by the game.
Menu start_menu;

// The scale a button reaches after a full grow: 1 plus every MENU_GROW step. Callers store it as
// max_scale, which hover uses as the start of a shrink.
float menu_full_scale() {
    float scale = 1.0f;
    for (float step : MENU_GROW)
        scale += step;
    return scale;
}

bool Menu::add_button(float x, float y, float width, float height, float margin_x, float margin_y,
                      GLuint texture) {
    // Returns false once MENU_MAX_BUTTONS are in use. A newly taken slot is reset to defaults
    // first, so its hover state and scale start fresh.
    if (button_count >= MENU_MAX_BUTTONS) return false;
    MenuButton& b = buttons[button_count++];
    b = MenuButton{};
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.margin_x = margin_x;
    b.margin_y = margin_y;
    b.texture = texture;
    return true;
}

// Screen 0 owns buttons 0 and 1; screens 1, 2, 3 and 4 own one Back button each.
int Menu::first_button_of(int16_t screen) {
    // Screens not listed start at button 0. For them button_count_of returns 0, so no button is
    // shown.
    switch (screen) {
    case SCREEN_MAIN:
        return 0;
    case SCREEN_STORY:
        return 2;
    case SCREEN_CONTROLS:
        return 3;
    case SCREEN_END:
        return 4;
    case SCREEN_OPTIONS:
        return 5;
    default:
        return 0;
    }
}

int Menu::button_count_of(int16_t screen) {
    switch (screen) {
    case SCREEN_MAIN:
        return 2;
    case SCREEN_STORY:
    case SCREEN_CONTROLS:
    case SCREEN_END:
    case SCREEN_OPTIONS:
        return 1;
    default:
        return 0;
    }
}

int Menu::first_shown_button() const {
    return first_button_of(screen);
}

int Menu::end_shown_button() const {
    const int end = first_button_of(screen) + button_count_of(screen);
    // The end is capped at button_count, so a menu holding fewer buttons than a screen owns is
    // never read past its last button. For example, with 2 buttons on SCREEN_STORY: first = 2, end
    // = min(3, 2) = 2, and the range is empty.
    return end < button_count ? end : button_count;
}

void Menu::animate() {
    for (int i = 0; i < button_count; ++i) {
        MenuButton& b = buttons[i];
        switch (b.hover_state) {
        case HOVER_IDLE:
            // An idle button is held at scale 1 on every call.
            b.scale = 1.0f;
            break;
        case HOVER_GROWING:
        case HOVER_SHRINKING: {
            // Each call applies one table step and advances the counter by anim_step. The call
            // after the counter reaches anim_steps only changes the state. With 11 steps of 1, a
            // full grow takes 12 calls.
            if (b.anim_counter < b.anim_steps) {
                // The counter never leaves 0..11 through hover(), but keep the table
                // index in range whatever a caller stored.
                int k = static_cast<int>(b.anim_counter);
                if (k < 0) k = 0;
                if (k >= MENU_ANIM_STEPS) k = MENU_ANIM_STEPS - 1;
                b.scale += (b.hover_state == HOVER_GROWING ? MENU_GROW : MENU_SHRINK)[k];
                b.anim_counter += b.anim_step;
            } else {
                b.hover_state = b.hover_state == HOVER_GROWING ? HOVER_GROWN : HOVER_IDLE;
            }
            break;
        }
        default:
            break;
        }
    }
}

// Sum of the first `steps` entries of a table, with `steps` in 0..11.
static float table_sum(const float* table, float steps) {
    float sum = 0.0f;
    // Counts k while k < steps. Both 3.0 and 2.5 sum entries 0, 1 and 2.
    for (int k = 0; k < MENU_ANIM_STEPS && static_cast<float>(k) < steps; ++k)
        sum += table[k];
    return sum;
}

void Menu::hover_again() {
    // Repeats the last hover test with the stored pointer and window size. It does nothing until
    // hover has been called once.
    if (pointer_known_) hover(pointer_x_, pointer_y_, window_width_, window_height_);
}

void Menu::hover(int pointer_x, int pointer_y, int window_width, int window_height) {
    pointer_known_ = true;
    pointer_x_ = pointer_x;
    pointer_y_ = pointer_y;
    window_width_ = window_width;
    window_height_ = window_height;
    const float px = static_cast<float>(pointer_x);
    const float py = static_cast<float>(pointer_y);
    const float w = static_cast<float>(window_width);
    const float h = static_cast<float>(window_height);
    for (int i = first_shown_button(); i < end_shown_button(); ++i) {
        MenuButton& b = buttons[i];
        // The hover box is the button's centre plus or minus half its size, pulled in by the
        // margins on each side, in window pixels. The comparisons are strict, so the box edge
        // counts as outside. For example, x 0.8, width 0.3 and margin_x 0.05 on a 1024-wide window
        // give 716.8 to 921.6.
        const bool inside = (b.x - b.width / 2 + b.margin_x) * w < px &&
                            px < (b.x + b.width / 2 - b.margin_x) * w &&
                            (b.y - b.height / 2 + b.margin_y) * h < py &&
                            py < (b.y + b.height / 2 - b.margin_y) * h;
        if (inside && b.hover_state == HOVER_IDLE) {
            b.hover_state = HOVER_GROWING;
            b.anim_counter = 0.0f;
            b.scale = 1.0f;
        } else if (inside && b.hover_state == HOVER_SHRINKING) {
            // Grow on from the size the shrink had reached.
            b.anim_counter = b.anim_steps - b.anim_counter;
            b.hover_state = HOVER_GROWING;
            b.scale = 1.0f + table_sum(MENU_GROW, b.anim_counter);
        } else if (!inside && b.hover_state == HOVER_GROWING) {
            b.anim_counter = b.anim_steps - b.anim_counter;
            b.hover_state = HOVER_SHRINKING;
            // The shrink starts from max_scale plus the first counter entries of MENU_SHRINK.
            b.scale = max_scale + table_sum(MENU_SHRINK, b.anim_counter);
        } else if (!inside && b.hover_state == HOVER_GROWN) {
            // A finished grow leaves the counter at 11, so the shrink begins at counter 0.
            b.anim_counter = b.anim_steps - b.anim_counter;
            b.hover_state = HOVER_SHRINKING;
            b.scale = max_scale;
        } else {
            // Buttons whose state does not change keep their step settings.
            continue;
        }
        // Every transition restarts a run of 11 steps of 1.
        b.anim_steps = 11.0f;
        b.anim_step = 1.0f;
    }
}

void Menu::draw_background(int window_width, int window_height) const {
    // A background whose picture is missing is not drawn at all.
    if (!picture_available(background)) return;
    const float w = static_cast<float>(window_width);
    const float h = static_cast<float>(window_height);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, background);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The picture's first row goes to the bottom of the window.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(w, h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(w, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glEnd();
}

void Menu::draw_buttons(int window_width, int window_height) const {
    const float w = static_cast<float>(window_width);
    const float h = static_cast<float>(window_height);
    glEnable(GL_TEXTURE_2D);
    for (int i = first_shown_button(); i < end_shown_button(); ++i) {
        const MenuButton& b = buttons[i];
        // A scale of zero or below is skipped; it would make inv divide by zero.
        if (!picture_available(b.texture) || b.scale <= 0.0f) continue;
        // The quad is scaled about the window's top-left corner; dividing the centre by the
        // scale keeps the button's horizontal centre in place while it grows. The vertical
        // placement uses half the width on purpose, which is what the pictures are laid out for.
        const float inv = 1.0f / b.scale;
        const float half = b.width * 0.5f;
        // Positions and sizes are cut to whole pixels. Example with x 0.8, width 0.3, scale 1 and
        // w 1024: left = (0.8 − 0.15) × 1024 = 665.6, which becomes 665.
        const float left = static_cast<float>(static_cast<int>((inv * b.x - half) * w));
        const float top = static_cast<float>(static_cast<int>((inv * b.y - half) * h));
        const float pw = static_cast<float>(static_cast<int>(w * b.width));
        const float ph = static_cast<float>(static_cast<int>(h * b.height));
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // The matrix is pushed and popped per button, so one button's scale is not compounded onto
        // the next.
        glPushMatrix();
        glScalef(b.scale, b.scale, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(left, top + ph);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(left + pw, top + ph);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(left + pw, top);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(left, top);
        glEnd();
        glPopMatrix();
    }
}
