// SPDX-License-Identifier: MIT
// The GameCube DSP ADPCM encoder: each channel through the DSP library, its parameter record
// kept for the bank (and its debug text), channels interleaved in 2-byte pieces.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>
#include <vector>

#include "bankbuilder/encode/encoder_libraries.h"
#include "bankbuilder/encode/piece_writer.h"
#include "bankbuilder/encode/sample_access.h"
#include "bankbuilder/encode/side_by_side.h"
#include "bankbuilder/encoder.h"
#include "wvc/bank_writer.h"

namespace {
// Why the sample cannot be coded (the warning, naming path), or empty; size is the coded bytes
// of one channel.
std::string dsp_refusal(const BankContext& bank, const std::string& path,
                        const SampleLayout& layout, uint32_t& size) {
    if (layout.value_bytes == 1)
        return path + " - ERROR!  File contains an 8bit sample! Only 16bit samples are supported";
    const EncoderLibraryFunctions& fn = bank.libraries;
    if (!fn.dsp_encode || !fn.dsp_loop_context || !fn.dsp_bytes)
        return path + " - ERROR!  The DSP ADPCM encoder library is not loaded";
    size = fn.dsp_bytes(layout.length);
    const int stride_estimate = std::max({bank.interleave_channels, layout.channels, 1});
    if (uint64_t{size} * stride_estimate > INT32_MAX)
        return path + " - ERROR!  File is too long for a bank";
    return "";
}

// Codes each channel whole through the library (values: the channels one after the other) and
// places it in 2-byte pieces from start, channel k at the bank's position interleave_offset + k
// of every frame, its parameter record beside the others of the bank.
void code_channels(BankContext& bank, int16_t* values, const SampleLayout& layout, uint32_t size,
                   uint32_t loop_at, long start, std::vector<uint8_t>& adpcm) {
    const EncoderLibraryFunctions& fn = bank.libraries;
    const int stride = std::max(bank.interleave_channels, 1);
    const size_t first_slot = bank.interleaved ? static_cast<size_t>(bank.interleave_offset) : 0;
    if (bank.dsp_adpcm_records.size() < first_slot + layout.channels)
        bank.dsp_adpcm_records.resize(first_slot + layout.channels);
    auto code = [&](int k, uint8_t* out) {
        DspAdpcmInfo& record = bank.dsp_adpcm_records[first_slot + k];
        record = DspAdpcmInfo{};
        fn.dsp_encode(values ? values + size_t{layout.length} * k : nullptr, out, &record,
                      layout.length);
        if (layout.length > 0) fn.dsp_loop_context(out, &record, loop_at);
    };
    auto place = [&](int k, const uint8_t* coded) {
        write_pieces(bank.working, start, coded, size / 2, 2, stride, bank.interleave_offset + k);
    };
    const bool two = !bank.interleaved && layout.channels == 2 && size <= SIDE_BY_SIDE_BYTES;
    const SpareCore spare(two ? bank.cores : nullptr);
    if (spare) {
        // The second channel is coded into a buffer of its own beside the first.
        std::vector<uint8_t> second(size);
        run_side_by_side(
            true, [&] { code(0, adpcm.data()); }, [&] { code(1, second.data()); });
        place(0, adpcm.data());
        place(1, second.data());
    } else {
        for (int k = 0; k < layout.channels && !bank.cancelled(); ++k) {
            code(k, adpcm.data());
            place(k, adpcm.data());
        }
    }
}
} // namespace

bool encode_dsp_adpcm(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample,
                      uint32_t& bytes, uint32_t& frames, std::vector<std::string>& warnings) {
    const SampleLayout layout = sample_layout(sample);
    uint32_t size = 0;
    const std::string refusal = dsp_refusal(bank, path, layout, size);
    if (!refusal.empty()) {
        warnings.push_back(refusal);
        return false;
    }
    std::vector<uint8_t> adpcm;
    try {
        adpcm.resize(size);
    } catch (const std::bad_alloc&) {
        char text[64];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(size / 1024));
        warnings.push_back(path + " - ERROR!  Memory allocation failure (" + text + " kb)");
        return false;
    }
    // The library codes a whole channel at once: the sample's own data, its channels put one
    // after the other in place, rather than a copy of it.
    SampleReader reader(sample);
    if (!reader.ok()) {
        warnings.push_back(path + " - ERROR!  Couldn't read the decoded sample");
        return false;
    }
    int16_t* values = reader.separate_channels(); // null for an empty sample
    const long start = begin_sample_data(bank, layout.channels);
    int loop_start = 0, loop_end = 0;
    ZVOICE_Sample_GetLoopPoints(sample, &loop_start, &loop_end);
    // A loop start outside the sample would make the library read past the coded data; such
    // a sample has no loop to resume, so its context is that of the start.
    const uint32_t loop_at =
        loop_start > 0 && static_cast<uint32_t>(loop_start) < layout.length ? loop_start : 0;
    code_channels(bank, values, layout, size, loop_at, start, adpcm);
    bank.interleave_offset += layout.channels;
    std::fseek(bank.working, 0, SEEK_END);
    bytes = static_cast<uint32_t>(std::max(bank.interleave_channels, 1)) * size;
    frames = layout.length;
    return !bank.cancelled();
}
