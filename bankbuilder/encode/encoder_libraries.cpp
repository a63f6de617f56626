// SPDX-License-Identifier: MIT
// Loading and unloading the VAG and DSP ADPCM encoder libraries.
#include "bankbuilder/encode/encoder_libraries.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "bankbuilder/encoder.h"
#include "bankbuilder/settings.h"

namespace {

// The libraries open now and their functions.
struct Loaded {
    void* vag = nullptr;
    void* dsp = nullptr;
    EncoderLibraryFunctions functions;
};

Loaded& loaded() {
    static Loaded libraries;
    return libraries;
}

#ifndef DH_PLUGINS_FROM_BINARY
#define DH_PLUGINS_FROM_BINARY "../lib/wavecrate"
#endif

// Beside the executable first, then the program's own library folder (../lib, where its run
// path points in the build tree: named explicitly because a sanitizer runtime that intercepts
// dlopen hides the run path), then the installed plug-in folder, then wherever the dynamic
// loader looks (LD_LIBRARY_PATH, the system).
} // namespace

void* open_plugin(const std::string& name) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && name.find('/') == std::string::npos) {
        const auto bin = exe.parent_path();
        for (const auto& dir : {bin, bin.parent_path() / "lib", bin / DH_PLUGINS_FROM_BINARY}) {
            const std::string path = (dir / name).string();
            if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
        }
    }
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

namespace {

template <typename F> void resolve(void* handle, const char* symbol, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, symbol));
}

} // namespace

void load_encoder_libraries_named(const std::string& vag_name, const std::string& dsp_name) {
    unload_encoder_libraries();
    Loaded& l = loaded();
    EncoderLibraryFunctions& f = l.functions;
    l.dsp = open_plugin(dsp_name);
    if (l.dsp) {
        resolve(l.dsp, "encode", f.dsp_encode);
        resolve(l.dsp, "getLoopContext", f.dsp_loop_context);
        resolve(l.dsp, "getBytesForAdpcmBuffer", f.dsp_bytes);
    }
    l.vag = open_plugin(vag_name);
    if (l.vag) {
        resolve(l.vag, "EncVagInit", f.enc_vag_init);
        resolve(l.vag, "EncVag", f.enc_vag);
        resolve(l.vag, "EncVagFin", f.enc_vag_fin);
    }
    // Available means: loaded, and every function its encoder calls was found.
    encoder_libraries.vag_loaded = f.enc_vag_init && f.enc_vag;
    encoder_libraries.dsp_loaded = f.dsp_encode && f.dsp_loop_context && f.dsp_bytes;
    const char* xdk = std::getenv("XDK");
    encoder_libraries.xdk_set = xdk && *xdk;
}

void load_encoder_libraries() {
    load_encoder_libraries_named(VAG_LIBRARY_NAME, DSP_LIBRARY_NAME);
}

EncoderLibraryFunctions loaded_encoder_functions() {
    return loaded().functions;
}

void unload_encoder_libraries() {
    Loaded& l = loaded();
    if (l.vag) dlclose(l.vag);
    if (l.dsp) dlclose(l.dsp);
    l = Loaded{};
    encoder_libraries.vag_loaded = false;
    encoder_libraries.dsp_loaded = false;
}
