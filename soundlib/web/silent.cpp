// SPDX-License-Identifier: MIT
// The sound library in the browser, for now without sound: the interface of zelvo.h with a
// silent output. Loads succeed when the file is there (so the game starts as it does with the
// null output), samples and songs are kept as handles, and nothing is heard. The browser's
// audio backend replaces this file.
#include "soundlib/zelvo.h"

#include <sys/stat.h>

namespace {
bool started = false;
int error_code = ZVOICE_ERR_NONE;
uint32_t sample_modes[ZVOICE_MAX_SLOTS] = {};
uint32_t next_song = 1;

int fail(int code) {
    error_code = code;
    return 0;
}

bool is_file(const char* name) {
    struct stat st {};
    return name && ::stat(name, &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

extern "C" {

float ZVOICE_GetVersion(void) {
    return 3.71f;
}

int ZVOICE_Init(int, int, unsigned int) {
    if (started) return fail(ZVOICE_ERR_INIT);
    started = true;
    error_code = ZVOICE_ERR_NONE;
    return 1;
}

int ZVOICE_GetError(void) {
    return error_code;
}

const char* ZVOICE_GetErrorText(void) {
    return error_code == ZVOICE_ERR_NONE ? "no error" : "the browser's sound is not available";
}

void ZVOICE_Close(void) {
    started = false;
    for (uint32_t& m : sample_modes)
        m = 0;
}

ZVOICE_SAMPLE ZVOICE_Sample_Load(int slot, const char* file, unsigned int mode, int, int) {
    if (!started) return fail(ZVOICE_ERR_UNINITIALIZED);
    if (slot < 0 || slot >= ZVOICE_MAX_SLOTS) return fail(ZVOICE_ERR_INVALID_PARAM);
    if (!is_file(file)) return fail(ZVOICE_ERR_FILE_NOT_FOUND);
    sample_modes[slot] = (mode ? mode : 1) | ZVOICE_16BITS | ZVOICE_MONO;
    return ZVOICE_SAMPLE(slot + 1);
}

ZVOICE_SAMPLE ZVOICE_Sample_Get(int slot) {
    if (slot < 0 || slot >= ZVOICE_MAX_SLOTS || !sample_modes[slot])
        return fail(ZVOICE_ERR_INVALID_PARAM);
    return ZVOICE_SAMPLE(slot + 1);
}

int ZVOICE_PlaySound(int, ZVOICE_SAMPLE sample) {
    return sample ? 1 : fail(ZVOICE_ERR_INVALID_PARAM);
}

unsigned int ZVOICE_Sample_GetMode(ZVOICE_SAMPLE sample) {
    return sample && sample <= ZVOICE_MAX_SLOTS ? sample_modes[sample - 1] : 0;
}

unsigned int ZVOICE_Sample_GetLength(ZVOICE_SAMPLE) {
    return 0;
}

int ZVOICE_Sample_GetDefaults(ZVOICE_SAMPLE, int*, int*, int*, int*) {
    return fail(ZVOICE_ERR_INVALID_PARAM);
}

int ZVOICE_Sample_GetLoopPoints(ZVOICE_SAMPLE, int*, int*) {
    return fail(ZVOICE_ERR_INVALID_PARAM);
}

// No sample data is kept, so there is nothing to lock (the game then leaves volumes alone).
int ZVOICE_Sample_Lock(ZVOICE_SAMPLE, int, int, void**, void**, unsigned int*, unsigned int*) {
    return fail(ZVOICE_ERR_INVALID_PARAM);
}

int ZVOICE_Sample_Unlock(ZVOICE_SAMPLE, void*, void*, unsigned int, unsigned int) {
    return fail(ZVOICE_ERR_INVALID_PARAM);
}

void ZVOICE_Sample_Free(ZVOICE_SAMPLE sample) {
    if (sample && sample <= ZVOICE_MAX_SLOTS) sample_modes[sample - 1] = 0;
}

ZVOICE_STREAM ZVOICE_Stream_Open(const char*, unsigned int, int, int) {
    return fail(ZVOICE_ERR_FILE_FORMAT);
}

ZVOICE_SAMPLE ZVOICE_Stream_GetSample(ZVOICE_STREAM) {
    return fail(ZVOICE_ERR_INVALID_PARAM);
}

int ZVOICE_Stream_Close(ZVOICE_STREAM) {
    return fail(ZVOICE_ERR_INVALID_PARAM);
}

ZTUNE_SONG ZTUNE_LoadSong(const char* file) {
    if (!is_file(file)) return fail(ZVOICE_ERR_FILE_NOT_FOUND);
    return next_song++;
}

int ZTUNE_SetMasterVolume(ZTUNE_SONG song, int) {
    return song ? 1 : fail(ZVOICE_ERR_INVALID_PARAM);
}

int ZTUNE_PlaySong(ZTUNE_SONG song) {
    return song ? 1 : fail(ZVOICE_ERR_INVALID_PARAM);
}

int ZTUNE_StopSong(ZTUNE_SONG song) {
    return song ? 1 : fail(ZVOICE_ERR_INVALID_PARAM);
}
}
