// SPDX-License-Identifier: MIT
// Start-up of the sound library and the sample and song tables.
#include "game/sound/sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Indexed by slot, so the order must match SampleSlot; the load loop in sound_start_up passes each
// name with its slot number.
const char* const sample_files[SND_SAMPLE_COUNT] = {
    "snd_ston.wav",  "schritte_l.wav",       "schritte_r.wav",       "whoosh.wav",
    "hit.wav",       "water_schritte_l.wav", "water_schritte_r.wav", "Message.wav",
    "snd_klirr.wav", "snd_door_reverb.wav",
};

// Zero until sound_start_up loads the songs; a zero handle after loading counts as a failed load
// for the two checked songs.
ZTUNE_SONG menu_song = 0;
ZTUNE_SONG win_song = 0;
ZTUNE_SONG game_song = 0;
// Cleared only by start_menu_song_once, so the menu song is started at most once per run.
bool menu_song_pending = true;

// Compared in single precision: 3.71f passes, 3.70f fails, and any higher version passes.
bool sound_version_ok(float version) {
    return !(version < SOUND_REQUIRED_VERSION);
}

std::string sound_version_message() {
    // The message is cut at 127 characters by snprintf; %.02f prints the required version with two
    // decimals, as "3.71".
    char line[128];
    std::snprintf(line, sizeof line,
                  "Error : You are using the wrong DLL version!  You should be using Zelvo %.02f\n",
                  double(SOUND_REQUIRED_VERSION));
    return line;
}

// Entry n is the text for library error code n, so the order must follow the library's codes.
const char* sound_error_text(int code) {
    static const char* const texts[] = {
        "No errors",
        "Cannot call this command after ZVOICE_Init.  Call ZVOICE_Close first.",
        "This command failed because ZVOICE_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory ",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording not supported on this device",
        "Required Mediaplayer codec is not installed",
    };
    // Negative codes and codes past the table's end give "Unknown error" instead of reading
    // outside it.
    if (code < 0 || code >= int(sizeof texts / sizeof texts[0])) return "Unknown error";
    return texts[code];
}

// The steps run in order: version check, library start, songs, samples. Each of the first two
// returns at once with failure set and failed_file_name untouched, which start_sound uses to tell
// a library failure from a file failure.
bool sound_start_up(std::string& failure, std::string& failed_file_name) {
    if (!sound_version_ok(ZVOICE_GetVersion())) {
        failure = sound_version_message();
        return false;
    }
    if (!ZVOICE_Init(SOUND_MIX_RATE, SOUND_CHANNELS, 0)) {
        failure = std::string(sound_error_text(ZVOICE_GetError())) + "\n";
        return false;
    }
    // The first required file that does not load ends the start; its error code is read at
    // once, before a later load can replace it.
    const char* failed_file = nullptr;
    int failed_code = 0;
    // Only the first failed required load is kept; a failed optional load, or any failure after
    // the first, changes nothing.
    auto check = [&](bool ok, const char* file, bool required) {
        if (!ok && required && !failed_file) {
            failed_file = file;
            failed_code = ZVOICE_GetError();
        }
    };
    menu_song = ZTUNE_LoadSong("barbaria.mod");
    check(menu_song != 0, "barbaria.mod", true);
    win_song = ZTUNE_LoadSong("dreamles.it");
    check(win_song != 0, "dreamles.it", true);
    game_song = ZTUNE_LoadSong("Bard_Dance.mid");
    // The game song is never checked, so its volume is set even when loading it failed.
    ZTUNE_SetMasterVolume(game_song, GAME_SONG_VOLUME);
    // The game can do without its song and the last two samples, but not without the rest.
    // Mode 1 (ZVOICE_PREPARE): each is made ready for the mixer now, not on its first play.
    for (int slot = 0; slot < SND_SAMPLE_COUNT; ++slot)
        check(ZVOICE_Sample_Load(slot, sample_files[slot], ZVOICE_PREPARE, 0, 0) != 0,
              sample_files[slot], slot <= SND_MESSAGE);
    if (failed_file) {
        failure = std::string(sound_error_text(failed_code)) + "\n";
        failed_file_name = failed_file;
        return false;
    }
    return true;
}

