// SPDX-License-Identifier: MIT
// The two encoder libraries, opened at run time by name, and the functions the encoders call
// through them. Null pointers when a library or function is missing.
#pragma once

#include <cstdint>
#include <string>

#include "bankbuilder/encoder.h"

// The functions of the libraries loaded now: all null before loading and after unloading.
// Builds take a copy in their encoder table.
EncoderLibraryFunctions loaded_encoder_functions();

// Opens one of the program's plug-ins by file name: beside the program, in its library folder,
// in the installed plug-in folder, then wherever the dynamic loader looks. Null when none opens.
void* open_plugin(const std::string& name);

// The file names load_encoder_libraries opens.
constexpr const char* VAG_LIBRARY_NAME = "libencvag.so";
constexpr const char* DSP_LIBRARY_NAME = "libdsptool.so";

// load_encoder_libraries with other library names (tests offer missing or partial ones).
void load_encoder_libraries_named(const std::string& vag_name, const std::string& dsp_name);
