// SPDX-License-Identifier: MIT
// The sound library in the browser: the interface of zelvo.h over the page's Web Audio. The
// library keeps what the native one keeps (handles, slots, each sample's decoded data, which a
// caller may lock and change) and hands the sound to the browser: a sample becomes an audio
// buffer when it is played (again after each change of its data), a song is the file its name
// plus ".ogg" names, rendered at build time by the native library (zelvo_render_song), which
// the browser decodes and loops. The browser mixes; there is no thread of ours.
// Samples are WAV files (8- or 16-bit PCM, mono or stereo), the format the game ships; other
// formats fail with ZVOICE_ERR_FILE_FORMAT here. The page can read how many samples and songs
// started from Module.soundStarts ({samples, songs}); the first of each is said on the console.
#include "soundlib/zelvo.h"

#include "soundlib/web/wav_read.h"

#include "files/reading.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// The page's side. Module.zelvo holds the audio context, the samples' audio buffers by handle
// and the songs by handle; without Web Audio every call succeeds silently.
// clang-format off
EM_JS(int, zelvo_js_open, (int voices), {
    var z = Module.zelvo;
    if (!z) {
        z = Module.zelvo = { ctx: null, buffers: {}, songs: {}, voices: 0, channel: 0 };
        Module.soundStarts = { samples: 0, songs: 0 };
        var Context = window.AudioContext || window.webkitAudioContext;
        if (Context) z.ctx = new Context();
        // A page's audio may start only after the player's gesture: the first one resumes it.
        var resume = function() { if (z.ctx && z.ctx.state === 'suspended') z.ctx.resume(); };
        ['keydown', 'mousedown', 'pointerdown', 'touchstart'].forEach(function(what) {
            window.addEventListener(what, resume, true);
        });
        z.started = function(kind, what) {
            Module.soundStarts[kind]++;
            if (Module.soundStarts[kind] === 1)
                console.log('zelvo: the first ' + what + ' started (audio ' + z.ctx.state + ')');
        };
        z.startSong = function(song) {
            if (song.source) { song.source.onended = null; song.source.stop(); }
            song.source = z.ctx.createBufferSource();
            song.source.buffer = song.buffer;
            song.source.loop = true;
            song.source.connect(song.gain);
            song.source.start();
            z.started('songs', 'song');
        };
        z.stopSong = function(song) {
            if (song.source) song.source.stop();
            song.source = null;
        };
    }
    z.maxVoices = voices;
    return z.ctx ? 1 : 0;
});

EM_JS(void, zelvo_js_close, (void), {
    var z = Module.zelvo;
    if (!z) return;
    for (var id in z.songs) z.stopSong(z.songs[id]);
    for (var id in z.buffers) z.buffers[id].sources.forEach(function(s) { s.stop(); });
    z.songs = {};
    z.buffers = {};
});

// Plays a sample's data (frames of interleaved signed 8- or 16-bit values) at gain; the audio
// buffer made from it is kept while version stays the same. The channel, or -1 when every one of
// the voices is busy.
EM_JS(int, zelvo_js_play, (int id, int version, const void* data, int frames, int channels,
                           int bits, int rate, double gain), {
    var z = Module.zelvo;
    if (!z.ctx) return 0;
    if (z.voices >= z.maxVoices) return -1;
    var entry = z.buffers[id];
    if (!entry || entry.version !== version) {
        var buffer = z.ctx.createBuffer(channels, frames, rate);
        for (var c = 0; c < channels; c++) {
            var out = buffer.getChannelData(c);
            if (bits === 16) {
                var at = (data >> 1) + c;
                for (var i = 0; i < frames; i++) out[i] = HEAP16[at + i * channels] / 32768;
            } else {
                for (var i = 0; i < frames; i++) out[i] = HEAP8[data + c + i * channels] / 128;
            }
        }
        entry = z.buffers[id] = { version: version, buffer: buffer,
                                  sources: entry ? entry.sources : new Set() };
    }
    var source = z.ctx.createBufferSource();
    var level = z.ctx.createGain();
    source.buffer = entry.buffer;
    level.gain.value = gain;
    source.connect(level);
    level.connect(z.ctx.destination);
    z.voices++;
    entry.sources.add(source);
    source.onended = function() { z.voices--; entry.sources.delete(source); level.disconnect(); };
    source.start();
    z.started('samples', 'sample');
    z.channel = (z.channel + 1) % z.maxVoices;
    return z.channel;
});

