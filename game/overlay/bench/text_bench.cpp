// SPDX-License-Identifier: MIT
// How long the overlay's per-frame work takes: laying out the longest screen text, a
// message-queue update, a menu animation step, and (with a display) drawing the story
// text and the whole main menu in a real GL context.
#include "game/image/glyph_table.h"
#include "game/overlay/font.h"
#include "game/overlay/menu.h"
#include "game/overlay/screens.h"
#include "game/overlay/tests/gl_window.h"
#include "game/play/message_queue.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

// Builds the font from the built-in glyph table with the texture size set by hand to 512 by 512.
// Layout then yields nonzero texture coordinates without a GL context or reading the font picture.
Font table_font() {
    Font f;
    f.load_glyph_table(GLYPH_TABLE, GLYPH_TABLE_SIZE);
    f.texture_width = f.texture_height = 512;
    return f;
}

void layout_story_text(benchmark::State& state) {
    const Font font = table_font();
    const std::size_t length = std::strlen(STORY_TEXT);
    for (auto _ : state) {
        float sum = 0;
        // The right edges are summed and passed to DoNotOptimize, so the compiler cannot drop the
        // emit lambda and the layout work with it.
        font.layout_text(STORY_TEXT, 0.1f, 0.37f, [&](const GlyphQuad& q) { sum += q.right; });
        benchmark::DoNotOptimize(sum);
    }
    // Throughput is reported as characters of the story text laid out: iterations times
    // strlen(STORY_TEXT).
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length));
}
BENCHMARK(layout_story_text);

void message_update(benchmark::State& state) {
    MessageQueue q;
    for (auto _ : state) {
        // Whenever the queue is empty at the top of an iteration, 64 messages are posted. This way
        // the timed updates never run on an empty queue, however quickly update removes messages.
        if (q.empty())
            for (int i = 0; i < 64; ++i)
                q.post({.alpha = 1.0f, .fade_step = 0.5f, .text = "FPS ON", .hold_time = 0.0f});
        q.update(1.0f / 30.0f);
    }
}
BENCHMARK(message_update);

void menu_animate_and_hover(benchmark::State& state) {
    Menu m;
    m.max_scale = menu_full_scale();
    // The texture names 1 and 2 are only stored here; this benchmark never draws, so no GL context
    // is needed.
    m.add_button(0.8f, 0.55f, 0.3f, 0.35f, 0.05f, 0.105f, 1);
    m.add_button(0.8f, 0.75f, 0.3f, 0.35f, 0.01f, 0.105f, 2);
    int x = 0;
    for (auto _ : state) {
        m.hover(x, 420, 1024, 768);
        m.animate();
        // The pointer steps across the 1024-pixel row y = 420 in steps of 37. That row crosses
        // button 0's hover box (x 716.8 to 921.6, y 368.6 to 476.2) but not button 1's, which
        // starts at y 522.2. So the pointer keeps entering and leaving button 0.
        x = (x + 37) % 1024;
    }
    benchmark::DoNotOptimize(m.buttons[0].scale);
}
BENCHMARK(menu_animate_and_hover);

// Drawing needs a window: these run only with a display (scripts/with-xvfb.sh).
GLuint white_font_texture() {
    // All bytes are 255, so every glyph adds full white under the font's additive blend.
    std::vector<uint8_t> px(512 * 512 * 4, 255);
    return make_texture(512, 512, px);
}

void draw_story_text(benchmark::State& state) {
    open_test_window(1024, 768);
    Font font = table_font();
    font.texture = white_font_texture();
    for (auto _ : state) {
        start_frame(1024, 768);
        font.draw_text(STORY_TEXT, 0.1f, 0.37f, 1.0f, 1024, 768);
        // glFinish makes each iteration wait until the GPU has finished drawing, so the time
        // covers the drawing and not only the queuing of commands.
        glFinish();
    }
}

void draw_main_menu(benchmark::State& state) {
    open_test_window(1024, 768);
    std::vector<uint8_t> px(256 * 256 * 4, 90);
    Menu m;
    m.background = make_texture(256, 256, px);
    m.add_button(0.8f, 0.55f, 0.3f, 0.35f, 0.05f, 0.105f, make_texture(256, 256, px));
    m.add_button(0.8f, 0.75f, 0.3f, 0.35f, 0.01f, 0.105f, make_texture(256, 256, px));
    for (auto _ : state) {
        start_frame(1024, 768);
        m.draw_background(1024, 768);
        glEnable(GL_BLEND);
        // The menu buttons are added onto the background at full weight.
        glBlendFunc(GL_ONE, GL_ONE);
        m.draw_buttons(1024, 768);
        glDisable(GL_BLEND);
        glFinish();
    }
}

} // namespace

int main(int argc, char** argv) {
    // The two drawing benchmarks are registered only when DISPLAY is set, so a run without a
    // display still times the other three.
    if (std::getenv("DISPLAY")) {
        benchmark::RegisterBenchmark("draw_story_text_1024x768", draw_story_text)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("draw_main_menu_1024x768", draw_main_menu)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
