// SPDX-License-Identifier: MIT
// The platform and format tables, the selection rule, and the settings store's round trip.
#include <QSettings>
#include <gtest/gtest.h>

#include <filesystem>

#include "bankbuilder/settings_store.h"
#include "wvc/testing/test_support.h"

namespace {

// Swaps the global encoder_libraries for the test's scope and puts the saved copy back on
// destruction. saved is filled before the constructor body overwrites the global, and the three
// flags follow the order vag, dsp, xdk.
struct Libraries {
    EncoderLibraries saved = encoder_libraries;
    Libraries(bool vag, bool dsp, bool xdk) { encoder_libraries = {vag, dsp, xdk}; }
    ~Libraries() { encoder_libraries = saved; }
};

TEST(Settings, FormatTableAndNames) {
    EXPECT_TRUE(format_allowed(PLATFORM_PS2, FORMAT_VAG));
    EXPECT_FALSE(format_allowed(PLATFORM_PS2, FORMAT_GCADPCM));
    EXPECT_TRUE(format_allowed(PLATFORM_CROSS, FORMAT_SOURCE));
    // The range runs one below and one past the valid platforms, so format_allowed must also
    // return false for out-of-range platform numbers. OGG and MP3 are in no row at all.
    for (int p = -1; p <= PLATFORM_COUNT; ++p) {
        EXPECT_FALSE(format_allowed(p, FORMAT_OGG));
        EXPECT_FALSE(format_allowed(p, FORMAT_MP3));
        // -1 ends each row of the format table, so it must never match as a format itself.
        EXPECT_FALSE(format_allowed(p, -1)) << "the row terminator is no format";
    }
    EXPECT_EQ(platform_format_list(PLATFORM_CROSS),
              (std::vector<int32_t>{FORMAT_PCM, FORMAT_IMA_ADPCM, FORMAT_SOURCE}));
    EXPECT_STREQ(format_name(PLATFORM_PS2, FORMAT_PCM), "PCM (IOP) (1:1)");
    EXPECT_STREQ(format_name(PLATFORM_CROSS, FORMAT_PCM), "PCM (1:1)");
    // An unknown format yields an empty string rather than a null pointer.
    EXPECT_STREQ(format_name(PLATFORM_CROSS, 99), "");
    EXPECT_STREQ(platform_name(PLATFORM_CROSS), "Cross-platform");
}

TEST(Settings, AvailabilityAndSelection) {
    Libraries none(false, false, false);
    EXPECT_EQ(available_platforms(), std::vector<int32_t>{PLATFORM_CROSS});
    // A platform that is not offered gives way to the first one offered, whose row then
    // decides the format.
    BuildSettings s;
    s.platform = PLATFORM_PS2;
    s.format = FORMAT_VAG;
    // PS2 is not offered, so the first offered platform, CROSS, is taken. VAG is not in its row,
    // so the format falls to that row's first entry, PCM.
    ASSERT_TRUE(select_platform_and_format(s));
    EXPECT_EQ(s.platform, PLATFORM_CROSS);
    EXPECT_EQ(s.format, FORMAT_PCM);

    // With dsp and xdk loaded, PS2 is still not offered and GameCube comes first among the offered
    // platforms.
    Libraries dsp(false, true, true);
    s.platform = PLATFORM_PS2;
    s.format = FORMAT_PCM;
    select_platform_and_format(s);
    EXPECT_EQ(s.platform, PLATFORM_GAMECUBE);
    EXPECT_EQ(s.format, FORMAT_PCM) << "PCM is in the GameCube row too";
    s.platform = PLATFORM_XBOX;
    s.format = 77; // garbage from a settings file
    select_platform_and_format(s);
    EXPECT_EQ(s.platform, PLATFORM_XBOX);
    // Xbox is offered, so it stays; 77 is in no row, so the row's first format, XADPCM, replaces
    // it.
    EXPECT_EQ(s.format, FORMAT_XADPCM);
}

// Each console allows interleaving for its own coded format and for PCM. The cross platform allows
// it only for PCM, and a format outside its platform's row is refused.
TEST(Settings, InterleaveGate) {
    struct Case {
        int32_t platform, format;
        bool allowed;
    } cases[] = {
        {PLATFORM_PS2, FORMAT_VAG, true},          {PLATFORM_PS2, FORMAT_PCM, true},
        {PLATFORM_GAMECUBE, FORMAT_GCADPCM, true}, {PLATFORM_XBOX, FORMAT_XADPCM, true},
        {PLATFORM_CROSS, FORMAT_PCM, true},        {PLATFORM_CROSS, FORMAT_IMA_ADPCM, false},
        {PLATFORM_CROSS, FORMAT_SOURCE, false},    {PLATFORM_PS2, FORMAT_GCADPCM, false}};
    for (const Case& c : cases)
        EXPECT_EQ(interleave_allowed(c.platform, c.format), c.allowed) << c.platform << c.format;
}

// QSettings keeps its files under XDG_CONFIG_HOME, pointed at a temporary folder here.
class SettingsStore : public ::testing::Test {
  protected:
    wc_test::TempDir tmp;
    void SetUp() override {
        // Both the environment variable and the QSettings path point at the temporary folder, so
        // every test starts with an empty store.
        setenv("XDG_CONFIG_HOME", tmp.path().c_str(), 1);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(tmp.path()));
    }
};