void start_sound() {
    std::string failure, failed_sound_file;
    // The failure text goes to standard output and the file name to standard error; both are
    // flushed before exit(1).
    if (!sound_start_up(failure, failed_sound_file)) {
        std::fputs(failure.c_str(), stdout);
        std::fflush(stdout);
        // The library's line says what went wrong; this one says with which file.
        if (!failed_sound_file.empty()) {
            std::fprintf(stderr, "ERROR: cannot load the sound file \"%s\"\n",
                         failed_sound_file.c_str());
            std::fflush(stderr);
        }
        std::exit(1);
    }
}

namespace {
// Called from play_sample before each play when set.
void (*sample_listener)(int) = nullptr;
} // namespace

void set_sample_listener(void (*listener)(int slot)) {
    sample_listener = listener;
}

void play_sample(int slot) {
    // The listener hears every request, including slots whose sample did not load.
    if (sample_listener) sample_listener(slot);
    ZVOICE_PlaySound(ZVOICE_FREE, ZVOICE_Sample_Get(slot));
}

namespace {

// Both start at 100, so set_sound_volumes(100, 100) before any change touches neither the songs
// nor the sample data.
int music_applied = 100, effects_applied = 100;
// Each sample's data as it was loaded, kept from the first change of the effects volume on, so
// that every later volume scales the original: a change back to 100 gives it back bit for bit.
std::vector<std::vector<uint8_t>> loaded_samples;

// Each sample's original bytes are copied on the first successful lock, and every call writes
// original * percent / 100 with integer division. For example, 1000 at 50 becomes 500, and -3 at
// 50 becomes -1 because the division truncates toward zero. A slot that cannot be locked is
// skipped, and its copy is made on a later call.
void scale_samples(int percent) {
    loaded_samples.resize(SND_SAMPLE_COUNT);
    for (int slot = 0; slot < SND_SAMPLE_COUNT; ++slot) {
        const ZVOICE_SAMPLE sample = ZVOICE_Sample_Get(slot);
        void *data = nullptr, *unused = nullptr;
        unsigned int bytes = 0, unused_bytes = 0;
        if (!sample || !ZVOICE_Sample_Lock(sample, 0, 0, &data, &unused, &bytes, &unused_bytes))
            continue;
        std::vector<uint8_t>& original = loaded_samples[size_t(slot)];
        if (original.empty())
            original.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
        if (ZVOICE_Sample_GetMode(sample) & ZVOICE_16BITS) {
            int16_t* v = static_cast<int16_t*>(data);
            for (unsigned int i = 0; i < bytes / 2; ++i) {
                int16_t o;
                // memcpy reads each 16-bit value from the byte copy without assuming its
                // alignment.
                std::memcpy(&o, &original[2 * size_t(i)], 2);
                v[i] = static_cast<int16_t>(o * percent / 100);
            }
        } else {
            int8_t* v = static_cast<int8_t*>(data);
            for (unsigned int i = 0; i < bytes; ++i)
                v[i] = static_cast<int8_t>(static_cast<int8_t>(original[i]) * percent / 100);
        }
        ZVOICE_Sample_Unlock(sample, data, unused, bytes, unused_bytes);
    }
}

} // namespace

// Only a value that differs from the last applied one is applied. The game song scales from
// GAME_SONG_VOLUME, so 155 at 50 percent gives 77.
void set_sound_volumes(int music_percent, int effects_percent) {
    if (music_percent != music_applied) {
        ZTUNE_SetMasterVolume(menu_song, ZTUNE_MAX_VOLUME * music_percent / 100);
        ZTUNE_SetMasterVolume(win_song, ZTUNE_MAX_VOLUME * music_percent / 100);
        ZTUNE_SetMasterVolume(game_song, GAME_SONG_VOLUME * music_percent / 100);
        music_applied = music_percent;
    }
    if (effects_percent != effects_applied) {
        scale_samples(effects_percent);
        effects_applied = effects_percent;
    }
}

void start_menu_song_once() {
    if (!menu_song_pending) return;
    menu_song_pending = false;
    ZTUNE_PlaySong(menu_song);
}
