// SPDX-License-Identifier: MIT
// What the bytes a build's codec makes depend on besides the source: the code of the encoder, the
// codec libraries and the sound library, and the codec settings, as text for the cache's keys.
#pragma once

#include <string>

#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/encoder.h"
#include "bankbuilder/settings.h"

// The identity of the encoder's output under these settings; empty when one of the files of the
// code cannot be read (then nothing is cached).
std::string conversion_identity(const BuildSettings& settings, EncoderFunction encode,
                                const EncoderLibraryFunctions& libraries,
                                const ConversionCache& cache);
