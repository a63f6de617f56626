// SPDX-License-Identifier: MIT
// Reads a WVC bank from its bytes: every header, where each sample's data lies and which codec
// it holds, and every way the bank contradicts itself or the file. A bank is outside data:
// nothing here reads past the bytes it was given, whatever the headers say.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wvc/wvc_format.h"

enum class Codec { PCM8, PCM16, VAG, GCADPCM, IMA_ADPCM, XBOX_ADPCM, SOURCE, UNKNOWN };

const char* codec_name(Codec codec);

struct BankSample {
    int index = 0;
    // A small header's sample carries the attributes of the bank's first sample, its own
    // lengths and an empty name.
    WvcSampleHeader header;
    bool small = false;
    uint64_t header_offset = 0;
    Codec codec = Codec::UNKNOWN;
    bool interleaved = false;
    int channels = 1; // channels of the data: num_channels, at least 1
    std::vector<DspAdpcmInfo> dsp;
    uint64_t data_offset = 0;
};

struct Bank {
    WvcFileHeader header;
    uint64_t file_size = 0;
    uint64_t data_start = 0; // 24 + sample_headers_size
    uint64_t data_end = 0;   // data_start + data_size
    uint64_t padding = 0;    // zero bytes after the data (GameCube banks)
    // False when the headers cannot be followed at all (not a bank, headers past the end);
    // samples then holds only the ones read before that point.
    bool readable = false;
    std::vector<BankSample> samples;
    // One line per contradiction, in file order; empty when the bank is whole.
    std::vector<std::string> problems;
};

Bank read_bank(std::span<const uint8_t> file);

// The sample's name field as text (at most 30 characters; empty for a small header).
std::string sample_name(const BankSample& sample);

// How the sample is called in messages: "sample 3 (boom.wav)".
std::string sample_label(const BankSample& sample);
