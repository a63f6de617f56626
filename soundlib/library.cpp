// SPDX-License-Identifier: MIT
// The C interface: handle tables for samples, streams and songs, slots, the error code, and the
// start and shutdown of the mixer and its output.
#include "soundlib/zelvo.h"

#include "soundlib/mixer.h"
#include "soundlib/output.h"
#include "soundlib/resample.h"
#include "soundlib/sample_data.h"
#include "soundlib/song.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

namespace {

using namespace zelvo;

constexpr float VERSION = 3.71f;
constexpr float SAMPLE_GAIN = 0.8f; // one sample at full volume leaves headroom for the rest
constexpr int EAGER_CONVERT_SECONDS = 10;

// Handles carry their kind in the top four bits and never repeat within a run, so a stale or
// foreign handle is recognised instead of reaching another object.
constexpr uint32_t KIND_SAMPLE = 1u << 28, KIND_STREAM = 2u << 28, KIND_SONG = 3u << 28;
constexpr uint32_t KIND_MASK = 0xFu << 28;

struct Sample {
    SampleData data;
    unsigned mode = 0;
    int slot = -1;
    bool stream_owned = false;
    std::shared_ptr<const MixSource> mix; // at the mix rate: made at load or on first play
};

// The code and the words of the calling thread's last failure (the words where a file was at
// fault): a failure on one thread never replaces what another thread is about to read.
thread_local int error_code = 0;
thread_local std::string error_text;

struct State {
    bool initialised = false;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<Output> output;
    std::unordered_map<uint32_t, std::unique_ptr<Sample>> samples;
    std::unordered_map<uint32_t, uint32_t> streams; // stream -> its sample
    std::unordered_map<uint32_t, std::unique_ptr<Song>> songs;
    std::array<uint32_t, ZVOICE_MAX_SLOTS> slots{};
    uint32_t next_id = 1;
    bool exit_hook = false;
    std::mutex api; // calls come from one thread at a time; this makes a slip harmless
};

// Never destroyed: the exit handler and a late audio callback must not find it gone.
State& state() {
    static State* s = new State;
    return *s;
}

template <typename T> T fail(int code, T value, const std::string& text = "") {
    error_code = code;
    try {
        error_text = text;
    } catch (...) {
        error_text.clear();
    }
    return value;
}

// Runs the body of a C entry point: no exception may leave the library. One that reaches here
// makes the call fail with failure: memory that ran out as ZVOICE_ERR_MEMORY, anything else
// (a thread or lock the system refused, a fault in a decoder) as the call's own code.
template <typename T, typename Body> T guarded(T failure, int code, Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return fail(ZVOICE_ERR_MEMORY, failure);
    } catch (...) {
        return fail(code, failure);
    }
}

template <typename Body> void guarded_void(int code, Body body) noexcept {
    guarded(0, code, [&] {
        body();
        return 0;
    });
}

uint32_t new_handle(uint32_t kind) {
    State& s = state();
    uint32_t id = s.next_id++ & ~KIND_MASK;
    if (id == 0) id = s.next_id++ & ~KIND_MASK;
    return kind | id;
}

Sample* find_sample(uint32_t handle) {
    if ((handle & KIND_MASK) != KIND_SAMPLE) return nullptr;
    auto it = state().samples.find(handle);
    return it == state().samples.end() ? nullptr : it->second.get();
}

Song* find_song(uint32_t handle) {
    if ((handle & KIND_MASK) != KIND_SONG) return nullptr;
    auto it = state().songs.find(handle);
    return it == state().songs.end() ? nullptr : it->second.get();
}

void release_sample(uint32_t handle) {
    State& s = state();
    auto it = s.samples.find(handle);
    if (it == s.samples.end()) return;
    Sample& sample = *it->second;
    if (s.mixer && sample.mix) s.mixer->stop_source(sample.mix.get());
    if (sample.slot >= 0 && s.slots[size_t(sample.slot)] == handle)
        s.slots[size_t(sample.slot)] = 0;
    s.samples.erase(it);
}

