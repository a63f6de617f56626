// SPDX-License-Identifier: MIT
#include "bankbuilder/settings.h"

// All three flags start false, so until they are set, platform_available reports only
// PLATFORM_CROSS as available.
EncoderLibraries encoder_libraries;

// Each row is indexed by platform value and read up to its first -1. A row's first entry is the
// format select_platform_and_format picks when the current format is not in that row.
const int32_t platform_formats[PLATFORM_COUNT][PLATFORM_ROW_SIZE] = {
    {FORMAT_VAG, FORMAT_PCM, -1, -1, -1, -1, -1, -1},
    {FORMAT_GCADPCM, FORMAT_PCM, -1, -1, -1, -1, -1, -1},
    {FORMAT_XADPCM, FORMAT_PCM, -1, -1, -1, -1, -1, -1},
    {FORMAT_PCM, FORMAT_IMA_ADPCM, FORMAT_SOURCE, -1, -1, -1, -1, -1},
};

namespace {
// Indexed by platform value, so the order has to follow the PLATFORM_ constants.
const char* const PLATFORM_NAMES[PLATFORM_COUNT] = {"PlayStation 2", "GameCube", "Xbox",
                                                    "Cross-platform"};
// Indexed by format value, so the order has to follow the FORMAT_ constants. PlayStation 2's PCM
// label is swapped in by format_name instead of being stored here.
const char* const FORMAT_NAMES[FORMAT_COUNT] = {
    "VAG (SPU2) (3.5:1)",     "GCADPCM (3.5:1)",   "XADPCM (3.5:1)", "PCM (1:1)",
    "Retain original format", "IMA ADPCM (3.5:1)", "Ogg Vorbis",     "MP3"};

// Guards every table lookup that is indexed by platform.
bool valid_platform(int32_t platform) {
    return platform >= 0 && platform < PLATFORM_COUNT;
}
} // namespace

const char* platform_name(int32_t platform) {
    // An out-of-range platform gives an empty name rather than a read past the table, so
    // platform_unavailable_text then shows empty quotes.
    return valid_platform(platform) ? PLATFORM_NAMES[platform] : "";
}

const char* format_name(int32_t platform, int32_t format) {
    // The format is range-checked before FORMAT_NAMES is indexed. The platform is not checked
    // here, because it only selects the PlayStation 2 label.
    if (format < 0 || format >= FORMAT_COUNT) return "";
    if (platform == PLATFORM_PS2 && format == FORMAT_PCM) return "PCM (IOP) (1:1)";
    return FORMAT_NAMES[format];
}

std::vector<int32_t> platform_format_list(int32_t platform) {
    std::vector<int32_t> list;
    if (!valid_platform(platform)) return list;
    // Stops at the first -1 or after all eight entries, whichever comes first; the cross-platform
    // row, for example, yields three formats.
    for (int i = 0; i < PLATFORM_ROW_SIZE && platform_formats[platform][i] != -1; ++i)
        list.push_back(platform_formats[platform][i]);
    return list;
}

bool format_allowed(int32_t platform, int32_t format) {
    // The list is rebuilt on every call. An invalid platform gives an empty list, so no format is
    // allowed for it.
    for (int32_t f : platform_format_list(platform))
        if (f == format) return true;
    return false;
}

bool platform_available(int32_t platform) {
    // Each optional platform depends on the encoder it needs, while the cross platform needs none
    // and is always offered.
    switch (platform) {
    case PLATFORM_PS2:
        return encoder_libraries.vag_loaded;
    case PLATFORM_GAMECUBE:
        return encoder_libraries.dsp_loaded;
    case PLATFORM_XBOX:
        return encoder_libraries.xdk_set;
    case PLATFORM_CROSS:
        return true;
    default:
        return false;
    }
}

std::vector<int32_t> available_platforms() {
    std::vector<int32_t> list;
    // Kept in ascending platform order, which makes front() the lowest available platform value.
    for (int32_t p = 0; p < PLATFORM_COUNT; ++p)
        if (platform_available(p)) list.push_back(p);
    return list;
}

std::string platform_unavailable_text(int32_t platform) {
    // Any other value, including the cross platform, gets the "unknown" reason.
    const char* why =
        platform == PLATFORM_PS2        ? "the VAG encoder library libencvag.so could not be loaded"
        : platform == PLATFORM_GAMECUBE ? "the DSP ADPCM library libdsptool.so could not be loaded"
        : platform == PLATFORM_XBOX     ? "the environment variable XDK is not set"
                                        : "it is unknown";
    return std::string("The platform \"") + platform_name(platform) +
           "\" is not available: " + why + ". Nothing was built.";
}

bool interleave_allowed(int32_t platform, int32_t format) {
    // Each console allows its own ADPCM format plus PCM, but the cross platform allows only PCM,
    // so IMA ADPCM and the source format can never be interleaved.
    switch (platform) {
    case PLATFORM_PS2:
        return format == FORMAT_VAG || format == FORMAT_PCM;
    case PLATFORM_GAMECUBE:
        return format == FORMAT_GCADPCM || format == FORMAT_PCM;
    case PLATFORM_XBOX:
        return format == FORMAT_XADPCM || format == FORMAT_PCM;
    case PLATFORM_CROSS:
        return format == FORMAT_PCM;
    default:
        return false;
    }
}

bool select_platform_and_format(BuildSettings& settings) {
    // Recomputed from encoder_libraries on every call, so a library that failed to load removes
    // its platform here.
    std::vector<int32_t> platforms = available_platforms();
    if (platforms.empty()) return false;
    bool found = false;
    // A platform that is no longer available is replaced by the first one that is; for example,
    // PlayStation 2 without the VAG library falls to the next available platform.
    for (int32_t p : platforms)
        found = found || p == settings.platform;
    if (!found) settings.platform = platforms.front();
    // The format is checked against the row of the platform that may just have changed. Moving
    // from PlayStation 2 to the cross platform leaves FORMAT_VAG unmatched, so the format becomes
    // that row's first entry, FORMAT_PCM.
    std::vector<int32_t> formats = platform_format_list(settings.platform);
    found = false;
    for (int32_t f : formats)
        found = found || f == settings.format;
    if (!found) settings.format = formats.front();
    return true;
}

const char* source_box_label(bool use_file_list) {
    return use_file_list ? "Source File List" : "Source Data Directory";
}

const char* dest_box_label(int32_t build_mode) {
    // Single and interleaved builds both write one file; only the multiple mode writes into a
    // directory.
    return build_mode == BUILD_MULTIPLE ? "Destination Directory" : "Destination File";
}
