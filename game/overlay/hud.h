// SPDX-License-Identifier: MIT
// The heads-up display of the game mode: frame rate, hit points and the front
// messages of both queues.
#pragma once

#include <cstdint>
#include <string>

class Font;
class MessageQueue;

// "FPS: " and "HP: " followed by the value in signed decimal.
std::string hud_fps_text(int32_t frames_per_second);
std::string hud_hit_points_text(int32_t hit_points);

// Draws the queue's front message once its delay is over.
void draw_front_message(const MessageQueue& queue, const Font& font, int window_width,
                        int window_height);

// The HUD with everything it shows passed in.
void draw_hud_with(const Font& font, bool show_frame_rate, int32_t frames_per_second,
                   int32_t hit_points, int window_width, int window_height);

// Marks over the view: a small crosshair at the centre, and a red edge of the given strength
// (0 to 1) round the view.
void draw_view_marks(bool crosshair, float red_edge, int window_width, int window_height);

// A dark plate framed in bronze, as the menu picture's key panel: the ground of the options
// screen's text. Corners in fractions of the window.
void draw_plate(float left, float top, float right, float bottom, int window_width,
                int window_height);
// A soft bronze glow behind a chosen line of text on the plate.
void draw_highlight(float left, float top, float right, float bottom, int window_width,
                    int window_height);
