// SPDX-License-Identifier: MIT
// The window plug-in's entry: what wavecrate calls when it opens its window.
#include "bankbuilder/window/run_window.h"

extern "C" __attribute__((visibility("default"))) int
wavecrate_run_window(int argc, char** argv, const EncoderTable* encoders) {
    return run_window(argc, argv, *encoders);
}
