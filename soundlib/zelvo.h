// SPDX-License-Identifier: MIT
/* The sound library's C interface, shared by the game and the bank builder.
 * Handles are opaque 32-bit values; 0 means failure, and every failing call sets the code
 * that ZVOICE_GetError returns. Calls may come from several threads: each is made whole under
 * the library's lock, except that samples, streams and songs decode their files outside it, so
 * that loads run side by side. The error code is the calling thread's own. No call lets a C++
 * exception out: a call that runs out of memory fails with ZVOICE_ERR_MEMORY, and one that the
 * system refuses something else (a thread, a lock) or whose decoder faults fails with the code
 * its comment names for that. */
#ifndef ZELVO_H
#define ZELVO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZELVO_API __attribute__((visibility("default")))
#else
#define ZELVO_API
#endif

typedef uint32_t ZVOICE_SAMPLE;
typedef uint32_t ZVOICE_STREAM;
typedef uint32_t ZTUNE_SONG;

/* Mode word bits of a sample. Other bits are passed through untouched. */
#define ZVOICE_PREPARE 0x01 /* at load: made ready for the mixer now (see ZVOICE_Sample_Load) */
#define ZVOICE_8BITS 0x08
#define ZVOICE_16BITS 0x10
#define ZVOICE_MONO 0x20
#define ZVOICE_STEREO 0x40

/* Slot and channel numbers: -1 asks for any free one. Slots run from 0 to ZVOICE_MAX_SLOTS-1. */
#define ZVOICE_FREE (-1)
#define ZVOICE_MAX_SLOTS 1024

/* Codes that ZVOICE_GetError returns. The code stays until the next failure (or ZVOICE_Init). */
#define ZVOICE_ERR_NONE 0
#define ZVOICE_ERR_INIT 1          /* not allowed after ZVOICE_Init */
#define ZVOICE_ERR_UNINITIALIZED 2 /* needs ZVOICE_Init first */
#define ZVOICE_ERR_OUTPUT_INIT 3
#define ZVOICE_ERR_OUTPUT_IN_USE 4
#define ZVOICE_ERR_PLAY 5
#define ZVOICE_ERR_OUTPUT_FORMAT 6
#define ZVOICE_ERR_COOPERATIVE 7
#define ZVOICE_ERR_CREATE_BUFFER 8
#define ZVOICE_ERR_FILE_NOT_FOUND 9
#define ZVOICE_ERR_FILE_FORMAT 10 /* not a format the library knows */
#define ZVOICE_ERR_FILE_LOAD 11   /* known format, but it does not decode */
#define ZVOICE_ERR_MEMORY 12
#define ZVOICE_ERR_VERSION 13
#define ZVOICE_ERR_INVALID_PARAM 14 /* bad handle, slot, channel or argument */
#define ZVOICE_ERR_EAX 15
#define ZVOICE_ERR_CHANNEL_ALLOC 16 /* every channel is busy */
#define ZVOICE_ERR_RECORD 17
#define ZVOICE_ERR_CODEC 18
#define ZVOICE_ERR_NOT_A_FILE 19 /* the name is a folder, a named pipe, a device or a socket */

/* Defaults every loaded sample reports: volume 0..255, pan 0 (left) .. 128 (centre) .. 255
 * (right), priority 0..255; the frequency is the source file's sample rate. */
#define ZVOICE_DEFAULT_VOLUME 255
#define ZVOICE_DEFAULT_PAN 128
#define ZVOICE_DEFAULT_PRIORITY 128

/* Song master volume runs from 0 (silent) to ZTUNE_MAX_VOLUME, which is also the default. */
#define ZTUNE_MAX_VOLUME 256

/* The library's version (3.71 for this one). Cannot fail.
 * Threads: any thread, at any time, before ZVOICE_Init too; takes no lock. */
ZELVO_API float ZVOICE_GetVersion(void);
/* Opens the output named by the environment variable ZELVO_OUTPUT: "device" (the default; falls
 * back to "null" with one line on standard error when no device opens), "null", or "wav:PATH".
 * Returns 1 on success (the error code becomes ZVOICE_ERR_NONE), 0 on failure:
 * ZVOICE_ERR_INIT when already started, ZVOICE_ERR_INVALID_PARAM for a mix rate outside
 * 8000..192000 or channels outside 1..4096, ZVOICE_ERR_MEMORY, ZVOICE_ERR_OUTPUT_INIT when the
 * output cannot be opened or its thread cannot start. A failed Init leaves nothing started.
 * Threads: under the library's lock; starts the output's thread, which mixes from then on. */
ZELVO_API int ZVOICE_Init(int mix_rate, int max_channels, unsigned int flags);
/* The code of the last failure (ZVOICE_ERR_NONE after a successful ZVOICE_Init). Cannot fail.
 * Threads: any thread; the code is the calling thread's: a failure on another thread leaves it
 * as it was. */
