// SPDX-License-Identifier: MIT
// Paints "font_klar.tga", the game's bitmap font: every glyph of the glyph table rendered into
// its own cell, antialiased, in the bold serif of the menu's title and a pale gold that deepens
// towards the baseline. The colour channels carry the coverage as well as the alpha channel,
// because the game adds text with a constant blend colour and never looks at the texture's
// alpha: a lit background would light up the whole quad.
#include "canvas.h"
#include "platform/help_option.h"
#include "text.h"

#include "game/image/glyph_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Cell {
    char code;
    int tex_x, tex_y, width;
};

std::vector<Cell> cells() {
    std::vector<Cell> out;
    for (size_t i = 2;
         i + GLYPH_RECORD_VALUES <= GLYPH_TABLE_SIZE && GLYPH_TABLE[i] != GLYPH_TABLE_END;
         i += GLYPH_RECORD_VALUES)
        out.push_back(
            {char(GLYPH_TABLE[i]), GLYPH_TABLE[i + 1], GLYPH_TABLE[i + 2], GLYPH_TABLE[i + 3]});
    return out;
}

int power_of_two_at_least(int v) {
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

// The rows every glyph of the table reaches above the baseline (top) and below it (descent).
void extent(const FontFace& face, const std::vector<Cell>& all, int& top, int& descent) {
    top = descent = 0;
    for (const Cell& c : all) {
        const GlyphImage g = face.glyph(char32_t(c.code));
        if (g.mask.width == 0) continue;
        top = std::max(top, g.top);
        descent = std::max(descent, g.mask.height - g.top);
    }
}

// The table gives the "1" only 12 pixels, too few for the face's "1" with its foot and flag
// unless its stem is squeezed thin: it is drawn here as a stem as thick as the face's bold
// stems (the serifed "l" is wider than its stem), as tall as the other digits, with a long flag
// and no foot, so that it cannot be taken for an "I".
GlyphImage narrow_one(const FontFace& face, int room) {
    const GlyphImage zero = face.glyph(U'0');
    const float stem = float(room) * 0.42f;
    GlyphImage g;
    g.mask.width = room;
    g.mask.height = zero.top;
    g.top = zero.top;
    g.mask.cov.resize(size_t(g.mask.width) * g.mask.height);
    const float sx = float(room) - stem / 2 - 0.5f;
    const float flag = float(room) - stem - 0.5f;
    for (int y = 0; y < g.mask.height; ++y)
        for (int x = 0; x < g.mask.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float d = std::fabs(px - sx) - stem / 2;
            d = std::min(
                d, segment_distance(px, py, sx, stem * 0.4f, sx - flag, stem * 0.4f + flag * 0.8f) -
                       stem * 0.4f);
            g.mask.cov[size_t(y) * g.mask.width + x] = std::clamp(0.5f - d, 0.f, 1.f);
        }
    return g;
}

} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: image_gen_font OUTPUT_DIR\n")) return 0;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::vector<Cell> all = cells();
    int width = 0, height = 0;
    for (const Cell& c : all) {
        width = std::max(width, c.tex_x + c.width);
        height = std::max(height, int(c.tex_y));
    }
    Canvas canvas(power_of_two_at_least(width), power_of_two_at_least(height));
    canvas.paint([](int, int) { return Colour{}; });
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.set(x, y, Colour{}, 0);

    // One family, weight and size for every glyph, so capitals, lower case and digits share one
    // stroke weight. The table's cells are wide for capitals (an "M" gets 50 pixels, a "W" 61)
    // and narrow for the "1" and some lower-case letters: each glyph takes the regular or the
    // condensed width of the face, whichever fills its cell better without spilling over, is
    // widened to fill its cell (the text advances by the whole cell, so a narrower glyph would
    // leave a gap after it), squeezed where even the condensed one is too wide, and centred. A
    // pixel or two stay free on each side, so that linear filtering at a quad's edge rarely
    // picks up a neighbour and letters never touch.
    constexpr float MOST_STRETCH = 1.7f;
    const std::string condensed_file = dejavu("DejaVuSerifCondensed-Bold.ttf");
    const std::string wide_file = dejavu("DejaVuSerif-Bold.ttf");
    // The largest size up to 38 pixels at which every glyph of both widths fits the cell's
    // height with a pixel to spare at the top.
    int size = 38, descent = 0;
    for (; size > 8; --size) {
        int top_w, descent_w, top_c, descent_c;
        extent(FontFace(wide_file, size), all, top_w, descent_w);
        extent(FontFace(condensed_file, size), all, top_c, descent_c);
        descent = std::max(descent_w, descent_c);
        if (std::max(top_w, top_c) + descent <= GLYPH_CELL_HEIGHT - 1) break;
    }
    const FontFace condensed(condensed_file, size), wide(wide_file, size);
    for (const Cell& c : all) {
        const int room = std::max(1, c.width - 3);
        const GlyphImage narrow_glyph = condensed.glyph(char32_t(c.code));
        const GlyphImage wide_glyph = wide.glyph(char32_t(c.code));
        if (narrow_glyph.mask.width == 0) continue; // the space
        const bool use_wide = wide_glyph.mask.width <= room;
        const FontFace& face = use_wide ? wide : condensed;
        GlyphImage g = use_wide ? wide_glyph : narrow_glyph;
        float scale = 1;
        if (g.mask.width < room) {
            scale = std::min(MOST_STRETCH, float(room) / float(g.mask.width));
            g = face.glyph(char32_t(c.code), scale);
        }
        while (g.mask.width > room && scale > 0.3f) {
            scale *= 0.97f;
            g = face.glyph(char32_t(c.code), scale);
        }
        if (c.code == '1' && scale < 0.8f) g = narrow_one(condensed, c.width - 1);
        // One baseline for every glyph, set so that the descenders end on the cell's last row.
        const int baseline = c.tex_y - descent;
        const int x0 = c.tex_x + (c.width - g.mask.width) / 2;
        const int y0 = baseline - g.top;
        for (int y = 0; y < g.mask.height; ++y)
            for (int x = 0; x < g.mask.width; ++x) {
                const float v = g.mask.at(x, y);
                const int px = x0 + x, py = y0 + y;
                if (px < c.tex_x || px >= c.tex_x + c.width || py < c.tex_y - GLYPH_CELL_HEIGHT ||
                    py >= c.tex_y)
                    continue;
                // Pale gold at the cell's top to deeper gold at the baseline.
                const float t = clamp01(float(py - (c.tex_y - GLYPH_CELL_HEIGHT)) /
                                        float(GLYPH_CELL_HEIGHT - descent));
                canvas.set(px, py, mix(rgb(255, 242, 196), rgb(236, 178, 84), t) * v, v);
            }
    }
    const std::string out = std::string(argv[1]) + "/font_klar.tga";
    if (!canvas.save_tga32(out)) return 1;
    std::printf("font_klar.tga: %dx%d, DejaVu Serif Bold and Serif Condensed Bold at %d px\n",
                canvas.width(), canvas.height(), size);
    return 0;
}
