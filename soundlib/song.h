// SPDX-License-Identifier: MIT
// A song the mixer plays: a tracker module or a MIDI file rendered straight at the mix rate.
#pragma once

#include <memory>
#include <string>

namespace zelvo {

class Song {
  public:
    virtual ~Song() = default;
    // Back to the first row / tick, silencing anything still sounding.
    virtual void restart() = 0;
    // Adds frames of interleaved stereo to out, scaled by gain. Loops at the song's end, unless
    // once is set: then it adds nothing after the end of the first pass. The frames of the song
    // added: frames, fewer only when a single pass ended in this call.
    virtual int render_add(float* out, int frames, float gain) = 0;

    bool playing = false;
    int volume = 256; // 0..ZTUNE_MAX_VOLUME
    // One pass and no loop (a song rendered once into a file); set before the first render.
    bool once = false;
};

// Loads a MOD, IT (or other module) or standard MIDI file for playback at rate.
// Returns null and sets error to one of the library's codes on failure (why, when given, gets
// the reason in words where the file is at fault).
std::unique_ptr<Song> load_song(const char* path, int rate, int& error, std::string* why = nullptr);

// The General MIDI SoundFont: ZELVO_SOUNDFONT when set, else the system's default.
std::string soundfont_path();

} // namespace zelvo