ZELVO_API int ZVOICE_GetError(void);
/* The last failure in words where a file was at fault ("\"x.wav\": a named pipe, not a regular
 * file"), else ""; the text stays until the next failure. Cannot fail.
 * Threads: any thread; the text is the calling thread's, and the pointer valid until that
 * thread's next failing call. */
ZELVO_API const char* ZVOICE_GetErrorText(void);
/* Stops every sound and frees every sample, stream and song; their handles become invalid.
 * Returns nothing. On failure it sets ZVOICE_ERR_UNINITIALIZED without ZVOICE_Init,
 * ZVOICE_ERR_OUTPUT_INIT when the output's thread cannot be stopped.
 * Threads: under the library's lock; waits until the output's thread has ended. */
ZELVO_API void ZVOICE_Close(void);

/* Decodes WAV, AIFF, Ogg Vorbis and MP3 files. offset and length select a byte range of the file
 * holding a complete sound file (0, 0 = the whole file). 8-bit sources keep 8 bits, all others
 * decode to 16 bits; files with more than two channels are folded into stereo. The mode word
 * keeps the caller's bits other than the width and channel bits. Works before ZVOICE_Init too.
 * A sample is converted to the mixer's rate when it is first played; with ZVOICE_PREPARE in mode,
 * a sample of up to ten seconds loaded after ZVOICE_Init is converted at once instead, so that
 * its first play costs the caller nothing. A program that only reads samples (a bank builder)
 * leaves the bit out and pays for no conversion.
 * A slot that already holds a sample gets the new one and the old one is freed.
 * Returns the sample's handle, or 0: ZVOICE_ERR_INVALID_PARAM (no file name, a negative offset
 * or length, a slot outside -1..ZVOICE_MAX_SLOTS-1), ZVOICE_ERR_MEMORY (also: every slot taken),
 * ZVOICE_ERR_FILE_NOT_FOUND, ZVOICE_ERR_NOT_A_FILE, ZVOICE_ERR_FILE_FORMAT, ZVOICE_ERR_FILE_LOAD
 * (also: a decoder fault).
 * Threads: decodes on the calling thread outside the library's lock, so that loads on several
 * threads run side by side; the sample is taken in under the lock (a slot asked for by number
 * goes to the last load that finishes). */
ZELVO_API ZVOICE_SAMPLE ZVOICE_Sample_Load(int slot, const char* file, unsigned int mode,
                                           int offset, int length);
/* The sample in a slot, or 0 with ZVOICE_ERR_INVALID_PARAM for an empty or unknown slot.
 * Threads: under the library's lock. */
ZELVO_API ZVOICE_SAMPLE ZVOICE_Sample_Get(int slot);
/* Starts the sample from its beginning on a channel (ZVOICE_FREE: any free one) at its default
 * frequency, volume and pan. Returns the channel the sample plays on, or -1:
 * ZVOICE_ERR_UNINITIALIZED, ZVOICE_ERR_INVALID_PARAM (unknown sample or channel),
 * ZVOICE_ERR_CHANNEL_ALLOC (every channel busy), ZVOICE_ERR_MEMORY, ZVOICE_ERR_PLAY (the mixer
 * refused otherwise).
 * Threads: under the library's lock and the mixer's; the sound starts with the output thread's
 * next mix. */
ZELVO_API int ZVOICE_PlaySound(int channel, ZVOICE_SAMPLE sample);
/* The mode word, or 0 with ZVOICE_ERR_INVALID_PARAM for an unknown sample.
 * Threads: under the library's lock. */
ZELVO_API unsigned int ZVOICE_Sample_GetMode(ZVOICE_SAMPLE sample);
/* Length in frames, or 0 with ZVOICE_ERR_INVALID_PARAM for an unknown sample.
 * Threads: under the library's lock. */
ZELVO_API unsigned int ZVOICE_Sample_GetLength(ZVOICE_SAMPLE sample);
/* The sample's defaults (see ZVOICE_DEFAULT_VOLUME). Any out pointer may be null. Returns 1, or
 * 0 with ZVOICE_ERR_INVALID_PARAM for an unknown sample.
 * Threads: under the library's lock. */
ZELVO_API int ZVOICE_Sample_GetDefaults(ZVOICE_SAMPLE sample, int* frequency, int* volume, int* pan,
                                        int* priority);
/* Loop start and end in frames, from the file's own loop (WAV "smpl", AIFF markers). loop_end is
 * exclusive: one past the loop's last frame. Without loop data: 0 and the length. Returns 1, or
 * 0 with ZVOICE_ERR_INVALID_PARAM for an unknown sample.
 * Threads: under the library's lock. */
