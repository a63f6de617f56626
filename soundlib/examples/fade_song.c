/* SPDX-License-Identifier: MIT */
/* Loads a song (MOD, IT or MIDI), plays it for a while at full volume, then fades it out and
 * stops it.
 *   fade_song FILE [SECONDS]    (SECONDS: how long it plays, and how long the fade takes;
 *                                default 3)
 * The output is the one ZELVO_OUTPUT names, as for play_sample. */
#define _POSIX_C_SOURCE 199309L
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <zelvo.h>

static void wait_seconds(double seconds) {
    struct timespec wait;
    wait.tv_sec = (time_t)seconds;
    wait.tv_nsec = (long)((seconds - (double)wait.tv_sec) * 1e9);
    nanosleep(&wait, NULL);
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: fade_song FILE [SECONDS]\n");
        return 2;
    }
    const double seconds = argc == 3 ? atof(argv[2]) : 3.0;
    if (!(seconds >= 0 && seconds <= 3600)) {
        fprintf(stderr, "fade_song: SECONDS from 0 to 3600\n");
        return 2;
    }
    if (!ZVOICE_Init(44100, 8, 0)) {
        fprintf(stderr, "fade_song: the library did not start (error %d)\n", ZVOICE_GetError());
        return 1;
    }
    /* Songs need ZVOICE_Init first; a MIDI file also needs a SoundFont (ZELVO_SOUNDFONT). */
    const ZTUNE_SONG song = ZTUNE_LoadSong(argv[1]);
    if (!song || !ZTUNE_PlaySong(song)) {
        fprintf(stderr, "fade_song: %s does not play (error %d)\n", argv[1], ZVOICE_GetError());
        ZVOICE_Close();
        return 1;
    }
    printf("%s: playing\n", argv[1]);
    wait_seconds(seconds);

    /* A fade is a series of volume changes; the output thread hears each from its next mix. */
    const int steps = 32;
    for (int step = steps - 1; step >= 0; --step) {
        if (!ZTUNE_SetMasterVolume(song, ZTUNE_MAX_VOLUME * step / steps)) {
            fprintf(stderr, "fade_song: the volume did not change (error %d)\n", ZVOICE_GetError());
            ZVOICE_Close();
            return 1;
        }
        wait_seconds(seconds / steps);
    }
    ZTUNE_StopSong(song);
    printf("%s: faded out and stopped\n", argv[1]);
    ZVOICE_Close(); /* frees the song too */
    return 0;
}
