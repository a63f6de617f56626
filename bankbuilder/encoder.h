// SPDX-License-Identifier: MIT
// The encoder contract: one decoded source sample in, its bank data appended to the working
// file, the byte and frame counts out. Also the encoder libraries that decide which optional
// platforms are offered.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "soundlib/zelvo.h"
#include "wvc/wvc_format.h"

// The functions of the VAG and DSP ADPCM encoder libraries, opened at run time by name (null
// where a library or function is missing).
struct EncoderLibraryFunctions {
    void (*enc_vag_init)(int) = nullptr;
    int (*enc_vag)(const short*, unsigned char*, int) = nullptr;
    void (*enc_vag_fin)() = nullptr;
    void (*dsp_encode)(int16_t*, uint8_t*, DspAdpcmInfo*, uint32_t) = nullptr;
    void (*dsp_loop_context)(uint8_t*, DspAdpcmInfo*, uint32_t) = nullptr;
    uint32_t (*dsp_bytes)(uint32_t) = nullptr;
};

// The cores a build's workers share. A worker counts as coding while it encodes a sample; a
// stereo sample's channels go to two threads at once only while a core is spare (the last files
// of a build, a rebuild that codes one file), so that the threads never outnumber the cores.
class CoreShare {
  public:
    explicit CoreShare(int cores) : cores_(cores) {}
    int cores() const { return cores_; }
    // Takes a spare core; false when every core is coding.
    bool take() {
        int n = coding_.load(std::memory_order_relaxed);
        while (n < cores_)
            if (coding_.compare_exchange_weak(n, n + 1, std::memory_order_relaxed)) return true;
        return false;
    }
    // Takes a core whether or not one is spare (a worker's own).
    void take_always() { coding_.fetch_add(1, std::memory_order_relaxed); }
    void give_back() { coding_.fetch_sub(1, std::memory_order_relaxed); }

  private:
    const int cores_;
    std::atomic<int> coding_{0};
};

// What the encoders share with the pipeline while one bank is built.
struct BankContext {
    // The encoder libraries' functions the codec encoders call.
    EncoderLibraryFunctions libraries;
    // The bank's sample data; positions count from its start.
    std::FILE* working = nullptr;
    // Interleaved mode: every file's channels share each frame of the data.
    bool interleaved = false;
    // Channels in one frame of the data being written: the current file's channel count, or
    // in interleaved mode the total of all files of the bank.
    int32_t interleave_channels = 0;
    // Channel position of the current file inside that frame (0 outside interleaved mode).
    int32_t interleave_offset = 0;
    // DSP ADPCM parameter records of the sample just encoded, indexed by channel position:
    // outside interleaved mode channel k of the sample is entry k; in interleaved mode it is
    // entry interleave_offset + k, so after the last file the vector holds every channel of the
    // bank. The encoder resizes it as needed; the pipeline writes them to the debug text.
    std::vector<DspAdpcmInfo> dsp_adpcm_records;
    // The build's cancel flag (none outside a build).
    const std::atomic<bool>* cancel = nullptr;
    // The cores of a build with more than one worker: while one is spare, the sample's
    // channels may be coded on two threads at once. The bytes are the same either way.
    CoreShare* cores = nullptr;

    bool cancelled() const { return cancel && *cancel; }
};

// Encodes one loaded sample into bank.working (positioned at its end on entry).
// On success sets bytes and frames (for the sample header) and returns true. On failure adds
// one message (the source path in place of "%s") to warnings and returns false, having
// released its buffers and the sample's lock. Encoders read and update the interleaving state
// of the bank and poll bank.cancelled() where they can. They may
// reorder the sample's decoded data in place: the pipeline only frees it afterwards.
// A write error on the working data is left in the stream's error flag (ferror); the
// pipeline checks it after every encoder and ends the build.
using EncoderFunction = bool (*)(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample,
                                 uint32_t& bytes, uint32_t& frames,
                                 std::vector<std::string>& warnings);

// The PCM writer and the source copy.
bool encode_pcm(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                uint32_t& frames, std::vector<std::string>& warnings);
bool copy_source(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                 uint32_t& frames, std::vector<std::string>& warnings);

// The codec encoders and the encoder libraries (all of them in bankbuilder/encode/, wc_encode).
// load_encoder_libraries sets encoder_libraries (settings.h), including xdk_set from "XDK".
bool encode_vag(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                uint32_t& frames, std::vector<std::string>& warnings);
bool encode_dsp_adpcm(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample,
                      uint32_t& bytes, uint32_t& frames, std::vector<std::string>& warnings);
bool encode_ima_adpcm(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample,
                      uint32_t& bytes, uint32_t& frames, std::vector<std::string>& warnings);
void load_encoder_libraries();
void unload_encoder_libraries();

// The encoders the pipeline may call; a null entry means "not built into this program" and the
// pipeline treats that format as unsupported.
struct EncoderTable {
    EncoderFunction pcm = nullptr;
    EncoderFunction vag = nullptr;
    EncoderFunction dsp_adpcm = nullptr;
    EncoderFunction ima_adpcm = nullptr;
    EncoderFunction source = nullptr;
    // The encoder libraries' functions the codec encoders call.
    EncoderLibraryFunctions libraries;
};

// Every encoder this program was built with (the codec encoders when wc_encode is linked), with
// the encoder libraries loaded now.
EncoderTable standard_encoders();