TEST_F(SettingsStore, FirstRunKeepsStartValues) {
    BuildSettings s;
    s.source_path = "keep";
    load_settings(s);
    EXPECT_EQ(s.source_path, "keep");
    // With nothing stored, load_settings leaves every field alone, so PS2 and single mode are the
    // BuildSettings start values.
    EXPECT_EQ(s.platform, PLATFORM_PS2);
    EXPECT_EQ(s.build_mode, BUILD_SINGLE);
}

// A relative XDG_CONFIG_HOME or HOME names no folder of the user's: settings are neither read
// from nor saved under the working folder; an absolute HOME stands in for the former.
TEST_F(SettingsStore, RelativeFoldersAreIgnored) {
    const std::string cwd = std::filesystem::current_path().string();
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    // Working inside the temporary folder means any file written under a relative path would show
    // up in the listing checked below.
    std::filesystem::current_path(tmp.path());
    // A relative XDG_CONFIG_HOME falls back to an absolute HOME plus .config. An absolute
    // XDG_CONFIG_HOME wins whatever HOME holds. Otherwise the result is empty, meaning there is no
    // folder.
    const struct {
        const char *xdg, *home, *folder;
    } cases[] = {
        {"rel", "/h", "/h/.config"},
        {"rel", "also-rel", ""},
        {"", "", ""},
        {"/abs", "rel", "/abs"},
    };
    for (const auto& c : cases) {
        setenv("XDG_CONFIG_HOME", c.xdg, 1);
        setenv("HOME", c.home, 1);
        EXPECT_EQ(user_settings_folder(), c.folder) << c.xdg << " " << c.home;
    }
    // Both folders are relative here, so neither save nor load may touch the disk.
    setenv("XDG_CONFIG_HOME", "rel", 1);
    setenv("HOME", "rel-home", 1);
    BuildSettings s;
    s.source_path = "saved";
    save_settings(s);
    load_settings(s);
    EXPECT_EQ(wc_test::listing(tmp.path()), std::vector<std::string>{}) << "nothing under cwd";
    EXPECT_FALSE(saved_settings_may_exist());
    // The working folder and HOME are restored so later tests see them as before.
    std::filesystem::current_path(cwd);
    setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(SettingsStore, RoundTripOfTheEightValues) {
    BuildSettings out;
    // The non-ASCII letter also checks that the text's encoding survives the round trip.
    out.source_path = std::string(300, 'a') + "/Sounds Ü"; // longer than 255: kept whole
    out.dest_path = "/tmp/bank.wvc";
    out.build_mode = BUILD_MULTIPLE;
    out.rebuild_tree = true;
    out.use_file_list = true;
    out.platform = PLATFORM_XBOX;
    out.format = FORMAT_XADPCM;
    out.basic_headers = true;
    // Since this value is not stored, the fresh BuildSettings below shows its start value, true.
    out.reverb_core0 = false; // never saved
    // 256 MiB held in bytes; the store writes it as the number of MiB.
    out.cache_limit = uint64_t(256) << 20;
    save_settings(out);

    BuildSettings in;
    load_settings(in);
    EXPECT_EQ(in.source_path, out.source_path);
    EXPECT_EQ(in.dest_path, out.dest_path);
    EXPECT_EQ(in.build_mode, BUILD_MULTIPLE);
    EXPECT_TRUE(in.rebuild_tree);
    EXPECT_TRUE(in.use_file_list);
    EXPECT_EQ(in.platform, PLATFORM_XBOX);
    EXPECT_EQ(in.format, FORMAT_XADPCM);
    EXPECT_TRUE(in.basic_headers);
    EXPECT_TRUE(in.reverb_core0);
    EXPECT_EQ(in.cache_limit, uint64_t(256) << 20);

    // The values are plain integers and texts under the same names.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Zelvo Sample Bank Builder",
                  "wavecrate");
    // The organization and application names must match the ones the store uses, or this would
    // read a different file.
    raw.beginGroup("Settings");
    // 1 is BUILD_MULTIPLE's value, and the booleans are stored as 1.
    EXPECT_EQ(raw.value("buildmode").toInt(), 1);
    EXPECT_EQ(raw.value("openfilelist").toInt(), 1);
    EXPECT_EQ(raw.value("basicheaders").toInt(), 1);
    EXPECT_EQ(raw.value("cachelimit").toInt(), 256) << "in MiB";
}

TEST_F(SettingsStore, MissingAndBadValues) {
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Zelvo Sample Bank Builder",
                      "wavecrate");
        raw.beginGroup("Settings");
        raw.setValue("buildmode", 9);
        raw.setValue("format", "junk");
        raw.setValue("cachelimit", -5);
    }
    BuildSettings s;
    s.build_mode = BUILD_MULTIPLE;
    s.platform = PLATFORM_XBOX;
    s.format = FORMAT_PCM;
    s.dest_path = "kept";
    // The unknown mode 9 leaves MULTIPLE in place. The absent platform reads as 0, and "junk"
    // converts to 0, so both overwrite. The absent destination keeps "kept", and -5 leaves the 1
    // GiB limit.
    load_settings(s);
    EXPECT_EQ(s.build_mode, BUILD_MULTIPLE) << "an unknown mode is ignored";
    EXPECT_EQ(s.platform, 0) << "an absent platform reads as 0";
    EXPECT_EQ(s.format, 0);
    EXPECT_EQ(s.dest_path, "kept");
    EXPECT_EQ(s.cache_limit, uint64_t(1) << 30) << "a limit below 1 MiB is ignored";
}

} // namespace
