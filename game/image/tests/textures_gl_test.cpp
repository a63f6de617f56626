// SPDX-License-Identifier: MIT
// The texture table's uploads and the binding rule, against a real GL context (Xvfb + Mesa).
#include "game/image/textures.h"

#include "bmp_builder.h"
#include "game/image/tga.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Fixture with one GL window for the whole suite and a fresh directory of picture files for each
// test. The 2000 texture names are shared by every test, so each test loads into ids no other test
// touches (30-33, 40-43, 50-54, 60, 99).
class TexturesGl : public testing::Test {
  protected:
    // Runs once before the suite. glutCreateWindow makes a GL context current, and
    // create_texture_names needs one, so the window must exist before the names are generated.
    static void SetUpTestSuite() {
        // Without a display, glutInit cannot open a window, so the suite stops here with a hint
        // instead of failing inside GLUT.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under scripts/with-xvfb.sh";
        // glutInit takes argc and argv by pointer and may change them, so it gets a writable copy
        // of the program name and a null-terminated array.
        int argc = 1;
        char name[] = "textures_gl_test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        glutInitWindowSize(64, 64);
        glutCreateWindow("textures");
        create_texture_names();
    }
    void SetUp() override {
        // The process id in the name keeps two runs of this binary at once from sharing or
        // deleting each other's files.
        dir_ = testing::TempDir() + "textures_gl_" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(dir_);
    }
    // Removes the directory and every file that file() wrote into it.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the bytes under the given name and returns the full path. The loader picks its
    // decoder from ".bmp" or ".tga" in that name, so the name alone decides how the bytes are
    // read.
    std::string file(const char* name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir_ + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::string dir_;
};

// Leaves the name bound to GL_TEXTURE_2D. In BindingRule, bound() is therefore read before any
// param call.
GLint param(GLuint name, GLenum p) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, p, &v);
    return v;
}

// A width of 0 at a level means no image was ever specified there. The tests use it to show that a
// failed load wrote nothing and that a plain texture has no level 1.
GLint level_param(GLuint name, GLint level, GLenum p) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, p, &v);
    return v;
}

// Reads level 0 back as count pixels of 3 or 4 bytes. Pack alignment 1 returns rows without
// padding: a 3 x 2 RGB picture comes back as 18 bytes, where alignment 4 would pad each 9-byte row
// to 12 and give 24.
std::vector<uint8_t> texels(GLuint name, GLenum format, size_t count) {
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<uint8_t> px(count * (format == GL_RGBA ? 4 : 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, px.data());
    return px;
}

GLuint bound() {
    GLint v = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
    return GLuint(v);
}

// An 8 x 4 picture (RGB, or RGBA with varying alpha) as a raw TGA.
std::vector<uint8_t> tga_file(int channels, std::vector<uint8_t>& rgb_out) {
    // Same 18-byte header layout that the TGA tests build: image type 2, width 8 and height 4 in
    // bytes 12 and 14, and bits per pixel channels * 8 in byte 16.
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 4, 0, uint8_t(channels * 8),
                              0};
    rgb_out.clear();
    // 32 pixels fill the 8 x 4 picture. The file stores B, G, R (then A), while rgb_out keeps R,
    // G, B. No value wraps: r reaches 248, g falls to 100, blue reaches 133 and alpha reaches 217.
    for (int i = 0; i < 32; ++i) {
        const uint8_t r = uint8_t(i * 8), g = uint8_t(255 - i * 5), bl = uint8_t(i * 3 + 40);
        b.insert(b.end(), {bl, g, r});
        if (channels == 4) b.push_back(uint8_t(i * 7));
        rgb_out.insert(rgb_out.end(), {r, g, bl});
    }
    return b;
}

// Zero is GL's default texture, so a name of 0 in the block would mean generation failed.
TEST_F(TexturesGl, OneBlockOfTwoThousandDistinctNames) {
    std::set<GLuint> names(texture_names, texture_names + 2000);
    EXPECT_EQ(names.size(), 2000u);
    EXPECT_EQ(names.count(0), 0u);
    EXPECT_EQ(texture_names_plain, &texture_names[0]);
    EXPECT_EQ(texture_names_mipmapped, &texture_names[1000]);
    EXPECT_EQ(texture_names_mipmapped[TEX_LONG_SWORD], texture_names[1000 + TEX_LONG_SWORD]);
}

