// SPDX-License-Identifier: MIT
// Checks that keep a bank right about each source: what a small header can describe, what
// became of a loop the encoder could not keep, and why a source without frames was left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A source's attributes as a sample header records them.
struct SourceShape {
    int rate = 0;
    int channels = 0;
    uint32_t frames = 0;                   // the source's own length
    uint32_t loop_start = 0, loop_end = 0; // as the sound library reports them
    // A loop over the whole source: what a source without a loop reports.
    bool whole_loop() const { return loop_start == 0 && loop_end >= frames; }
};

// With small headers every sample after the first plays with the first's rate, channels and
// loop: the refusal (a per-file warning line) of a source whose own differ, or empty.
std::string small_header_refusal(const std::string& path, const SourceShape& file,
                                 const SourceShape& first);

// The warning when the encoder kept fewer frames than the source's loop needs, saying what the
// bank holds instead (kept_start..kept_end of kept_frames), or empty when the loop survived.
std::string lost_loop_warning(const std::string& path, const SourceShape& file,
                              uint32_t kept_frames, uint32_t kept_start, uint32_t kept_end);

// Whether a file is a WAV file whose data chunk holds no frame (read from its first 64 kB).
bool wav_without_frames(const std::string& path);
// The same for a file's first n bytes.
bool wav_bytes_without_frames(const unsigned char* bytes, size_t n);