EM_JS(void, zelvo_js_free_sample, (int id), {
    var z = Module.zelvo;
    var entry = z && z.buffers[id];
    if (!entry) return;
    entry.sources.forEach(function(s) { s.stop(); });
    delete z.buffers[id];
});

// Takes a rendered song's file: the browser decodes it, and starts it once decoded if it was
// asked to play meanwhile.
EM_JS(void, zelvo_js_load_song, (int id, const void* data, int size, int volume), {
    var z = Module.zelvo;
    var song = z.songs[id] = { buffer: null, playing: false, source: null, gain: null };
    if (!z.ctx) return;
    song.gain = z.ctx.createGain();
    song.gain.gain.value = volume / 256;
    song.gain.connect(z.ctx.destination);
    var bytes = HEAPU8.slice(data, data + size);
    z.ctx.decodeAudioData(bytes.buffer).then(function(buffer) {
        song.buffer = buffer;
        if (song.playing && z.songs[id] === song) z.startSong(song);
    }, function(error) {
        console.warn('zelvo: the browser cannot decode a song: ' + error);
    });
});

// What: 0 sets the volume (0..256), 1 plays from the beginning, 2 stops.
EM_JS(void, zelvo_js_song, (int id, int what, int volume), {
    var z = Module.zelvo;
    var song = z.songs[id];
    if (!song || !z.ctx) return;
    if (what === 0) song.gain.gain.value = volume / 256;
    if (what === 1) {
        song.playing = true;
        if (song.buffer) z.startSong(song);
    }
    if (what === 2) {
        song.playing = false;
        z.stopSong(song);
    }
});
// clang-format on

