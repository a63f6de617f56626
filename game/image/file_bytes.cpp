// SPDX-License-Identifier: MIT
#include "game/image/file_bytes.h"

#include "files/reading.h"

namespace {
// No picture of ours comes near this; it keeps a mistaken path (a device, a huge file) from
// exhausting memory.
constexpr uint64_t MAX_FILE_BYTES = 256ull << 20;
} // namespace

std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, bool* opened) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!read_outside_file(path, MAX_FILE_BYTES, bytes, why, opened)) return std::nullopt;
    return bytes;
}
