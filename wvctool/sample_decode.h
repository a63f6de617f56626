// SPDX-License-Identifier: MIT
// Decodes one sample of a bank back to 16-bit frames with the same codecs the builder encodes
// with.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "wvc/bank_reader.h"

// The sample's frames, interleaved by channel (length_samples × channels values; 8-bit values
// widened by 256). Reads only the sample's own bytes that lie inside `file`; a sample whose data
// falls short gives fewer frames. Source copies give nothing: they are not decoded.
std::vector<int16_t> decode_sample(const BankSample& sample, std::span<const uint8_t> file);