namespace {

using namespace zelvo;

constexpr float VERSION = 3.71f;
constexpr float SAMPLE_GAIN = 0.8f; // as the native mixer: headroom for the rest
constexpr uint64_t MAX_FILE_BYTES = 64u << 20;
constexpr uint32_t KIND_SAMPLE = 1u << 28, KIND_STREAM = 2u << 28, KIND_SONG = 3u << 28;
constexpr uint32_t KIND_MASK = 0xFu << 28;

struct Sample : WavSound {
    unsigned mode = 0;
    int slot = -1;
    int version = 0; // one more after every unlock: the browser's buffer is made again
};

struct State {
    bool initialised = false;
    int channels = 0;
    std::unordered_map<uint32_t, std::unique_ptr<Sample>> samples;
    std::unordered_map<uint32_t, uint32_t> streams;
    std::unordered_map<uint32_t, int> songs; // song -> its volume
    std::array<uint32_t, ZVOICE_MAX_SLOTS> slots{};
    uint32_t next_id = 1;
};

State& state() {
    static State* s = new State;
    return *s;
}

int error_code = ZVOICE_ERR_NONE;
std::string error_text;

template <typename T> T fail(int code, T value, const std::string& text = "") {
    error_code = code;
    error_text = text;
    return value;
}

uint32_t new_handle(uint32_t kind) {
    uint32_t id = state().next_id++ & ~KIND_MASK;
    if (id == 0) id = state().next_id++ & ~KIND_MASK;
    return kind | id;
}

Sample* find_sample(uint32_t handle) {
    if ((handle & KIND_MASK) != KIND_SAMPLE) return nullptr;
    auto it = state().samples.find(handle);
    return it == state().samples.end() ? nullptr : it->second.get();
}

bool known_song(uint32_t handle) {
    return (handle & KIND_MASK) == KIND_SONG && state().songs.count(handle) != 0;
}

// The door's reason as the library's code: what is no regular file, else a file not found.
int open_failure(const std::string& reason) {
    return reason.find("regular file") != std::string::npos ? ZVOICE_ERR_NOT_A_FILE
                                                            : ZVOICE_ERR_FILE_NOT_FOUND;
}

int read_file(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
    std::string reason;
    bool opened = false;
    if (read_outside_file(path, MAX_FILE_BYTES, bytes, reason, &opened)) return 0;
    why = "\"" + std::string(path) + "\": " + reason;
    if (!opened) return open_failure(reason);
    return reason.find("limit") != std::string::npos ? ZVOICE_ERR_MEMORY : ZVOICE_ERR_FILE_LOAD;
}

int decode_sample(const char* file, int offset, int length, Sample& out, std::string& why) {
    std::vector<uint8_t> bytes;
    if (const int code = read_file(file, bytes, why)) return code;
    if (size_t(offset) > bytes.size() ||
        (length > 0 && size_t(length) > bytes.size() - size_t(offset))) {
        why = "\"" + std::string(file) + "\": the byte range is outside the file";
        return ZVOICE_ERR_FILE_LOAD;
    }
    const size_t size = length > 0 ? size_t(length) : bytes.size() - size_t(offset);
    const int code = read_wav(bytes.data() + offset, size, out, why);
    if (code != 0) why = "\"" + std::string(file) + "\": " + why;
    return code;
}

void release_sample(uint32_t handle) {
    State& s = state();
    auto it = s.samples.find(handle);
    if (it == s.samples.end()) return;
    zelvo_js_free_sample(int(handle));
    const int slot = it->second->slot;
    if (slot >= 0 && s.slots[size_t(slot)] == handle) s.slots[size_t(slot)] = 0;
    s.samples.erase(it);
}

int free_slot(int slot) {
    if (slot != -1) return slot;
    for (int i = 0; i < ZVOICE_MAX_SLOTS; ++i)
        if (state().slots[size_t(i)] == 0) return i;
    return -2;
}

uint32_t add_sample(int slot, std::unique_ptr<Sample> sample, unsigned mode) {
    State& s = state();
    const unsigned layout = ZVOICE_8BITS | ZVOICE_16BITS | ZVOICE_MONO | ZVOICE_STEREO;
    sample->mode = (mode & ~layout) | (sample->bits == 8 ? ZVOICE_8BITS : ZVOICE_16BITS) |
                   (sample->channels == 1 ? ZVOICE_MONO : ZVOICE_STEREO);
    const uint32_t handle = new_handle(KIND_SAMPLE);
    if (slot >= 0) {
        if (s.slots[size_t(slot)] != 0) release_sample(s.slots[size_t(slot)]);
        s.slots[size_t(slot)] = handle;
        sample->slot = slot;
    }
    s.samples[handle] = std::move(sample);
    return handle;
}

template <typename T, typename Body> T guarded(T failure, Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return fail(ZVOICE_ERR_MEMORY, failure);
    }
}

int change_song(uint32_t handle, bool valid, int what, int volume) {
    if (!known_song(handle) || !valid) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    if (what == 0) state().songs[handle] = volume;
    zelvo_js_song(int(handle), what, volume);
    return 1;
}

} // namespace