TEST_F(TexturesGl, LoadsBothVariantsWithTheirFiltersAndWrap) {
    std::vector<uint8_t> rgb;
    const std::string path = file("pic.tga", tga_file(3, rgb));
    load_texture(path, 30, GL_REPEAT);
    const GLuint plain = texture_names_plain[30], mip = texture_names_mipmapped[30];
    // 8 x 4 is already a power of two in both directions, so gluBuild2DMipmaps keeps level 0 at
    // full size and both names read back exactly.
    EXPECT_EQ(texels(plain, GL_RGB, 32), rgb);
    EXPECT_EQ(texels(mip, GL_RGB, 32), rgb);
    struct Expect {
        GLuint name;
        GLenum p;
        GLint value;
    };
    const Expect expects[] = {
        {plain, GL_TEXTURE_WRAP_S, GL_REPEAT},
        {plain, GL_TEXTURE_WRAP_T, GL_REPEAT},
        {plain, GL_TEXTURE_MAG_FILTER, GL_LINEAR},
        {plain, GL_TEXTURE_MIN_FILTER, GL_LINEAR},
        {mip, GL_TEXTURE_WRAP_S, GL_REPEAT},
        {mip, GL_TEXTURE_WRAP_T, GL_REPEAT},
        {mip, GL_TEXTURE_MAG_FILTER, GL_LINEAR},
        {mip, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
    };
    // std::hex prints the parameter enum in hex, so a failure shows which row broke.
    for (const Expect& e : expects)
        EXPECT_EQ(param(e.name, e.p), e.value) << std::hex << e.p;
    // The mipmapped variant has the full chain down to 1 x 1 (8 x 4 has levels 0 to 3).
    EXPECT_EQ(level_param(mip, 3, GL_TEXTURE_WIDTH), 1);
    // Halving 8 x 4 gives 4 x 2, then 2 x 1, then 1 x 1, so level 3 is the last level, and its
    // height stops at 1.
    EXPECT_EQ(level_param(mip, 3, GL_TEXTURE_HEIGHT), 1);
    // The plain name gets only glTexImage2D at level 0, so level 1 is empty.
    EXPECT_EQ(level_param(plain, 1, GL_TEXTURE_WIDTH), 0);

    // A second id shows that the wrap argument, not a fixed value, reaches both names.
    load_texture(path, 31, GL_CLAMP);
    EXPECT_EQ(param(texture_names_plain[31], GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(param(texture_names_mipmapped[31], GL_TEXTURE_WRAP_T), GL_CLAMP);
}

TEST_F(TexturesGl, RowsOfOddWidthArriveUnskewed) {
    // 3 x 2 RGB: 9 bytes a row, which the default unpack alignment of 4 would misread.
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0};
    std::vector<uint8_t> rgb;
    // Pixel i is stored as B, G, R = i*40+2, i*40+1, i*40 and expected as R, G, B. The largest
    // value is 202, so nothing wraps.
    for (uint8_t i = 0; i < 6; ++i) {
        bytes.insert(bytes.end(), {uint8_t(i * 40 + 2), uint8_t(i * 40 + 1), uint8_t(i * 40)});
        rgb.insert(rgb.end(), {uint8_t(i * 40), uint8_t(i * 40 + 1), uint8_t(i * 40 + 2)});
    }
    // With unpack alignment 4, GL would start the second row at byte 12 instead of 9. Only the
    // loader's unpack alignment of 1 makes this match.
    load_texture(file("odd.tga", bytes), 33, GL_CLAMP);
    // The mipmapped variant is scaled to powers of two by GLU, so only the plain one is exact.
    EXPECT_EQ(texels(texture_names_plain[33], GL_RGB, 6), rgb);
}

// Internal format 3 stores no alpha, so the alpha size is 0, and reading back as RGBA fills alpha
// with the maximum 255 even though the file's alpha values run from 0 to 217.
TEST_F(TexturesGl, ThirtyTwoBitTgaKeepsColoursAndLosesAlpha) {
    std::vector<uint8_t> rgb;
    const std::string path = file("alpha.tga", tga_file(4, rgb));
    load_texture(path, 32, GL_CLAMP);
    for (GLuint name : {texture_names_plain[32], texture_names_mipmapped[32]}) {
        EXPECT_EQ(texels(name, GL_RGB, 32), rgb);
        EXPECT_EQ(level_param(name, 0, GL_TEXTURE_ALPHA_SIZE), 0);
        const std::vector<uint8_t> rgba = texels(name, GL_RGBA, 32);
        // Index 3, then every 4th byte, is the alpha of each pixel.
        for (size_t i = 3; i < rgba.size(); i += 4)
            EXPECT_EQ(rgba[i], 255);
    }
}

TEST_F(TexturesGl, BmpIsSearchedFirstInTheName) {
    BmpLayout s;
    // The expected bytes are built from s.values, read as 0xRRGGBB by the shifts below.
    s.width = 4, s.height = 2, s.bits = 24;
    s.values = test_picture(4, 2);
    const std::vector<uint8_t> bmp = build_bmp(s);
    std::vector<uint8_t> expected; // bottom row first
    // Row y = 1 comes first, so the first expected pixel is values[4], the start of the second
    // row.
    for (int y = 1; y >= 0; --y)
        for (int x = 0; x < 4; ++x) {
            const uint32_t c = s.values[size_t(y) * 4 + x];
            expected.insert(expected.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    // The bytes are a BMP in every case. Each name contains ".bmp", so a name taken for a TGA
    // would fail to load and leave nothing to read back.
    const char* names[] = {"a.bmp", "b.tga.bmp", "c.bmp.tga", "d.bmpx"};
    TextureId id = 40;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        load_texture(file(n, bmp), id, GL_CLAMP);
        EXPECT_EQ(texels(texture_names_plain[id], GL_RGB, 8), expected);
        EXPECT_EQ(texels(texture_names_mipmapped[id], GL_RGB, 8), expected);
        ++id;
    }
}

// Each failing load must leave both names without a level 0 image. It must also print exactly the
// given text: the unknown-kind message for a name with neither extension, the TGA open message for
// a missing TGA, and nothing for a TGA that opens but won't decode or for any BMP failure.
TEST_F(TexturesGl, FailuresLeaveTheNamesEmptyWithTheirMessages) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool create;
        const char* message;
    };
    // When create is false, the path points into dir_ at a file that was never written.
    const Case cases[] = {
        {"picture.png", {1, 2, 3}, true, "ERROR: cannot open texture files\n"},
        {"missing.tga", {}, false, "Unable to load TGA File!\n"},
        {"eight_bit.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 5}, true, ""},
        {"missing.bmp", {}, false, ""},
        {"broken.bmp", {'B', 'M', 0, 0}, true, ""},
    };
    TextureId id = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.create ? file(c.name, c.bytes) : dir_ + c.name;
        // Only the load_texture call is captured, so the message belongs to this case alone.
        testing::internal::CaptureStderr();
        load_texture(path, id, GL_REPEAT);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(level_param(texture_names_plain[id], 0, GL_TEXTURE_WIDTH), 0);
        EXPECT_EQ(level_param(texture_names_mipmapped[id], 0, GL_TEXTURE_WIDTH), 0);
        ++id;
    }
}

// The cases run in order on the same texture pair, and the mipmapped MIN filter carries from one
// case to the next.
TEST_F(TexturesGl, BindingRule) {
    std::vector<uint8_t> rgb;
    load_texture(file("bind.tga", tga_file(3, rgb)), 60, GL_REPEAT);
    const GLuint plain = texture_names_plain[60], mip = texture_names_mipmapped[60];
    struct Case {
        int32_t mipmapping, mode;
        GLuint texture_mipmapped;
        GLuint expect_bound;
        GLint expect_mip_min; // MIN filter of the mipmapped name afterwards
    };
    // Trace of the mipmapped MIN filter: the load leaves trilinear; mode 1 sets
    // NEAREST_MIPMAP_LINEAR; mode 2 sets LINEAR_MIPMAP_NEAREST; mipmapping off keeps that; mode 0
    // restores trilinear; and a mipmapped name of 0 binds plain and keeps trilinear.
    const Case cases[] = {
        {0, 0, mip, plain, GL_LINEAR_MIPMAP_LINEAR},
        {1, 1, mip, mip, GL_NEAREST_MIPMAP_LINEAR},
        {1, 2, mip, mip, GL_LINEAR_MIPMAP_NEAREST},
        {0, 0, mip, plain, GL_LINEAR_MIPMAP_NEAREST}, // off: nothing changes
        {1, 0, mip, mip, GL_LINEAR_MIPMAP_LINEAR},
        {1, 1, 0, plain, GL_LINEAR_MIPMAP_LINEAR}, // no mipmapped name: plain, no change
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Unbinding first means bound() shows what this call bound, not what an earlier case or
        // param() left bound.
        glBindTexture(GL_TEXTURE_2D, 0);
        bind_surface_texture_with(plain, c.texture_mipmapped, c.mipmapping, c.mode);
        EXPECT_EQ(bound(), c.expect_bound);
        EXPECT_EQ(param(mip, GL_TEXTURE_MIN_FILTER), c.expect_mip_min);
        // Neither the plain MIN filter nor the mipmapped MAG filter is ever written by the binding
        // rule.
        EXPECT_EQ(param(plain, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(param(mip, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }
}

TEST_F(TexturesGl, MenuPicturesGoUpAsRgbWhateverTheirDepth) {
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(upload_menu_picture(file("menu.tga", tga_file(4, rgb)), TEX_ANFANG_MENU));
    const GLuint name = texture_names_plain[TEX_ANFANG_MENU];
    // Checked before any param or texels call rebinds.
    EXPECT_EQ(bound(), name);
    EXPECT_EQ(texels(name, GL_RGB, 32), rgb);
    EXPECT_EQ(param(name, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(param(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(level_param(texture_names_mipmapped[TEX_ANFANG_MENU], 0, GL_TEXTURE_WIDTH), 0);
    // A missing BMP gives false.
    EXPECT_FALSE(upload_menu_picture(dir_ + "missing_field.bmp", TEX_BACK_FIELD));
}

TEST_F(TexturesGl, GeneratedPicturesLoadFromTheWorkingDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The table's file names are relative, so the loads run with the generated run directory as
    // the working directory. It is restored right after the loads, before any check.
    std::filesystem::current_path(std::string(DH_BUILD_DIR) + "/run");
    testing::internal::CaptureStderr();
    load_texture_list();
    bool menus_ok = true;
    for (const TextureFile& t : MENU_PICTURE_TABLE)
        menus_ok = upload_menu_picture(t.file, t.id) && menus_ok;
    const std::string errors = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(before);
    // Empty stderr means no file had an unknown extension and every TGA opened.
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(menus_ok);
    for (const TextureFile& t : TEXTURE_TABLE) {
        SCOPED_TRACE(t.file);
        EXPECT_GT(level_param(texture_names_plain[t.id], 0, GL_TEXTURE_WIDTH), 0);
        EXPECT_GT(level_param(texture_names_mipmapped[t.id], 0, GL_TEXTURE_WIDTH), 0);
        EXPECT_EQ(param(texture_names_plain[t.id], GL_TEXTURE_WRAP_S), t.wrap);
    }
    for (const TextureFile& t : MENU_PICTURE_TABLE)
        EXPECT_GT(level_param(texture_names_plain[t.id], 0, GL_TEXTURE_WIDTH), 0) << t.file;
    EXPECT_EQ(level_param(texture_names_plain[2], 0, GL_TEXTURE_WIDTH), 0); // id 2 is never loaded
}

} // namespace
