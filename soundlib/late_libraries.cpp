// SPDX-License-Identifier: MIT
// FluidSynth, libopenmpt and SDL2 serve only songs and the audio device: they are opened the
// first time the library calls one of their functions, so that a program that only decodes
// samples (the bank builder) starts without them and the forty-odd libraries they bring. The
// functions the library calls are defined here under their own names (kept inside the library
// by its version script) and pass each call on. Where a library cannot be opened, its functions
// fail as the library's own failures look: no object, an error code, and SDL_GetError says why.
#include <dlfcn.h>
#include <mutex>
#include <string>

#include <SDL2/SDL.h>
#include <fluidsynth.h>
#include <libopenmpt/libopenmpt.h>

namespace {
// One library, by the file name of the major version the headers above describe.
struct LateLibrary {
    const char* file;
    std::once_flag once{};
    void* handle = nullptr;
    std::string error{};
};

LateLibrary sdl{"libSDL2-2.0.so.0"};
LateLibrary fluidsynth{"libfluidsynth.so.3"};
LateLibrary openmpt{"libopenmpt.so.0"};

void* late_symbol(LateLibrary& library, const char* name) {
    std::call_once(library.once, [&library] {
        library.handle = ::dlopen(library.file, RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) {
            const char* why = ::dlerror();
            library.error = why ? why : std::string("cannot open ") + library.file;
        }
    });
    return library.handle ? ::dlsym(library.handle, name) : nullptr;
}
} // namespace

// Defines name(params) to call the library's own; failed is what it gives without it (empty for
// a function that gives nothing).
#define DH_LATE(library, result, name, params, args, failed)                                       \
    extern "C" result name params {                                                                \
        using Function = result(*) params;                                                         \
        static const Function real = reinterpret_cast<Function>(late_symbol(library, #name));      \
        if (!real) return failed;                                                                  \
        return real args;                                                                          \
    }

extern "C" const char* SDL_GetError(void) {
    using Function = const char* (*)(void);
    static const Function real = reinterpret_cast<Function>(late_symbol(sdl, "SDL_GetError"));
    return real ? real() : sdl.error.c_str();
}
DH_LATE(sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
DH_LATE(sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
DH_LATE(sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice,
        (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
         int allowed_changes),
        (device, iscapture, desired, obtained, allowed_changes), 0)
DH_LATE(sdl, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), )
DH_LATE(sdl, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )

DH_LATE(fluidsynth, fluid_settings_t*, new_fluid_settings, (void), (), nullptr)
DH_LATE(fluidsynth, void, delete_fluid_settings, (fluid_settings_t * settings), (settings), )
DH_LATE(fluidsynth, int, fluid_settings_setnum,
        (fluid_settings_t * settings, const char* name, double val), (settings, name, val),
        FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_settings_setint,
        (fluid_settings_t * settings, const char* name, int val), (settings, name, val),
        FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_settings_setstr,
        (fluid_settings_t * settings, const char* name, const char* str), (settings, name, str),
        FLUID_FAILED)
DH_LATE(fluidsynth, fluid_log_function_t, fluid_set_log_function,
        (int level, fluid_log_function_t fun, void* data), (level, fun, data), nullptr)
DH_LATE(fluidsynth, fluid_synth_t*, new_fluid_synth, (fluid_settings_t * settings), (settings),
        nullptr)
DH_LATE(fluidsynth, void, delete_fluid_synth, (fluid_synth_t * synth), (synth), )
DH_LATE(fluidsynth, int, fluid_synth_sfload,
        (fluid_synth_t * synth, const char* filename, int reset_presets),
        (synth, filename, reset_presets), FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_synth_write_float,
        (fluid_synth_t * synth, int len, void* lout, int loff, int lincr, void* rout, int roff,
         int rincr),
        (synth, len, lout, loff, lincr, rout, roff, rincr), FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_synth_system_reset, (fluid_synth_t * synth), (synth), FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_synth_all_sounds_off, (fluid_synth_t * synth, int chan),
        (synth, chan), FLUID_FAILED)
DH_LATE(fluidsynth, fluid_player_t*, new_fluid_player, (fluid_synth_t * synth), (synth), nullptr)
DH_LATE(fluidsynth, void, delete_fluid_player, (fluid_player_t * player), (player), )
DH_LATE(fluidsynth, int, fluid_player_add_mem,
        (fluid_player_t * player, const void* buffer, size_t len), (player, buffer, len),
        FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_player_set_loop, (fluid_player_t * player, int loop), (player, loop),
        FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_player_play, (fluid_player_t * player), (player), FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_player_get_status, (fluid_player_t * player), (player),
        FLUID_PLAYER_DONE)
DH_LATE(fluidsynth, int, fluid_player_stop, (fluid_player_t * player), (player), FLUID_FAILED)
DH_LATE(fluidsynth, int, fluid_player_seek, (fluid_player_t * player, int ticks), (player, ticks),
        FLUID_FAILED)

DH_LATE(openmpt, int, openmpt_error_func_ignore, (int error, void* user), (error, user),
        OPENMPT_ERROR_FUNC_RESULT_NONE)
DH_LATE(openmpt, int, openmpt_probe_file_header,
        (uint64_t flags, const void* data, size_t size, uint64_t filesize, openmpt_log_func logfunc,
         void* loguser, openmpt_error_func errfunc, void* erruser, int* error,
         const char** error_message),
        (flags, data, size, filesize, logfunc, loguser, errfunc, erruser, error, error_message),
        OPENMPT_PROBE_FILE_HEADER_RESULT_ERROR)
DH_LATE(openmpt, openmpt_module*, openmpt_module_create_from_memory2,
        (const void* filedata, size_t filesize, openmpt_log_func logfunc, void* loguser,
         openmpt_error_func errfunc, void* erruser, int* error, const char** error_message,
         const openmpt_module_initial_ctl* ctls),
        (filedata, filesize, logfunc, loguser, errfunc, erruser, error, error_message, ctls),
        nullptr)
DH_LATE(openmpt, void, openmpt_module_destroy, (openmpt_module * mod), (mod), )
DH_LATE(openmpt, int, openmpt_module_set_repeat_count, (openmpt_module * mod, int32_t count),
        (mod, count), 0)
DH_LATE(openmpt, int, openmpt_module_set_render_param,
        (openmpt_module * mod, int param, int32_t value), (mod, param, value), 0)
DH_LATE(openmpt, double, openmpt_module_get_duration_seconds, (openmpt_module * mod), (mod), 0.0)
DH_LATE(openmpt, double, openmpt_module_set_position_seconds,
        (openmpt_module * mod, double seconds), (mod, seconds), 0.0)
DH_LATE(openmpt, size_t, openmpt_module_read_interleaved_float_stereo,
        (openmpt_module * mod, int32_t samplerate, size_t count, float* interleaved_stereo),
        (mod, samplerate, count, interleaved_stereo), 0)
