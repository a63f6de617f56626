// SPDX-License-Identifier: MIT
// The encoders built into this program.
#include "bankbuilder/encode/encoder_libraries.h"
#include "bankbuilder/encoder.h"

EncoderTable standard_encoders() {
    EncoderTable table;
    table.pcm = encode_pcm;
    table.source = copy_source;
    table.vag = encode_vag;
    table.dsp_adpcm = encode_dsp_adpcm;
    table.ima_adpcm = encode_ima_adpcm;
    table.libraries = loaded_encoder_functions();
    return table;
}