// Converts the sample for the mixer; false when memory runs out.
bool make_mix_source(Sample& sample, int rate) {
    if (sample.mix) return true;
    try {
        auto source = std::make_shared<MixSource>();
        source->frames = resample_for_mix(sample.data, rate);
        source->channels = sample.data.channels;
        if (source->frames.empty()) return false;
        sample.mix = std::move(source);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void shutdown_output() {
    State& s = state();
    if (s.output) s.output->stop();
    s.output.reset();
}

// exit() (the game's Escape) must still leave a complete WAV file and a quiet device.
void at_exit() {
    shutdown_output();
}

// The first free slot for a sample that asks for any (-1), or slot itself; -2 when none is free.
int free_slot(int slot, bool stream_owned) {
    if (slot != -1 || stream_owned) return slot;
    const auto& slots = state().slots;
    for (int i = 0; i < ZVOICE_MAX_SLOTS; ++i)
        if (slots[size_t(i)] == 0) return i;
    return -2;
}

// Why a load cannot be made at all, before its file is read; 0 when it can.
int load_refusal(int slot, const char* file, int offset, int length, bool stream_owned) {
    if (!file || offset < 0 || length < 0 || slot < -1 || slot >= ZVOICE_MAX_SLOTS)
        return ZVOICE_ERR_INVALID_PARAM;
    return free_slot(slot, stream_owned) == -2 ? ZVOICE_ERR_MEMORY : 0;
}

// Takes a decoded sample into the library (under the lock): its handle, or 0 with the error set.
uint32_t add_sample(int slot, SampleData&& data, unsigned mode, bool stream_owned) {
    State& s = state();
    // Another thread may have taken the free slot while the file was decoded.
    slot = free_slot(slot, stream_owned);
    if (slot == -2) return fail(ZVOICE_ERR_MEMORY, 0u);
    std::unique_ptr<Sample> sample;
    try {
        sample = std::make_unique<Sample>();
    } catch (const std::bad_alloc&) {
        return fail(ZVOICE_ERR_MEMORY, 0u);
    }
    sample->data = std::move(data);
    const unsigned layout = ZVOICE_8BITS | ZVOICE_16BITS | ZVOICE_MONO | ZVOICE_STEREO;
    sample->mode = (mode & ~layout) | (sample->data.bits == 8 ? ZVOICE_8BITS : ZVOICE_16BITS) |
                   (sample->data.channels == 1 ? ZVOICE_MONO : ZVOICE_STEREO);
    sample->stream_owned = stream_owned;
    // Short samples that the caller means to play (the game's effects, loaded after Init) are
    // converted to the mix rate now, so their first play costs nothing; the rest wait until they
    // are played, if ever: a builder that only reads its samples converts none.
    if (s.initialised && !stream_owned && (mode & ZVOICE_PREPARE) &&
        uint64_t(sample->data.frames) <=
            uint64_t(EAGER_CONVERT_SECONDS) * uint64_t(sample->data.rate))
        make_mix_source(*sample, s.mixer->rate());
    uint32_t handle = new_handle(KIND_SAMPLE);
    if (slot >= 0) {
        if (s.slots[size_t(slot)] != 0) release_sample(s.slots[size_t(slot)]);
        s.slots[size_t(slot)] = handle;
        sample->slot = slot;
    }
    s.samples[handle] = std::move(sample);
    return handle;
}

// Changes a loaded song under the library's lock and the mixer's: 1, or 0 with the
// invalid-parameter error for a handle that is no song or a value that is not valid.
template <typename Change> int change_song(uint32_t handle, bool valid, Change change) {
    return guarded(0, ZVOICE_ERR_PLAY, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        Song* song = find_song(handle);
        if (!song || !valid) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        std::lock_guard mix(s.mixer->lock());
        change(*song);
        return 1;
    });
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

int ZVOICE_Init(int mix_rate, int max_channels, unsigned int flags) {
    (void)flags; // no optional features: every flag value is accepted
    return guarded(0, ZVOICE_ERR_OUTPUT_INIT, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        if (s.initialised) return fail(ZVOICE_ERR_INIT, 0);
        if (mix_rate < 8000 || mix_rate > 192000 || max_channels < 1 || max_channels > 4096)
            return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        try {
            s.mixer = std::make_unique<Mixer>(mix_rate, max_channels);
            const char* env = std::getenv("ZELVO_OUTPUT");
            s.output = open_output(env ? env : "", *s.mixer);
        } catch (const std::bad_alloc&) {
            s.output.reset();
            s.mixer.reset();
            return fail(ZVOICE_ERR_MEMORY, 0);
        } catch (...) {
            // The output's thread (or the device) could not start.
            s.output.reset();
            s.mixer.reset();
            return fail(ZVOICE_ERR_OUTPUT_INIT, 0);
        }
        if (!s.output) {
            s.mixer.reset();
            return fail(ZVOICE_ERR_OUTPUT_INIT, 0);
        }
        if (!s.exit_hook) {
            std::atexit(at_exit);
            s.exit_hook = true;
        }
        s.initialised = true;
        error_code = ZVOICE_ERR_NONE;
        return 1;
    });
}

void ZVOICE_Close(void) {
    guarded_void(ZVOICE_ERR_OUTPUT_INIT, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        if (!s.initialised) {
            error_code = ZVOICE_ERR_UNINITIALIZED;
            return;
        }
        shutdown_output();
        s.songs.clear();
        s.samples.clear();
        s.streams.clear();
        s.slots.fill(0);
        s.mixer.reset();
        s.initialised = false;
    });
}

