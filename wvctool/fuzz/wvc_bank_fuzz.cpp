// SPDX-License-Identifier: MIT
// Fuzz target: any bytes as a bank (read, described, every sample decoded and written as a WAV
// file in memory) and as its C header, without reading or writing out of range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "wvc/bank_reader.h"
#include "wvctool/commands.h"
#include "wvctool/header_defines.h"
#include "wvctool/sample_decode.h"
#include "wvctool/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const Bank bank = read_bank(file);
    if (!bank.readable && bank.problems.empty()) std::abort();
    bank_info_text(bank, "bank.wvc");
    bank_info_json(bank, "bank.wvc");
    for (const BankSample& s : bank.samples) {
        // Decoding is bounded by the file even where the headers lie.
        const std::vector<int16_t> frames = decode_sample(s, file);
        if (frames.size() > size * 4) std::abort();
        if (bank.problems.empty()) {
            std::vector<uint8_t> wav;
            wav_file_bytes(frames, s.channels, uint32_t(s.header.default_frequency),
                           {s.header.loop_start, s.header.loop_end}, wav);
        }
    }
    const auto defines =
        parse_header_defines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (bank.readable) check_header_defines(defines, bank, builder_define_names(bank, "b.wvc"));
    uint64_t bank_size = 0;
    uint32_t bank_crc = 0;
    find_bank_record(std::string_view(reinterpret_cast<const char*>(data), size), bank_size,
                     bank_crc);
    return 0;
}
