// SPDX-License-Identifier: MIT
// The builder's settings record and the tables that decide which platforms and formats exist
// and which combinations may be built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wvc/wvc_format.h"

enum BuildMode : int32_t { BUILD_SINGLE = 0, BUILD_MULTIPLE = 1, BUILD_INTERLEAVED = 2 };

struct BuildSettings {
    std::string source_path;
    std::string dest_path;
    int32_t build_mode = BUILD_SINGLE;
    bool rebuild_tree = false;
    bool use_file_list = false;
    int32_t platform = PLATFORM_PS2;
    int32_t format = FORMAT_VAG;
    bool basic_headers = false;
    bool reverb_core0 = true;
    bool reverb_core1 = true;
    bool command_line_mode = false;
    bool hidden = false;
    // How a build runs rather than what it makes (the bank's bytes never depend on them).
    // Worker threads that encode: 0 for one per core (-j).
    int32_t jobs = 0;
    // Encoded samples are taken from and kept in the conversion cache (--no-cache clears it).
    bool use_cache = true;
    // The cache folder's size limit in bytes (saved as "cachelimit", in MiB).
    uint64_t cache_limit = uint64_t(1) << 30;
    // --clear-cache: the cache is emptied before anything else; clear_cache_only when the
    // command line asks for nothing more.
    bool clear_cache = false;
    bool clear_cache_only = false;
    // --depfile: where the build writes its dependency rule (empty for none).
    std::string depfile;
    // -q: -1 (errors only), -v: 1 (a line per file); 0 as it always was.
    int32_t verbosity = 0;
};

// Which optional platforms can be offered. load_encoder_libraries fills the first two; the
// third is the "XDK" environment variable having a non-empty value.
struct EncoderLibraries {
    bool vag_loaded = false;
    bool dsp_loaded = false;
    bool xdk_set = false;
};
extern EncoderLibraries encoder_libraries;

// Eight entries per platform, terminated by -1 (the terminator counts as one of the eight).
constexpr int PLATFORM_ROW_SIZE = 8;
extern const int32_t platform_formats[PLATFORM_COUNT][PLATFORM_ROW_SIZE];

const char* platform_name(int32_t platform);
// The label shown in the format list; PCM reads "PCM (IOP) (1:1)" on PlayStation 2.
const char* format_name(int32_t platform, int32_t format);

bool format_allowed(int32_t platform, int32_t format);
bool platform_available(int32_t platform);
// The formats offered for a platform, in list order (empty for an unknown platform).
std::vector<int32_t> platform_format_list(int32_t platform);
// The available platforms in list order.
std::vector<int32_t> available_platforms();
// Why a platform is not available here, as one sentence naming it.
std::string platform_unavailable_text(int32_t platform);
// Whether the build mode "interleaved" may be chosen for this platform and format.
bool interleave_allowed(int32_t platform, int32_t format);

// The list selection rule: keep the platform (and then the format) when it is offered, else
// take the first entry of the list. Returns false when no platform at all is available.
bool select_platform_and_format(BuildSettings& settings);

// Labels of the window that follow from the settings.
const char* source_box_label(bool use_file_list);
const char* dest_box_label(int32_t build_mode);
