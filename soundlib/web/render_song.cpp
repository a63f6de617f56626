// SPDX-License-Identifier: MIT
// Renders one pass of a song (MOD, IT or MIDI) with the library's own players into an Ogg
// Vorbis file, for the browser backend: the page plays the rendered song and needs neither the
// module player nor the MIDI synthesiser. The song is rendered at full volume through the
// mixer's limiter, as the native library plays it; the page applies the song's volume.
// Usage: zelvo_render_song SONG OUT.ogg [RATE]
// Prints one line: the file written, its frames and seconds. Exit code 1 on any failure.
#include "soundlib/mixer.h"
#include "soundlib/song.h"

#include "files/writing.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Small blocks, so that a MIDI pass (whose end is seen at the block after its last event) ends
// within a few milliseconds of its last event.
constexpr int BLOCK = 64;
// A pass longer than this is a song that never ends on its own.
constexpr int MAX_SECONDS = 600;
constexpr double VORBIS_QUALITY = 0.4;
constexpr sf_count_t WRITE_FRAMES = 4096;

int fail(const std::string& line) {
    std::fprintf(stderr, "zelvo_render_song: %s\n", line.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return fail("usage: zelvo_render_song SONG OUT.ogg [RATE]");
    const std::string in = argv[1], out = argv[2];
    const int rate = argc == 4 ? std::atoi(argv[3]) : 32000;
    if (rate < 8000 || rate > 192000) return fail("the rate must be 8000..192000");

    int error = 0;
    std::string why;
    std::unique_ptr<zelvo::Song> song = zelvo::load_song(in.c_str(), rate, error, &why);
    if (!song)
        return fail("cannot load \"" + in + "\" (code " + std::to_string(error) + ")" +
                    (why.empty() ? "" : ": " + why));
    song->once = true;

    std::vector<float> pcm;
    std::vector<float> block(size_t(BLOCK) * 2);
    for (;;) {
        std::fill(block.begin(), block.end(), 0.0f);
        const int got = song->render_add(block.data(), BLOCK, 1.0f);
        for (int i = 0; i < got * 2; ++i)
            pcm.push_back(zelvo::soft_limit(block[size_t(i)]));
        if (got < BLOCK) break;
        if (pcm.size() / 2 > size_t(MAX_SECONDS) * size_t(rate))
            return fail("\"" + in + "\" plays longer than " + std::to_string(MAX_SECONDS) +
                        " seconds");
    }
    const sf_count_t frames = sf_count_t(pcm.size() / 2);
    if (frames == 0) return fail("\"" + in + "\" renders to nothing");

    KeptFile file(out);
    if (!file.open(why)) return fail("cannot write \"" + out + "\": " + why);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    // The kept file's descriptor: libsndfile writes and seeks in it, the kept file commits it.
    SNDFILE* sf = sf_open_fd(file.fd(), SFM_WRITE, &info, 0);
    if (!sf) return fail("cannot encode \"" + out + "\": " + sf_strerror(nullptr));
    double quality = VORBIS_QUALITY;
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In pieces: the Vorbis encoder is handed a block at a time (one call with a whole song
    // overruns it).
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t piece = std::min<sf_count_t>(WRITE_FRAMES, frames - written);
        if (sf_writef_float(sf, pcm.data() + written * 2, piece) != piece) break;
        written += piece;
    }
    const int closed = sf_close(sf);
    if (written != frames || closed != 0) return fail("cannot encode \"" + out + "\"");
    if (!file.commit(why)) return fail("cannot write \"" + out + "\": " + why);
    std::printf("%s: %lld frames, %.3f seconds at %d Hz\n", out.c_str(), (long long)frames,
                double(frames) / rate, rate);
    return 0;
}