ZVOICE_SAMPLE ZVOICE_Sample_Load(int slot, const char* file, unsigned int mode, int offset,
                                 int length) {
    return guarded(0u, ZVOICE_ERR_FILE_LOAD, [&] {
        State& s = state();
        {
            std::lock_guard guard(s.api);
            if (const int refusal = load_refusal(slot, file, offset, length, false))
                return fail(refusal, 0u);
        }
        // The file is decoded outside the lock, so that loads on several threads run side by
        // side.
        SampleData data;
        std::string why;
        const int code = decode_sample_file(file, offset, length, data, &why);
        std::lock_guard guard(s.api);
        if (code != 0) return fail(code, 0u, why);
        return add_sample(slot, std::move(data), mode, false);
    });
}

ZVOICE_SAMPLE ZVOICE_Sample_Get(int slot) {
    return guarded(0u, ZVOICE_ERR_INVALID_PARAM, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        if (slot < 0 || slot >= ZVOICE_MAX_SLOTS || s.slots[size_t(slot)] == 0)
            return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
        return s.slots[size_t(slot)];
    });
}

int ZVOICE_PlaySound(int channel, ZVOICE_SAMPLE handle) {
    return guarded(-1, ZVOICE_ERR_PLAY, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        if (!s.initialised) return fail(ZVOICE_ERR_UNINITIALIZED, -1);
        Sample* sample = find_sample(handle);
        if (!sample || channel < -1 || channel >= s.mixer->channel_count())
            return fail(ZVOICE_ERR_INVALID_PARAM, -1);
        if (!make_mix_source(*sample, s.mixer->rate())) return fail(ZVOICE_ERR_MEMORY, -1);
        // The sample's pan (0 left .. 255 right) as a balance that leaves the centre at full level.
        const float pan = ZVOICE_DEFAULT_PAN / 255.0f;
        const float gain = SAMPLE_GAIN * ZVOICE_DEFAULT_VOLUME / 255.0f;
        const float left = gain * std::min(1.0f, 2.0f * (1.0f - pan));
        const float right = gain * std::min(1.0f, 2.0f * pan);
        int played = s.mixer->play(channel, sample->mix, left, right);
        if (played == -1) return fail(ZVOICE_ERR_CHANNEL_ALLOC, -1);
        if (played < 0) return fail(ZVOICE_ERR_INVALID_PARAM, -1);
        return played;
    });
}

unsigned int ZVOICE_Sample_GetMode(ZVOICE_SAMPLE handle) {
    return guarded(0u, ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        return sample ? sample->mode : fail(ZVOICE_ERR_INVALID_PARAM, 0u);
    });
}

unsigned int ZVOICE_Sample_GetLength(ZVOICE_SAMPLE handle) {
    return guarded(0u, ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        return sample ? sample->data.frames : fail(ZVOICE_ERR_INVALID_PARAM, 0u);
    });
}

int ZVOICE_Sample_GetDefaults(ZVOICE_SAMPLE handle, int* frequency, int* volume, int* pan,
                              int* priority) {
    return guarded(0, ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        if (!sample) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        if (frequency) *frequency = sample->data.rate;
        if (volume) *volume = ZVOICE_DEFAULT_VOLUME;
        if (pan) *pan = ZVOICE_DEFAULT_PAN;
        if (priority) *priority = ZVOICE_DEFAULT_PRIORITY;
        return 1;
    });
}

int ZVOICE_Sample_GetLoopPoints(ZVOICE_SAMPLE handle, int* loop_start, int* loop_end) {
    return guarded(0, ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        if (!sample) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        if (loop_start) *loop_start = int(sample->data.loop_start);
        if (loop_end) *loop_end = int(sample->data.loop_end);
        return 1;
    });
}

int ZVOICE_Sample_Lock(ZVOICE_SAMPLE handle, int offset, int length, void** ptr1, void** ptr2,
                       unsigned int* len1, unsigned int* len2) {
    return guarded(0, ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        if (!sample || !ptr1 || offset < 0 || length < 0) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        const size_t total = sample->data.bytes.size();
        if (size_t(offset) >= total) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        size_t available = total - size_t(offset);
        size_t n = length == 0 ? available : std::min(available, size_t(length));
        *ptr1 = sample->data.bytes.data() + offset;
        if (len1) *len1 = unsigned(n);
        if (ptr2) *ptr2 = nullptr;
        if (len2) *len2 = 0;
        return 1;
    });
}

