// SPDX-License-Identifier: MIT
// HUD texts and drawing.
#include "game/overlay/hud.h"

#include "game/overlay/font.h"
#include "game/play/message_queue.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

void draw_front_message(const MessageQueue& queue, const Font& font, int window_width,
                        int window_height) {
    if (const ScreenMessage* m = queue.shown())
        font.draw_text(m->text, m->x, m->y, m->alpha, window_width, window_height);
}

std::string hud_fps_text(int32_t frames_per_second) {
    return "FPS: " + std::to_string(frames_per_second);
}

std::string hud_hit_points_text(int32_t hit_points) {
    // Signed on purpose: a killed hero shows a negative value until the restart.
    return "HP: " + std::to_string(hit_points);
}

void draw_hud_with(const Font& font, bool show_frame_rate, int32_t frames_per_second,
                   int32_t hit_points, int window_width, int window_height) {
    if (show_frame_rate)
        font.draw_text(hud_fps_text(frames_per_second), 0.01f, 0.1f, 1.0f, window_width,
                       window_height);
    font.draw_text(hud_hit_points_text(hit_points), 0.82f, 0.1f, 1.0f, window_width, window_height);
    draw_front_message(message_queue, font, window_width, window_height);
    draw_front_message(alert_queue, font, window_width, window_height);
}

namespace {

// Window pixels with the origin at the top left, blending by alpha, no texture or light.
void begin_flat_2d(int window_width, int window_height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, window_width, window_height, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
}

} // namespace

void draw_view_marks(bool crosshair, float red_edge, int window_width, int window_height) {
    const float w = static_cast<float>(window_width), h = static_cast<float>(window_height);
    begin_flat_2d(window_width, window_height);
    if (red_edge > 0) {
        // A band an eighth of the shorter side wide, deep red at the edge and clear on its inner
        // side: strong enough to be seen against the lava's glow at a glance.
        const float band = std::min(w, h) * 0.125f, a = 0.75f * red_edge;
        const float outer[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const float inner[4][2] = {
            {band, band}, {w - band, band}, {w - band, h - band}, {band, h - band}};
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            glColor4f(0.85f, 0.0f, 0.0f, a);
            glVertex2f(outer[i][0], outer[i][1]);
            glVertex2f(outer[j][0], outer[j][1]);
            glColor4f(0.85f, 0.0f, 0.0f, 0.0f);
            glVertex2f(inner[j][0], inner[j][1]);
            glVertex2f(inner[i][0], inner[i][1]);
        }
        glEnd();
    }
    if (crosshair) {
        // A light cross with a dark rim, so that it shows on bright walls and in dark halls.
        const float cx = std::floor(w / 2), cy = std::floor(h / 2), arm = std::max(6.f, h / 96);
        const float gap = arm * 0.4f;
        auto cross = [&](float thick, float grow) {
            const float r[4][4] = {{cx - arm - grow, cy - thick, cx - gap + grow, cy + thick},
                                   {cx + gap - grow, cy - thick, cx + arm + grow, cy + thick},
                                   {cx - thick, cy - arm - grow, cx + thick, cy - gap + grow},
                                   {cx - thick, cy + gap - grow, cx + thick, cy + arm + grow}};
            glBegin(GL_QUADS);
            for (const auto& q : r) {
                glVertex2f(q[0], q[1]);
                glVertex2f(q[2], q[1]);
                glVertex2f(q[2], q[3]);
                glVertex2f(q[0], q[3]);
            }
            glEnd();
        };
        glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
        cross(2.0f, 1.0f);
        glColor4f(1.0f, 0.95f, 0.8f, 0.9f);
        cross(1.0f, 0.0f);
    }
    glPopAttrib();
}

void draw_plate(float left, float top, float right, float bottom, int window_width,
                int window_height) {
    const float w = static_cast<float>(window_width), h = static_cast<float>(window_height);
    const float x0 = left * w, x1 = right * w, y0 = top * h, y1 = bottom * h;
    const float frame = std::max(2.0f, std::round(h / 192));
    begin_flat_2d(window_width, window_height);
    glBegin(GL_QUADS);
    // The bronze frame, lit from above.
    glColor4f(0.75f, 0.57f, 0.27f, 1.0f);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glColor4f(0.35f, 0.24f, 0.09f, 1.0f);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    // The plate, nearly black, letting a trace of the wall through.
    glColor4f(0.055f, 0.043f, 0.035f, 0.97f);
    glVertex2f(x0 + frame, y0 + frame);
    glVertex2f(x1 - frame, y0 + frame);
    glVertex2f(x1 - frame, y1 - frame);
    glVertex2f(x0 + frame, y1 - frame);
    glEnd();
    glPopAttrib();
}

void draw_highlight(float left, float top, float right, float bottom, int window_width,
                    int window_height) {
    const float w = static_cast<float>(window_width), h = static_cast<float>(window_height);
    const float x0 = left * w, x1 = right * w, y0 = top * h, y1 = bottom * h;
    const float ym = (y0 + y1) / 2;
    begin_flat_2d(window_width, window_height);
    // Brightest along its middle, clear at its top and bottom edges.
    glBegin(GL_QUADS);
    for (const float edge : {y0, y1}) {
        glColor4f(0.78f, 0.55f, 0.22f, 0.0f);
        glVertex2f(x0, edge);
        glVertex2f(x1, edge);
        glColor4f(0.78f, 0.55f, 0.22f, 0.3f);
        glVertex2f(x1, ym);
        glVertex2f(x0, ym);
    }
    glEnd();
    glPopAttrib();
}
