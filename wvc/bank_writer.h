// SPDX-License-Identifier: MIT
// Writes one WVC bank: the working file that collects sample data (or, once the room for the
// headers is known, the data's own place in the bank, so that it is written only once), the
// bank with its headers, the C header with one #define per sample, and for GameCube DSP ADPCM
// the debug text. Every output is written to a file without a name (or, where the file system
// cannot do that, a hidden temporary one) in the destination folder, and takes its real name
// only once it is complete and on disk: a failed or killed build leaves the previous files as
// they were. The C header ends with the size and CRC-32 of its bank, and the bank is renamed
// last, so that a build killed between its renames leaves a pair that wvctool verify refuses.
// One build at a time writes an output set.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "wvc/paths.h"
#include "wvc/wvc_format.h"

struct BankFiles {
    std::string base_path;
    // The names the outputs get when the bank is complete. The working file never gets one
    // (working_path only places it), and a failed write to it is reported as one to the bank.
    std::string working_path, bank_path, header_path, debug_path;
    // Hidden temporary names of the outputs, where the file system gave them one (empty for an
    // unnamed file).
    std::string bank_temp, header_temp, debug_temp;
    std::FILE* working = nullptr;
    std::FILE* bank = nullptr;
    std::FILE* header = nullptr;
    std::FILE* debug = nullptr;
    // The first file a write failed on (empty while every write succeeded), and why (errno, or
    // 0 when not known).
    std::string failed_path;
    int failed_errno = 0;
    // The output set's lock, held from begin_bank to release_output_set or discard_bank, and the
    // hidden file beside the bank that it is taken on.
    int lock_fd = -1;
    std::string lock_path;
    // Macro names the C header defines so far, its guard included.
    DefineNames macro_names;
    // Where the sample headers written so far end in the bank.
    int64_t headers_end = WVC_FILE_HEADER_SIZE;
    // Where the working data starts inside the bank once place_data_in_bank has moved it there;
    // 0 while it has a file of its own.
    int64_t data_start = 0;
    // The CRC-32 of the sample data written into the bank so far, while it has been written in
    // one run from its start (the bank's own CRC-32 then needs only the headers read back).
    struct DataCrc {
        bool in_one_run = true;
        int64_t bytes = 0;
        uint32_t value = 0;
    } data_crc;
    // Where the sample data written so far ends inside the bank, counted from the data's
    // start: the end of the data stream.
    int64_t data_end = 0;
    // The stretch of the bank that holds data written since its writeback was last started.
    int64_t unsent_from = INT64_MAX, unsent_to = 0;
    // Drops from memory the pages of the bank this one is to replace while the build goes on:
    // freed by the rename, they would hold up the end of the build. Joined when it goes.
    std::jthread replaced_pages;
};

// Names the outputs of the set at base_path (an output that is a symbolic link by where it
// points) and takes the set's lock, as begin_bank does, without making anything: for a build
// that finds the set standing as it would make it. False with the message begin_bank gives.
bool hold_output_set(const std::string& base_path, BankFiles& files, std::string& message);
// Releases the lock that hold_output_set or begin_bank took (after finish_bank: once whatever
// the caller keeps about the finished set is written, so that no other build comes between).
void release_output_set(BankFiles& files);

// Takes the output set's lock (refused while another build holds it), removes the temporaries a
// killed build of the set left, opens the four files of the bank at base_path (the debug file
// only when with_debug) and writes the header guard; the bank is left at offset 24. On failure
// returns false with the message that names the file and the reason (a name too long for its
// folder, a missing or read-only folder, an existing output that is a folder or read only);
// nothing is left on disk.
bool begin_bank(const std::string& base_path, bool with_debug, BankFiles& files,
                std::string& message);

// Lets the sample data go straight to its place in the bank, header_bytes after the file header,
// instead of into a working file of its own that is appended at the end: working then writes
// there (its positions still count from the start of the data). header_bytes must be at least
// what the sample headers will take; where they take less, the data is moved down to them at
// the end. Does nothing once data has been written. False when the bank cannot take it.
bool place_data_in_bank(BankFiles& files, int64_t header_bytes);

// Starts writing what the bank holds so far to disk, without waiting: the flush that ends the
// bank then has little left to wait for. Called after each sample; the first call also starts
// dropping the pages of the bank at bank_path from memory (on a thread of its own), which
// nothing reads once the new bank is being written.
void start_writeback(BankFiles& files);

// Appends `bytes` bytes from the start of the file `from` to the sample data. Where the caller
// knows their CRC-32 (crc not null) they are copied from the file directly where it can, and the
// data's running CRC-32 takes crc without reading them; otherwise they go through the working
// stream. False when from cannot be read that far; a write error stays in the working stream's
// error flag.
bool append_file_data(BankFiles& files, int from, uint64_t bytes, const uint32_t* crc);

// Writes 64 bytes (or 8 for a small header) at the bank's current position.
bool write_sample_header(BankFiles& files, const WvcSampleHeader& header, bool small);
// Appends 46 bytes per channel after the last sample header.
bool append_dsp_records(BankFiles& files, const DspAdpcmInfo* records, int channels);
// Writes the #define line of one sample. A name the header already defines gets "_2", "_3" ...
// so that every sample keeps a name of its own.
bool write_define(BankFiles& files, const char* name_field, int index);
// Writes 46 bytes per channel at the bank's current position (an interleaved bank rewrites
// its one header and all its channels' records at offset 24 after every file).
bool write_dsp_records(BankFiles& files, const DspAdpcmInfo* records, int channels);
// The text of one channel's parameter block in the debug file.
std::string debug_block_text(const std::string& source_path, const DspAdpcmInfo& info);
// Appends the blocks of records [first, first + count) to the debug file.
bool write_debug_blocks(BankFiles& files, const std::string& source_path,
                        const DspAdpcmInfo* records, int count);

// A file for one sample's data while it is encoded, in the folder of the path beside (the bank's,
// so on its file system), without a name, gone when closed. Null when none can be made.
std::FILE* open_scratch_file(const std::string& beside);

// Completes the bank: appends data_size bytes of the working file (zeros past its end), pads
// GameCube banks to a multiple of 32 bytes and writes the file header last, then ends the C
// header with the bank's size and CRC-32. Each output is flushed to disk, then renamed into place
// (C header, debug text, bank); the lock stays held for release_output_set. On a write failure
// anywhere in this bank returns false with a message naming the file; nothing replaces the
// previous outputs, every temporary is removed and the lock is released. Outputs that would come
// out byte for byte as the files at their names already are stay as they are, with their
// modification times renewed.
bool finish_bank(BankFiles& files, const WvcFileHeader& header, bool pad_to_32,
                 std::string& message);

// Abandons the bank: closes and removes every temporary and releases the lock; the previous
// outputs stay as they were.
void discard_bank(BankFiles& files);

// The message for a failed write to path (error: errno, 0 when not known).
std::string write_error_message(const std::string& path, int error = 0);

// The mode word as the bank stores it for this platform, format and build mode.
uint32_t bank_mode_word(uint32_t mode, int32_t platform, int32_t format, bool interleaved);