extern "C" {

float ZVOICE_GetVersion(void) {
    return VERSION;
}

int ZVOICE_GetError(void) {
    return error_code;
}

const char* ZVOICE_GetErrorText(void) {
    return error_text.c_str();
}

int ZVOICE_Init(int mix_rate, int max_channels, unsigned int) {
    State& s = state();
    if (s.initialised) return fail(ZVOICE_ERR_INIT, 0);
    if (mix_rate < 8000 || mix_rate > 192000 || max_channels < 1 || max_channels > 4096)
        return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    // As the native library does without a device: one line, and on without sound.
    if (!zelvo_js_open(max_channels))
        emscripten_log(EM_LOG_CONSOLE, "zelvo: this browser has no Web Audio, playing silently");
    s.initialised = true;
    s.channels = max_channels;
    error_code = ZVOICE_ERR_NONE;
    error_text.clear();
    return 1;
}

void ZVOICE_Close(void) {
    State& s = state();
    if (!s.initialised) {
        error_code = ZVOICE_ERR_UNINITIALIZED;
        return;
    }
    zelvo_js_close();
    s.samples.clear();
    s.streams.clear();
    s.songs.clear();
    s.slots.fill(0);
    s.initialised = false;
}

ZVOICE_SAMPLE ZVOICE_Sample_Load(int slot, const char* file, unsigned int mode, int offset,
                                 int length) {
    return guarded(0u, [&] {
        if (!file || offset < 0 || length < 0 || slot < -1 || slot >= ZVOICE_MAX_SLOTS)
            return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
        slot = free_slot(slot);
        if (slot == -2) return fail(ZVOICE_ERR_MEMORY, 0u);
        auto sample = std::make_unique<Sample>();
        std::string why;
        if (const int code = decode_sample(file, offset, length, *sample, why))
            return fail(code, 0u, why);
        return add_sample(slot, std::move(sample), mode);
    });
}

ZVOICE_SAMPLE ZVOICE_Sample_Get(int slot) {
    if (slot < 0 || slot >= ZVOICE_MAX_SLOTS || state().slots[size_t(slot)] == 0)
        return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
    return state().slots[size_t(slot)];
}

int ZVOICE_PlaySound(int channel, ZVOICE_SAMPLE handle) {
    State& s = state();
    if (!s.initialised) return fail(ZVOICE_ERR_UNINITIALIZED, -1);
    Sample* sample = find_sample(handle);
    if (!sample || channel < -1 || channel >= s.channels) return fail(ZVOICE_ERR_INVALID_PARAM, -1);
    const float gain = SAMPLE_GAIN * ZVOICE_DEFAULT_VOLUME / 255.0f;
    const int played =
        zelvo_js_play(int(handle), sample->version, sample->bytes.data(), int(sample->frames),
                      sample->channels, sample->bits, sample->rate, double(gain));
    if (played < 0) return fail(ZVOICE_ERR_CHANNEL_ALLOC, -1);
    return channel >= 0 ? channel : played;
}

unsigned int ZVOICE_Sample_GetMode(ZVOICE_SAMPLE handle) {
    Sample* sample = find_sample(handle);
    return sample ? sample->mode : fail(ZVOICE_ERR_INVALID_PARAM, 0u);
}

unsigned int ZVOICE_Sample_GetLength(ZVOICE_SAMPLE handle) {
    Sample* sample = find_sample(handle);
    return sample ? sample->frames : fail(ZVOICE_ERR_INVALID_PARAM, 0u);
}

int ZVOICE_Sample_GetDefaults(ZVOICE_SAMPLE handle, int* frequency, int* volume, int* pan,
                              int* priority) {
    Sample* sample = find_sample(handle);
    if (!sample) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    if (frequency) *frequency = sample->rate;
    if (volume) *volume = ZVOICE_DEFAULT_VOLUME;
    if (pan) *pan = ZVOICE_DEFAULT_PAN;
    if (priority) *priority = ZVOICE_DEFAULT_PRIORITY;
    return 1;
}

int ZVOICE_Sample_GetLoopPoints(ZVOICE_SAMPLE handle, int* loop_start, int* loop_end) {
    Sample* sample = find_sample(handle);
    if (!sample) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    if (loop_start) *loop_start = int(sample->loop_start);
    if (loop_end) *loop_end = int(sample->loop_end);
    return 1;
}

int ZVOICE_Sample_Lock(ZVOICE_SAMPLE handle, int offset, int length, void** ptr1, void** ptr2,
                       unsigned int* len1, unsigned int* len2) {
    Sample* sample = find_sample(handle);
    if (!sample || !ptr1 || offset < 0 || length < 0) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    const size_t total = sample->bytes.size();
    if (size_t(offset) >= total) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    const size_t available = total - size_t(offset);
    const size_t n = length == 0 ? available : std::min(available, size_t(length));
    *ptr1 = sample->bytes.data() + offset;
    if (len1) *len1 = unsigned(n);
    if (ptr2) *ptr2 = nullptr;
    if (len2) *len2 = 0;
    return 1;
}

int ZVOICE_Sample_Unlock(ZVOICE_SAMPLE handle, void* ptr1, void*, unsigned int, unsigned int) {
    Sample* sample = find_sample(handle);
    if (!sample || !ptr1) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    const uint8_t* p = static_cast<const uint8_t*>(ptr1);
    if (p < sample->bytes.data() || p >= sample->bytes.data() + sample->bytes.size())
        return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    ++sample->version; // later plays sound the changed data; playing ones keep theirs
    return 1;
}

void ZVOICE_Sample_Free(ZVOICE_SAMPLE handle) {
    Sample* sample = find_sample(handle);
    if (!sample || sample->slot == -2) {
        error_code = ZVOICE_ERR_INVALID_PARAM;
        return;
    }
    release_sample(handle);
}

ZVOICE_STREAM ZVOICE_Stream_Open(const char* file, unsigned int mode, int offset, int length) {
    return guarded(0u, [&] {
        if (!file || offset < 0 || length < 0) return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
        auto sample = std::make_unique<Sample>();
        std::string why;
        if (const int code = decode_sample(file, offset, length, *sample, why))
            return fail(code, 0u, why);
        const uint32_t owned = add_sample(-1, std::move(sample), mode);
        state().samples[owned]->slot = -2; // the stream's: freed with it only
        const uint32_t handle = new_handle(KIND_STREAM);
        state().streams[handle] = owned;
        return handle;
    });
}

ZVOICE_SAMPLE ZVOICE_Stream_GetSample(ZVOICE_STREAM stream) {
    auto it = state().streams.find(stream);
    return it == state().streams.end() ? fail(ZVOICE_ERR_INVALID_PARAM, 0u) : it->second;
}

int ZVOICE_Stream_Close(ZVOICE_STREAM stream) {
    auto it = state().streams.find(stream);
    if (it == state().streams.end()) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
    release_sample(it->second);
    state().streams.erase(it);
    return 1;
}

ZTUNE_SONG ZTUNE_LoadSong(const char* file) {
    return guarded(0u, [&] {
        State& s = state();
        if (!s.initialised) return fail(ZVOICE_ERR_UNINITIALIZED, 0u);
        if (!file) return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
        // The song as rendered at build time; the browser decodes it.
        std::vector<uint8_t> bytes;
        std::string why;
        const std::string rendered = std::string(file) + ".ogg";
        if (const int code = read_file(rendered.c_str(), bytes, why)) return fail(code, 0u, why);
        if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0)
            return fail(ZVOICE_ERR_FILE_FORMAT, 0u, "\"" + rendered + "\": not an Ogg file");
        const uint32_t handle = new_handle(KIND_SONG);
        s.songs[handle] = ZTUNE_MAX_VOLUME;
        zelvo_js_load_song(int(handle), bytes.data(), int(bytes.size()), ZTUNE_MAX_VOLUME);
        return handle;
    });
}

int ZTUNE_SetMasterVolume(ZTUNE_SONG song, int volume) {
    return change_song(song, volume >= 0 && volume <= ZTUNE_MAX_VOLUME, 0, volume);
}

int ZTUNE_PlaySong(ZTUNE_SONG song) {
    return change_song(song, true, 1, 0);
}

int ZTUNE_StopSong(ZTUNE_SONG song) {
    return change_song(song, true, 2, 0);
}

} // extern "C"
