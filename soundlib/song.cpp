// SPDX-License-Identifier: MIT
// Songs: tracker modules through libopenmpt, MIDI files through FluidSynth with a General MIDI
// SoundFont. Both render at the mix rate, so no further conversion is needed.
#include "soundlib/song.h"

#include "soundlib/sample_data.h"
#include "soundlib/zelvo.h"

#include "files/reading.h"

#include <fluidsynth.h>
#include <libopenmpt/libopenmpt.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace zelvo {

namespace {

constexpr uint64_t MAX_SONG_BYTES = 64 << 20;
// A MIDI file of a song is a few kilobytes to a few hundred; the synthesiser's player walks all
// of it at every pass, so its size bounds the work of a pass.
constexpr size_t MAX_MIDI_BYTES = 4 << 20;
// The synthesiser's messages shown at most, so that a file it keeps failing on cannot flood
// standard error.
constexpr int MAX_SYNTH_MESSAGES = 20;

int read_whole_file(const char* path, std::vector<uint8_t>& out, std::string& why) {
    if (!path) return ZVOICE_ERR_FILE_NOT_FOUND;
    std::string reason;
    bool opened = false;
    if (!read_outside_file(path, MAX_SONG_BYTES, out, reason, &opened)) {
        why = "\"" + std::string(path) + "\": " + reason;
        if (!opened) return open_failure_code(reason);
        return reason.find("limit") != std::string::npos     ? ZVOICE_ERR_MEMORY
               : reason.find("regular") != std::string::npos ? ZVOICE_ERR_NOT_A_FILE
                                                             : ZVOICE_ERR_FILE_LOAD;
    }
    return out.empty() ? ZVOICE_ERR_FILE_FORMAT : 0;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A variable-length number of at most four bytes, as the MIDI file format allows.
bool read_varlen(const std::vector<uint8_t>& d, size_t& pos, size_t end, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end) return false;
        uint8_t b = d[pos++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// One track's events: every event complete inside the chunk, data bytes below 0x80, running
// status only after a channel message, SysEx only as F0 messages, meta events with the lengths
// their types need, and an end-of-track event.
bool midi_track_ok(const std::vector<uint8_t>& d, size_t pos, size_t end) {
    uint8_t running = 0;
    while (pos < end) {
        uint32_t delta = 0, length = 0;
        if (!read_varlen(d, pos, end, delta) || pos >= end) return false;
        uint8_t status = d[pos];
        if (status & 0x80)
            ++pos;
        else if (running)
            status = running;
        else
            return false;
        if (status == 0xFF) {
            if (pos >= end) return false;
            const uint8_t type = d[pos++];
            if (!read_varlen(d, pos, end, length) || length > end - pos) return false;
            if ((type == 0x51 && length != 3) || (type == 0x54 && length != 5) ||
                (type == 0x58 && length != 4) || (type == 0x59 && length != 2) ||
                (type == 0x2F && length != 0))
                return false;
            pos += length;
            if (type == 0x2F) return true;
            running = 0;
        } else if (status == 0xF0) {
            if (!read_varlen(d, pos, end, length) || length > end - pos) return false;
            pos += length;
            running = 0;
        } else if (status >= 0xF0) {
            // System messages have no place in a file, and FluidSynth's reader takes an F7
            // escape for an unknown channel message.
            return false;
        } else {
            const size_t data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (data > end - pos) return false;
            for (size_t i = 0; i < data; ++i)
                if (d[pos + i] & 0x80) return false;
            pos += data;
            running = status;
        }
    }
    return false; // no end-of-track
}

// FluidSynth parses a MIDI file only when it starts playing, and a file it cannot parse makes a
// looping player retry without end. So the whole file is checked here: the header (metrical
// time only), and every announced track complete and well formed.
bool midi_structure_ok(const std::vector<uint8_t>& d) {
    if (d.size() < 14 || std::memcmp(d.data(), "MThd", 4) != 0) return false;
    uint32_t header_len = be32(&d[4]);
    if (header_len < 6 || header_len > d.size() - 8) return false;
    int format = d[8] << 8 | d[9];
    int tracks = d[10] << 8 | d[11];
    int division = d[12] << 8 | d[13];
    if (format > 2 || tracks == 0 || division == 0 || (division & 0x8000)) return false;
    size_t pos = 8 + size_t(header_len);
    int found = 0;
    while (found < tracks) {
        if (d.size() - pos < 8) return false;
        uint32_t len = be32(&d[pos + 4]);
        if (len > d.size() - pos - 8) return false;
        if (std::memcmp(&d[pos], "MTrk", 4) == 0) {
            if (!midi_track_ok(d, pos + 8, pos + 8 + len)) return false;
            ++found;
        }
        pos += 8 + size_t(len);
    }
    return true;
}

class ModuleSong : public Song {
  public:
    ModuleSong(openmpt_module* m, int rate) : module_(m), rate_(rate) {}
    ~ModuleSong() override { openmpt_module_destroy(module_); }
    void restart() override { openmpt_module_set_position_seconds(module_, 0.0); }
    int render_add(float* out, int frames, float gain) override {
        // A single pass is the song's duration, cut from the looping render: what plays up to
        // the point where the looping song starts again.
        if (once && pass_left_ < 0) {
            const double seconds = openmpt_module_get_duration_seconds(module_);
            pass_left_ = seconds > 0 ? int64_t(std::llround(seconds * rate_)) : 0;
        }
        if (once) frames = int(std::min<int64_t>(frames, pass_left_));
        buffer_.resize(size_t(frames) * 2);
        size_t done = 0;
        while (done < size_t(frames)) {
            size_t got = openmpt_module_read_interleaved_float_stereo(
                module_, rate_, size_t(frames) - done, buffer_.data() + done * 2);
            if (got == 0) { // the module ended despite the endless repeat: start over
                restart();
                got = openmpt_module_read_interleaved_float_stereo(
                    module_, rate_, size_t(frames) - done, buffer_.data() + done * 2);
                if (got == 0) break;
            }
            done += got;
        }
        for (size_t i = 0; i < done * 2; ++i)
            out[i] += buffer_[i] * gain;
        if (once) pass_left_ -= int64_t(done);
        return int(done);
    }

  private:
    openmpt_module* module_;
    int rate_;
    int64_t pass_left_ = -1; // frames of a single pass still to render (once), -1 before it

    std::vector<float> buffer_;
};

void quiet_openmpt_log(const char*, void*) {}

std::unique_ptr<Song> load_module(const std::vector<uint8_t>& data, int rate, int& error) {
    int probe = openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, data.data(),
                                          data.size(), data.size(), quiet_openmpt_log, nullptr,
                                          openmpt_error_func_ignore, nullptr, nullptr, nullptr);
    if (probe != OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS) {
        // A file that starts like a module but is cut short is broken rather than unknown.
        const bool module_magic =
            (data.size() >= 4 && std::memcmp(data.data(), "IMPM", 4) == 0) ||
            (data.size() >= 17 && std::memcmp(data.data(), "Extended Module: ", 17) == 0) ||
            (data.size() >= 48 && std::memcmp(data.data() + 44, "SCRM", 4) == 0);
        error = module_magic ? ZVOICE_ERR_FILE_LOAD : ZVOICE_ERR_FILE_FORMAT;
        return nullptr;
    }
    openmpt_module* m = openmpt_module_create_from_memory2(
        data.data(), data.size(), quiet_openmpt_log, nullptr, openmpt_error_func_ignore, nullptr,
        nullptr, nullptr, nullptr);
    if (!m) {
        error = ZVOICE_ERR_FILE_LOAD;
        return nullptr;
    }
    openmpt_module_set_repeat_count(m, -1);
    // Full hard panning of four-channel modules is tiring on headphones.
    openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT, 70);
    openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 8);
    return std::make_unique<ModuleSong>(m, rate);
}