int ZVOICE_Sample_Unlock(ZVOICE_SAMPLE handle, void* ptr1, void* ptr2, unsigned int len1,
                         unsigned int len2) {
    (void)ptr2, (void)len1, (void)len2;
    return guarded(0, ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        if (!sample || !ptr1) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        const uint8_t* p = static_cast<const uint8_t*>(ptr1);
        const uint8_t* begin = sample->data.bytes.data();
        if (p < begin || p >= begin + sample->data.bytes.size())
            return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        // The caller may have changed the data (the game scales its effects' volume so): a copy
        // made for the mixer is made again from it. Voices that play the old copy keep it to
        // their end; when memory runs out the copy is made on the next play instead.
        if (sample->mix) {
            sample->mix.reset();
            if (state().initialised) make_mix_source(*sample, state().mixer->rate());
        }
        return 1;
    });
}

void ZVOICE_Sample_Free(ZVOICE_SAMPLE handle) {
    guarded_void(ZVOICE_ERR_INVALID_PARAM, [&] {
        std::lock_guard guard(state().api);
        Sample* sample = find_sample(handle);
        // A stream's sample goes with its stream.
        if (!sample || sample->stream_owned) {
            error_code = ZVOICE_ERR_INVALID_PARAM;
            return;
        }
        release_sample(handle);
    });
}

ZVOICE_STREAM ZVOICE_Stream_Open(const char* file, unsigned int mode, int offset, int length) {
    return guarded(0u, ZVOICE_ERR_FILE_LOAD, [&] {
        State& s = state();
        if (!file || offset < 0 || length < 0) return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
        // Decoded outside the lock, as a sample is.
        SampleData data;
        std::string why;
        const int code = decode_sample_file(file, offset, length, data, &why);
        std::lock_guard guard(s.api);
        if (code != 0) return fail(code, 0u, why);
        uint32_t sample = add_sample(-1, std::move(data), mode, true);
        if (sample == 0) return 0u;
        uint32_t handle = new_handle(KIND_STREAM);
        s.streams[handle] = sample;
        return handle;
    });
}

ZVOICE_SAMPLE ZVOICE_Stream_GetSample(ZVOICE_STREAM stream) {
    return guarded(0u, ZVOICE_ERR_INVALID_PARAM, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        auto it = s.streams.find(stream);
        if (it == s.streams.end()) return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
        return it->second;
    });
}

int ZVOICE_Stream_Close(ZVOICE_STREAM stream) {
    return guarded(0, ZVOICE_ERR_INVALID_PARAM, [&] {
        State& s = state();
        std::lock_guard guard(s.api);
        auto it = s.streams.find(stream);
        if (it == s.streams.end()) return fail(ZVOICE_ERR_INVALID_PARAM, 0);
        release_sample(it->second);
        s.streams.erase(it);
        return 1;
    });
}

ZTUNE_SONG ZTUNE_LoadSong(const char* file) {
    return guarded(0u, ZVOICE_ERR_FILE_LOAD, [&] {
        State& s = state();
        int rate = 0;
        {
            std::lock_guard guard(s.api);
            if (!s.initialised) return fail(ZVOICE_ERR_UNINITIALIZED, 0u);
            if (!file) return fail(ZVOICE_ERR_INVALID_PARAM, 0u);
            rate = s.mixer->rate();
        }
        // Decoded (a MIDI song rendered to its first notes) outside the lock: the game's other
        // calls, and a second load, go on meanwhile.
        int code = 0;
        std::string why;
        std::unique_ptr<Song> song = load_song(file, rate, code, &why);
        if (!song) return fail(code, 0u, why);
        std::lock_guard guard(s.api);
        // Closed (and perhaps started again at another rate) while the song was decoded.
        if (!s.initialised || s.mixer->rate() != rate) return fail(ZVOICE_ERR_UNINITIALIZED, 0u);
        uint32_t handle = new_handle(KIND_SONG);
        s.mixer->add_song(song.get());
        s.songs[handle] = std::move(song);
        return handle;
    });
}

int ZTUNE_SetMasterVolume(ZTUNE_SONG handle, int volume) {
    return change_song(handle, volume >= 0 && volume <= ZTUNE_MAX_VOLUME,
                       [&](Song& song) { song.volume = volume; });
}

int ZTUNE_PlaySong(ZTUNE_SONG handle) {
    return change_song(handle, true, [](Song& song) {
        song.restart();
        song.playing = true;
    });
}

int ZTUNE_StopSong(ZTUNE_SONG handle) {
    return change_song(handle, true, [](Song& song) { song.playing = false; });
}

} // extern "C"
