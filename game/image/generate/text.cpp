// SPDX-License-Identifier: MIT
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

struct FontFace::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

// The || chain stops at the first nonzero FreeType error, so each step runs only after the earlier
// ones succeeded; a pixel width of 0 tells FreeType to derive the width from the height.
FontFace::FontFace(const std::string& file, int pixel_size) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->lib) || FT_New_Face(impl_->lib, file.c_str(), 0, &impl_->face) ||
        FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixel_size)))
        throw std::runtime_error("cannot load font " + file);
}

// Each handle is released only if it was set, the face before the library that owns it.
FontFace::~FontFace() {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

GlyphImage FontFace::glyph(char32_t c, float x_scale) const {
    // FT_Matrix holds 16.16 fixed point, so x_scale 0.8 becomes lround(52428.8) = 52429 in the xx
    // slot while yy stays 0x10000 (1.0), narrowing glyphs without changing their height. The
    // transform is stored on the face and stays until the next call.
    FT_Matrix m = {FT_Fixed(std::lround(x_scale * 65536.0)), 0, 0, 0x10000};
    FT_Set_Transform(impl_->face, &m, nullptr);
    // The rendered 8-bit grey bitmap lands in the face's single glyph slot, which the next load
    // overwrites, so it is copied out below.
    if (FT_Load_Char(impl_->face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_NO_HINTING))
        throw std::runtime_error("cannot render a glyph");
    const FT_GlyphSlot g = impl_->face->glyph;
    GlyphImage out;
    out.mask.width = int(g->bitmap.width);
    out.mask.height = int(g->bitmap.rows);
    out.mask.cov.resize(size_t(out.mask.width) * out.mask.height);
    // Rows are read with the bitmap's pitch, which can differ from its width, and bytes 0 to 255
    // become coverage 0 to 1.
    for (int y = 0; y < out.mask.height; ++y)
        for (int x = 0; x < out.mask.width; ++x)
            out.mask.cov[size_t(y) * out.mask.width + x] =
                g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.f;
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // advance.x is 26.6 fixed point, so 640 becomes 10 pixels.
    out.advance = float(g->advance.x) / 64.f;
    return out;
}

float FontFace::text_width(const std::string& text) const {
    float w = 0;
    // Each byte is rendered as its own character code, so multi-byte UTF-8 sequences are measured
    // byte by byte.
    for (unsigned char ch : text)
        w += glyph(ch).advance;
    return w;
}

Mask FontFace::text_mask(const std::string& text, int pad, int& baseline_row) const {
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    // The metrics are 26.6 values and the descender is negative, so it is negated; both are
    // rounded up to whole rows.
    const int ascent = int(std::ceil(sm.ascender / 64.0)),
              descent = int(std::ceil(-sm.descender / 64.0));
    Mask m;
    // The extra 4 columns give two pixels of slack on each side, matching the pen's start at pad +
    // 2.
    m.width = int(std::ceil(text_width(text))) + 2 * pad + 4;
    m.height = ascent + descent + 2 * pad;
    m.cov.assign(size_t(m.width) * m.height, 0);
    baseline_row = pad + ascent;
    float pen = float(pad + 2);
    for (unsigned char ch : text) {
        const GlyphImage g = glyph(ch);
        const int ox = int(std::lround(pen)) + g.left, oy = baseline_row - g.top;
        for (int y = 0; y < g.mask.height; ++y)
            for (int x = 0; x < g.mask.width; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= m.width || ty >= m.height) continue;
                float& d = m.cov[size_t(ty) * m.width + tx];
                // Where glyphs overlap their coverage adds up, capped at 1; pixels falling outside
                // the mask are dropped.
                d = std::min(1.f, d + g.mask.at(x, y));
            }
        pen += g.advance;
    }
    return m;
}

std::string dejavu(const char* file) {
    const char* dir = std::getenv("DH_DEJAVU_DIR");
    // The environment variable, when set, overrides the build-time DH_DEJAVU_DIR.
    return std::string(dir ? dir : DH_DEJAVU_DIR) + "/" + file;
}

Mask dilate(const Mask& m, int r) {
    Mask out = m;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const float d = std::hypot(float(dx), float(dy));
                    if (d > r + 0.5f) continue;
                    // Offsets up to r + 0.5 count, weighted clamp01(r + 1 - d): full strength out
                    // to distance r, falling to 0.5 at the rim, so r = 2 with d = 2.24 gives 0.76.
                    best = std::max(best, m.at(x + dx, y + dy) * clamp01(r + 0.5f - d + 0.5f));
                }
            out.cov[size_t(y) * m.width + x] = best;
        }
    return out;
}

Mask blur(const Mask& m, int r) {
    Mask cur = m;
    // Each pass runs a horizontal then a vertical box of width 2r + 1; cells outside read as 0, so
    // coverage fades at the mask edges.
    for (int pass = 0; pass < 3; ++pass) {
        Mask tmp = cur;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                float s = 0;
                for (int d = -r; d <= r; ++d)
                    s += cur.at(x + d, y);
                tmp.cov[size_t(y) * m.width + x] = s / float(2 * r + 1);
            }
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                float s = 0;
                for (int d = -r; d <= r; ++d)
                    s += tmp.at(x, y + d);
                cur.cov[size_t(y) * m.width + x] = s / float(2 * r + 1);
            }
    }
    return cur;
}
