// SPDX-License-Identifier: MIT
// The lightmap cache: one 24-bit uncompressed TGA per surface under data/, read back instead of
// computing the lightmap again. Only a file that is exactly what the builder writes is used.
#pragma once

#include "game/image/image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// "data/lm_" + name + ".tga", relative to the working directory.
std::string lightmap_cache_path(const std::string& surface_name);

// Where computed lightmaps are written when the data folder is not the game's to write (an
// installed game: the user's cache folder); empty to write them to data/ itself.
extern std::string lightmap_cache_folder;

// False for an installed game: its data folder holds only the shipped lightmaps and is never
// written, so without a cache folder of the user's a computed lightmap is used and not kept.
extern bool lightmap_data_writable;

// The file a computed lightmap is written to: in lightmap_cache_folder when it is set, else
// lightmap_cache_path.
std::string lightmap_written_path(const std::string& surface_name);

// The shipped file, then the written one, that exist; "" for none.
std::string lightmap_cached_file(const std::string& surface_name);

// The cache picture in bytes: an uncompressed true-colour TGA of 24 bits, size x size pixels,
// complete. Anything else (another size or depth, run-length, a colour map, a short file) is
// refused, and the lightmap is computed again. Never reads outside [data, data + size).
std::unique_ptr<Image> decode_lightmap_cache(const uint8_t* data, std::size_t bytes, int size);

// The cache file of that path, or null. A file that cannot be opened reports "Unable to load
// TGA File!" on standard error, as every TGA read of the game does.
std::unique_ptr<Image> read_lightmap_cache(const std::string& path, int size);
