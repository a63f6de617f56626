// SPDX-License-Identifier: MIT
// Writes banks of every codec, with full and small headers, into the folder named on the
// command line: the seeds of the bank reader's fuzz target.
#include "platform/help_option.h"
#include <cstdio>
#include <filesystem>

#include "wvctool/tests/bank_maker.h"

int main(int argc, char** argv) {
    if (help_asked(argc, argv, "usage: wvc_fuzz_seeds DIR\n")) return 0;
    if (argc != 2) return 2;
    std::filesystem::create_directories(argv[1]);
    int n = 0;
    for (Codec codec : {Codec::PCM16, Codec::PCM8, Codec::VAG, Codec::GCADPCM, Codec::IMA_ADPCM,
                        Codec::XBOX_ADPCM, Codec::SOURCE})
        for (int channels = 1; channels <= 2; ++channels) {
            wvc_test::MadeSample s = wvc_test::made("first.wav", codec, channels, 200, 60);
            s.source_bytes = "RIFF....WAVE";
            wvc_test::MadeSample t = s;
            t.name = "2nd.wav";
            t.frames.resize(t.frames.size() / 2);
            const std::vector<uint8_t> bank = wvc_test::make_bank({s, t}, channels == 2);
            const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) return 1;
            std::fwrite(bank.data(), 1, bank.size(), f);
            if (std::fclose(f) != 0) return 1;
        }
    return 0;
}
