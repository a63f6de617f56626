/* SPDX-License-Identifier: MIT */
/* Plays a sound file once through the sound library and waits until it has played.
 *   play_sample FILE
 * The output is the one ZELVO_OUTPUT names: the audio device by default, "null" for none,
 * "wav:PATH" to write the mix into a WAV file. */
#define _POSIX_C_SOURCE 199309L
#include <stdio.h>
#include <time.h>
#include <zelvo.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: play_sample FILE\n");
        return 2;
    }
    printf("zelvo %.2f\n", ZVOICE_GetVersion());
    /* 44100 Hz, eight channels: room for eight sounds at once. */
    if (!ZVOICE_Init(44100, 8, 0)) {
        fprintf(stderr, "play_sample: the library did not start (error %d)\n", ZVOICE_GetError());
        return 1;
    }
    const ZVOICE_SAMPLE sample = ZVOICE_Sample_Load(ZVOICE_FREE, argv[1], 0, 0, 0);
    if (!sample) {
        fprintf(stderr, "play_sample: %s does not load (error %d)\n", argv[1], ZVOICE_GetError());
        ZVOICE_Close();
        return 1;
    }
    int rate = 0;
    ZVOICE_Sample_GetDefaults(sample, &rate, NULL, NULL, NULL);
    const unsigned int frames = ZVOICE_Sample_GetLength(sample);
    const unsigned int mode = ZVOICE_Sample_GetMode(sample);
    const int channel = ZVOICE_PlaySound(ZVOICE_FREE, sample);
    if (channel < 0) {
        fprintf(stderr, "play_sample: it does not play (error %d)\n", ZVOICE_GetError());
        ZVOICE_Close();
        return 1;
    }
    printf("%s: %u frames at %d Hz, %s, %d bits, on channel %d\n", argv[1], frames, rate,
           (mode & ZVOICE_STEREO) ? "stereo" : "mono", (mode & ZVOICE_16BITS) ? 16 : 8, channel);

    /* The output's thread mixes the sound meanwhile; the program only has to stay. */
    const double seconds = rate > 0 ? (double)frames / rate : 0;
    struct timespec wait;
    wait.tv_sec = (time_t)seconds;
    wait.tv_nsec = (long)((seconds - (double)wait.tv_sec) * 1e9);
    nanosleep(&wait, NULL);

    ZVOICE_Close(); /* frees the sample too */
    return 0;
}