std::atomic<int> synth_messages{0};

void fluid_log(int, const char* message, void*) {
    const int n = synth_messages++;
    if (n < MAX_SYNTH_MESSAGES)
        std::fprintf(stderr, "zelvo: midi: %s\n", message);
    else if (n == MAX_SYNTH_MESSAGES)
        std::fputs("zelvo: midi: further messages of the synthesiser are not shown\n", stderr);
}

// A player of the song, started: it plays the file once. Looping is ours (see MidiSong), for a
// looping player that cannot read its file retries without end inside one render call.
fluid_player_t* start_player(fluid_synth_t* synth, const std::vector<uint8_t>& data) {
    fluid_player_t* player = new_fluid_player(synth);
    if (!player) return nullptr;
    if (fluid_player_add_mem(player, data.data(), data.size()) != FLUID_OK ||
        fluid_player_set_loop(player, 1) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return nullptr;
    }
    return player;
}

// A MIDI song: FluidSynth's player on our own synthesiser, one pass of the file per player. A
// pass that ends starts the next one in the following render call, never within the same one,
// so that a render call costs at most one pass's start whatever the file.
class MidiSong : public Song {
  public:
    MidiSong(fluid_settings_t* s, fluid_synth_t* synth, std::vector<uint8_t> data)
        : settings_(s), synth_(synth), data_(std::move(data)) {}
    ~MidiSong() override {
        drop_player();
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    void restart() override {
        drop_player();
        passes_ = 0;
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_system_reset(synth_);
    }
    int render_add(float* out, int frames, float gain) override {
        if (!player_ || fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
            // A single pass ends with its player (at the render call after its last event).
            if (once && passes_ > 0) return 0;
            drop_player();
            player_ = start_player(synth_, data_);
            ++passes_;
        }
        left_.resize(size_t(frames));
        right_.resize(size_t(frames));
        fluid_synth_write_float(synth_, frames, left_.data(), 0, 1, right_.data(), 0, 1);
        for (int i = 0; i < frames; ++i) {
            out[2 * i] += left_[size_t(i)] * gain;
            out[2 * i + 1] += right_[size_t(i)] * gain;
        }
        return frames;
    }

  private:
    void drop_player() {
        if (!player_) return;
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
    }
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    std::vector<uint8_t> data_;
    fluid_player_t* player_ = nullptr;
    int passes_ = 0;
    std::vector<float> left_, right_;
};

// Whether FluidSynth's player reads the file and it lasts some time: a first pass is started on
// a synthesiser and rendered a moment. A file the player cannot read, or one whose pass ends at
// once, would only cost a pass at every render call.
bool synth_plays(fluid_synth_t* synth, const std::vector<uint8_t>& data) {
    fluid_player_t* player = start_player(synth, data);
    if (!player) return false;
    float left[64], right[64];
    fluid_synth_write_float(synth, 64, left, 0, 1, right, 0, 1);
    const bool playing = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_all_sounds_off(synth, -1);
    fluid_synth_system_reset(synth);
    return playing;
}

std::unique_ptr<Song> load_midi(const std::vector<uint8_t>& data, int rate, int& error,
                                std::string& why) {
    static std::once_flag log_once;
    std::call_once(log_once, [] {
        // Messages below errors are not even formatted: the synthesiser formats every message
        // that has a function, and a busy file makes many.
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, level <= FLUID_ERR ? fluid_log : nullptr, nullptr);
    });
    if (data.size() > MAX_MIDI_BYTES) {
        error = ZVOICE_ERR_FILE_LOAD;
        why = "a MIDI file larger than " + std::to_string(MAX_MIDI_BYTES) + " bytes";
        return nullptr;
    }
    if (!midi_structure_ok(data)) {
        error = ZVOICE_ERR_FILE_LOAD;
        why = "the MIDI file is damaged (a header or track that is not whole or well formed)";
        return nullptr;
    }
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) {
        error = ZVOICE_ERR_MEMORY;
        return nullptr;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
    fluid_settings_setnum(settings, "synth.gain", 1.2); // the SoundFont is quiet at the default 0.2
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        error = ZVOICE_ERR_MEMORY;
        return nullptr;
    }
    std::string font = soundfont_path();
    // The synthesiser opens the SoundFont itself: it is given only a path the door has checked
    // (a regular file), never one whose open would wait.
    std::string font_why;
    const int font_fd = open_outside_file(font, font_why);
    if (font_fd >= 0) ::close(font_fd);
    if (font_fd < 0 || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "zelvo: cannot load the SoundFont \"%s\"%s%s\n", font.c_str(),
                     font_fd < 0 ? ": " : "", font_fd < 0 ? font_why.c_str() : "");
        error = ZVOICE_ERR_CODEC;
    } else if (!synth_plays(synth, data)) {
        error = ZVOICE_ERR_FILE_LOAD;
        why = "the synthesiser cannot play the MIDI file (it cannot read it, or it lasts no time)";
    } else {
        return std::make_unique<MidiSong>(settings, synth, data);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return nullptr;
}

} // namespace

std::string soundfont_path() {
    const char* env = std::getenv("ZELVO_SOUNDFONT");
    if (env && *env) return env;
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

std::unique_ptr<Song> load_song(const char* path, int rate, int& error, std::string* why) {
    std::vector<uint8_t> data;
    std::string reason;
    try {
        error = read_whole_file(path, data, reason);
        if (why) *why = reason;
        if (error != 0) return nullptr;
        if (data.size() >= 4 && std::memcmp(data.data(), "MThd", 4) == 0) {
            auto song = load_midi(data, rate, error, reason);
            if (why && !reason.empty()) *why = "\"" + std::string(path) + "\": " + reason;
            return song;
        }
        return load_module(data, rate, error);
    } catch (const std::bad_alloc&) {
        error = ZVOICE_ERR_MEMORY;
        return nullptr;
    }
}

} // namespace zelvo
