// SPDX-License-Identifier: MIT
// The exported entry points of libdsptool, over the DSP ADPCM codec.
#include "codecs/dsptool/dsptool.h"

#include "codecs/dsptool/dsp_codec.h"

#include <cstring>

extern "C" {

DSPTOOL_API uint32_t getBytesForAdpcmBuffer(uint32_t samples) {
    return static_cast<uint32_t>(dsp_bytes_for_samples(samples));
}

DSPTOOL_API void encode(int16_t* source, uint8_t* adpcm, DspAdpcmInfo* info, uint32_t samples) {
    if (!info) return;
    // The record is cleared before the pointer checks, so even a null source or adpcm leaves
    // zeros; gain, yn1 and yn2 are never written after this and stay 0.
    std::memset(info, 0, sizeof *info);
    if (!source || !adpcm) return;
    int16_t coefs[16];
    dsp_encode_channel(source, samples, adpcm, coefs);
    for (int i = 0; i < 16; ++i)
        info->coef[i] = static_cast<uint16_t>(coefs[i]);
    // With zero samples no frame is written, so adpcm[0] is not read.
    info->pred_scale = samples ? adpcm[0] : 0;
}

DSPTOOL_API void getLoopContext(uint8_t* adpcm, DspAdpcmInfo* info, uint32_t loop_start) {
    if (!adpcm || !info) return;
    int16_t coefs[16];
    // The coefficients go back to signed values from the same bit patterns encode stored.
    for (int i = 0; i < 16; ++i)
        coefs[i] = static_cast<int16_t>(info->coef[i]);
    const DspLoopContext c = dsp_loop_context(coefs, adpcm, loop_start);
    info->loop_pred_scale = c.pred_scale;
    // Negative samples keep their bit pattern, e.g. -3 is stored as 0xFFFD.
    info->loop_yn1 = static_cast<uint16_t>(c.yn1);
    info->loop_yn2 = static_cast<uint16_t>(c.yn2);
}
}
