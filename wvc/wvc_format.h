// SPDX-License-Identifier: MIT
// Byte layout of WVC banks: the file header, the full and small sample headers and the DSP
// ADPCM parameter records, with their little-endian (records: big-endian) serialisation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The platforms and sample formats a bank is made for: they decide its mode words.
enum Platform : int32_t {
    PLATFORM_PS2 = 0,
    PLATFORM_GAMECUBE = 1,
    PLATFORM_XBOX = 2,
    PLATFORM_CROSS = 3,
};
constexpr int PLATFORM_COUNT = 4;

enum SampleFormat : int32_t {
    FORMAT_VAG = 0,
    FORMAT_GCADPCM = 1,
    FORMAT_XADPCM = 2,
    FORMAT_PCM = 3,
    FORMAT_SOURCE = 4,
    FORMAT_IMA_ADPCM = 5,
    FORMAT_OGG = 6,
    FORMAT_MP3 = 7,
};
constexpr int FORMAT_COUNT = 8;

constexpr uint32_t WVC_VERSION = 0x00030000;
constexpr uint32_t WVC_FLAG_SOURCE_FORMAT = 1;
constexpr uint32_t WVC_FLAG_BASIC_HEADERS = 2;

constexpr int WVC_FILE_HEADER_SIZE = 24;
constexpr int WVC_SAMPLE_HEADER_SIZE = 64;
constexpr int WVC_SMALL_SAMPLE_HEADER_SIZE = 8;
constexpr int WVC_DSP_INFO_SIZE = 46;
constexpr int WVC_NAME_SIZE = 30;

// Mode word bits the builder reads or sets.
constexpr uint32_t WVC_MODE_8BITS = 0x8;
constexpr uint32_t WVC_MODE_16BITS = 0x10;
constexpr uint32_t WVC_MODE_MONO = 0x20;
constexpr uint32_t WVC_MODE_STEREO = 0x40;
constexpr uint32_t WVC_MODE_INTERLEAVED = 0x4000000;
// The codec of the console and ADPCM formats (none of them: PCM, or a source copy).
constexpr uint32_t WVC_MODE_VAG = 0x800000;
constexpr uint32_t WVC_MODE_GCADPCM = 0x2000000;
constexpr uint32_t WVC_MODE_IMA_ADPCM = 0x400000; // Xbox ADPCM and the cross-platform IMA ADPCM
// Set on console formats only, which tells Xbox ADPCM from the cross-platform IMA ADPCM: the
// first for stereo and interleaved samples, the second for mono ones.
constexpr uint32_t WVC_MODE_CONSOLE_MULTI = 0x80000;
constexpr uint32_t WVC_MODE_CONSOLE_MONO = 0x1000;

struct WvcFileHeader {
    char id[4] = {0, 0, 0, 0};
    int32_t num_samples = 0;
    int32_t sample_headers_size = 0;
    int32_t data_size = 0;
    uint32_t version = 0;
    uint32_t flags = 0;
};

struct WvcSampleHeader {
    uint16_t size = 0;
    char name[WVC_NAME_SIZE] = {};
    uint32_t length_samples = 0;
    uint32_t length_bytes = 0;
    uint32_t loop_start = 0;
    uint32_t loop_end = 0;
    uint32_t mode = 0;
    int32_t default_frequency = 0;
    uint16_t default_volume = 0;
    int16_t default_pan = 0;
    uint16_t default_priority = 0;
    uint16_t num_channels = 0;
};

struct WvcSmallSampleHeader {
    uint32_t length_samples = 0;
    uint32_t length_bytes = 0;
};

// One per channel of a GameCube DSP ADPCM sample. The encoder fills it in host order; the
// bank holds every word big-endian.
struct DspAdpcmInfo {
    uint16_t coef[16] = {};
    uint16_t gain = 0;
    uint16_t pred_scale = 0;
    uint16_t yn1 = 0;
    uint16_t yn2 = 0;
    uint16_t loop_pred_scale = 0;
    uint16_t loop_yn1 = 0;
    uint16_t loop_yn2 = 0;
};

std::array<uint8_t, WVC_FILE_HEADER_SIZE> serialize(const WvcFileHeader& h);
std::array<uint8_t, WVC_SAMPLE_HEADER_SIZE> serialize(const WvcSampleHeader& h);
std::array<uint8_t, WVC_SMALL_SAMPLE_HEADER_SIZE> serialize(const WvcSmallSampleHeader& h);
// The 23 words, each big-endian.
std::array<uint8_t, WVC_DSP_INFO_SIZE> serialize(const DspAdpcmInfo& info);

// Reading back what serialize wrote.
WvcFileHeader parse_file_header(std::span<const uint8_t, WVC_FILE_HEADER_SIZE> bytes);
WvcSampleHeader parse_sample_header(std::span<const uint8_t, WVC_SAMPLE_HEADER_SIZE> bytes);
WvcSmallSampleHeader
parse_small_sample_header(std::span<const uint8_t, WVC_SMALL_SAMPLE_HEADER_SIZE> bytes);
DspAdpcmInfo parse_dsp_info(std::span<const uint8_t, WVC_DSP_INFO_SIZE> bytes);

// CRC-32 (the common reflected polynomial 0xEDB88320), continued from crc over more bytes.
uint32_t wvc_crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
// The CRC-32 of the first `bytes` bytes of the file fd, read with pread (its position does not
// matter); false when it holds fewer or cannot be read, also when it is cut short while it is
// read.
bool wvc_file_crc32(int fd, uint64_t bytes, uint32_t& crc);
// The CRC-32 of two runs of bytes one after the other, from the CRC-32 of each and the length of
// the second.
uint32_t wvc_crc32_combine(uint32_t first, uint32_t second, uint64_t second_size);

// The line of a C header that says which bank it belongs to: the bank's size and CRC-32.
std::string bank_record_line(uint64_t bank_size, uint32_t bank_crc);
// Finds that line in a header's text: false when it has none.
bool find_bank_record(std::string_view header_text, uint64_t& bank_size, uint32_t& bank_crc);
