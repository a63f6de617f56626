// SPDX-License-Identifier: MIT
// The libraries that only songs and the audio device need are not loaded by a program that only
// decodes samples (the bank builder starts without them): the first module song loads libopenmpt,
// the device output SDL2 and the first MIDI song FluidSynth. A program of its own, linked with
// the library alone.
#include "game/sound/generate/songs.h"
#include "soundlib/tests/sound_files.h"
#include "soundlib/zelvo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <link.h>

using namespace zelvo_test;

namespace {
// True when a shared object whose file name starts with prefix is loaded.
bool loaded(const char* prefix) {
    struct Search {
        const char* prefix;
        bool found;
    } search{prefix, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
            name = name ? name + 1 : info->dlpi_name;
            if (name && std::strncmp(name, s->prefix, std::strlen(s->prefix)) == 0) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
} // namespace

TEST(LateLibraries, OpenedWhenASongOrTheDeviceFirstNeedsThem) {
    ASSERT_TRUE(loaded("libzelvo.so")) << "the search sees the library itself";
    setenv("ZELVO_OUTPUT", "null", 1);
    const std::string wav =
        write_sound("late.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 22050);
    const ZVOICE_SAMPLE sample = ZVOICE_Sample_Load(0, wav.c_str(), 0, 0, 0);
    ASSERT_NE(sample, 0u);
    ASSERT_TRUE(ZVOICE_Init(32000, 4, 0));
    EXPECT_EQ(ZVOICE_PlaySound(ZVOICE_FREE, sample), 0);
    for (const char* late : {"libopenmpt.so", "libfluidsynth.so", "libSDL2"})
        EXPECT_FALSE(loaded(late)) << late << " is loaded before anything needs it";

    const std::string mod = write_bytes("late.mod", song_writer::make_barbaria());
    EXPECT_NE(ZTUNE_LoadSong(mod.c_str()), 0u);
    EXPECT_TRUE(loaded("libopenmpt.so"));
    EXPECT_FALSE(loaded("libfluidsynth.so"));
    EXPECT_FALSE(loaded("libSDL2"));
    ZVOICE_Close();

    setenv("ZELVO_OUTPUT", "device", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(ZVOICE_Init(32000, 4, 0)) << ZVOICE_GetError();
    EXPECT_TRUE(loaded("libSDL2"));
    EXPECT_FALSE(loaded("libfluidsynth.so"));
    // (FluidSynth itself links SDL2.)
    const std::string midi = write_bytes("late.mid", song_writer::make_bard_dance());
    EXPECT_NE(ZTUNE_LoadSong(midi.c_str()), 0u);
    EXPECT_TRUE(loaded("libfluidsynth.so"));
    ZVOICE_Close();
}