ZELVO_API int ZVOICE_Sample_GetLoopPoints(ZVOICE_SAMPLE sample, int* loop_start, int* loop_end);
/* offset and length in bytes; ptr1 addresses the whole decoded sample as interleaved signed
 * frames (8 or 16 bits by the mode word); ptr2/len2 are always null/0 here. With offset > 0,
 * ptr1 points that many bytes in; length 0 means up to the end, and a length past the end is
 * cut to it (len1 tells). The data stays valid until the sample is freed. Returns 1, or 0 with
 * ZVOICE_ERR_INVALID_PARAM (unknown sample, null ptr1, negative offset or length, an offset at or
 * past the end).
 * Threads: under the library's lock; the data may be read on any thread while the sample
 * lives. */
ZELVO_API int ZVOICE_Sample_Lock(ZVOICE_SAMPLE sample, int offset, int length, void** ptr1,
                                 void** ptr2, unsigned int* len1, unsigned int* len2);
/* Ends a ZVOICE_Sample_Lock: what the caller wrote into the data is what later plays of the
 * sample sound (voices already playing keep the sound they started with). Returns 1, or 0 with
 * ZVOICE_ERR_INVALID_PARAM when ptr1 is not inside the sample's data.
 * Threads: under the library's lock. */
ZELVO_API int ZVOICE_Sample_Unlock(ZVOICE_SAMPLE sample, void* ptr1, void* ptr2, unsigned int len1,
                                   unsigned int len2);
/* Frees the sample and empties its slot; a channel playing it stops. Returns nothing. On
 * failure it sets ZVOICE_ERR_INVALID_PARAM for an unknown sample or a stream's sample (it goes
 * with its stream).
 * Threads: under the library's lock. */
ZELVO_API void ZVOICE_Sample_Free(ZVOICE_SAMPLE sample);

/* A stream decodes its file like ZVOICE_Sample_Load, and fails as it does (returning 0); its
 * sample belongs to the stream and is freed by ZVOICE_Stream_Close. Returns the stream's handle.
 * Threads: decodes on the calling thread outside the library's lock, as ZVOICE_Sample_Load does;
 * the stream is taken in under the lock. */
ZELVO_API ZVOICE_STREAM ZVOICE_Stream_Open(const char* file, unsigned int mode, int offset,
                                           int length);
/* The stream's sample, or 0 with ZVOICE_ERR_INVALID_PARAM for an unknown stream.
 * Threads: under the library's lock. */
ZELVO_API ZVOICE_SAMPLE ZVOICE_Stream_GetSample(ZVOICE_STREAM stream);
/* Frees the stream and its sample. Returns 1, or 0 with ZVOICE_ERR_INVALID_PARAM for an
 * unknown stream.
 * Threads: under the library's lock. */
ZELVO_API int ZVOICE_Stream_Close(ZVOICE_STREAM stream);

/* Songs: MOD and IT modules, and standard MIDI files played with a General MIDI SoundFont (the
 * file named by ZELVO_SOUNDFONT, else the system's default one). Needs ZVOICE_Init. Songs loop
 * until stopped; ZTUNE_PlaySong starts from the beginning. */
/* Returns the song's handle, or 0: ZVOICE_ERR_UNINITIALIZED, ZVOICE_ERR_INVALID_PARAM (no file
 * name), ZVOICE_ERR_FILE_NOT_FOUND, ZVOICE_ERR_NOT_A_FILE, ZVOICE_ERR_FILE_FORMAT,
 * ZVOICE_ERR_FILE_LOAD (also: a decoder fault, or a MIDI file the synthesiser cannot play within
 * bounded work), ZVOICE_ERR_MEMORY. The song is stopped, at ZTUNE_MAX_VOLUME.
 * ZVOICE_ERR_UNINITIALIZED too when ZVOICE_Close came while the file was decoded.
 * Threads: decodes on the calling thread outside the library's lock (the first song of its kind
 * opens libopenmpt or FluidSynth), and takes the song in under it; the output thread mixes it
 * once it plays. */
ZELVO_API ZTUNE_SONG ZTUNE_LoadSong(const char* file);
/* The song's volume (a fade is a series of these), start from the beginning, and stop. These
 * three return 1, or 0 with ZVOICE_ERR_INVALID_PARAM for an unknown song (or a volume outside
 * 0..ZTUNE_MAX_VOLUME), ZVOICE_ERR_PLAY when the system refuses the mixer's lock.
 * Threads: under the library's lock and the mixer's; the change is heard from the output
 * thread's next mix. */
ZELVO_API int ZTUNE_SetMasterVolume(ZTUNE_SONG song, int volume);
ZELVO_API int ZTUNE_PlaySong(ZTUNE_SONG song);
ZELVO_API int ZTUNE_StopSong(ZTUNE_SONG song);

#ifdef __cplusplus
}
#endif

#endif
