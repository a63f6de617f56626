// SPDX-License-Identifier: MIT
// Sample decoding through libsndfile over a bounded byte range, with loop points from the file's
// instrument data and folding of surround files into stereo.
#include "soundlib/sample_data.h"

#include "files/reading.h"

#include "soundlib/zelvo.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvo {

float SampleData::value(uint32_t frame, int channel) const {
    size_t index = size_t(frame) * channels + channel;
    if (bits == 8) return float(reinterpret_cast<const int8_t*>(bytes.data())[index]) / 128.0f;
    return float(reinterpret_cast<const int16_t*>(bytes.data())[index]) / 32768.0f;
}

namespace {

// A window onto some bytes (a file range or memory); libsndfile never sees past its end.
struct ByteSource {
    FILE* file = nullptr;
    const uint8_t* memory = nullptr;
    int64_t base = 0;
    int64_t size = 0;
    int64_t pos = 0;
};

sf_count_t src_length(void* user) {
    return static_cast<ByteSource*>(user)->size;
}

sf_count_t src_seek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<ByteSource*>(user);
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += s->pos;
    else if (whence == SEEK_END)
        target += s->size;
    if (target < 0) return -1;
    s->pos = target; // past the end is allowed, reads there return nothing
    return s->pos;
}

sf_count_t src_read(void* ptr, sf_count_t count, void* user) {
    auto* s = static_cast<ByteSource*>(user);
    if (count <= 0 || s->pos >= s->size) return 0;
    int64_t n = std::min<int64_t>(count, s->size - s->pos);
    if (s->memory) {
        std::memcpy(ptr, s->memory + s->pos, size_t(n));
    } else {
        if (fseeko(s->file, s->base + s->pos, SEEK_SET) != 0) return 0;
        n = int64_t(fread(ptr, 1, size_t(n), s->file));
    }
    s->pos += n;
    return n;
}

sf_count_t src_write(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t src_tell(void* user) {
    return static_cast<ByteSource*>(user)->pos;
}

bool is_8bit(int format) {
    int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8;
}

// A full-scale floating-point value as a signed 16-bit one: scaled by 32768, rounded to the
// nearest (ties to even), clipped; NaN is 0. Read as double, 32- and 64-bit data round alike.
int16_t float_to_16bit(double v) {
    if (!(v == v)) return 0;
    double scaled = std::nearbyint(v * 32768.0);
    return int16_t(std::clamp(scaled, -32768.0, 32767.0));
}

// Folds got frames of surround (in_channels > 2) into stereo in place: even channels left, odd
// ones right, averaged.
void fold_to_stereo(int16_t* block, sf_count_t got, int in_channels) {
    for (sf_count_t f = 0; f < got; ++f) {
        const int16_t* in = &block[size_t(f) * in_channels];
        int32_t left = 0, right = 0, nl = 0, nr = 0;
        for (int c = 0; c < in_channels; ++c) {
            if (c % 2 == 0)
                left += in[c], ++nl;
            else
                right += in[c], ++nr;
        }
        block[size_t(f) * 2] = int16_t(left / nl);
        block[size_t(f) * 2 + 1] = int16_t(right / nr);
    }
}

// Appends values 16-bit values to bytes in the width the sample keeps (8-bit through piece).
void append_values(SampleBytes& bytes, const int16_t* values, size_t count, int bits,
                   std::vector<uint8_t>& piece) {
    if (bits == 16) {
        const auto* p = reinterpret_cast<const uint8_t*>(values);
        bytes.insert(bytes.end(), p, p + count * 2);
        return;
    }
    // libsndfile widens 8-bit data by a shift, so the top byte is the source value.
    for (size_t i = 0; i < count; ++i)
        piece[i] = uint8_t(int8_t(values[i] >> 8));
    bytes.insert(bytes.end(), piece.data(), piece.data() + count);
}

// The file's first loop, where it fits the decoded data (else the whole sample).
void read_loop_points(SNDFILE* sf, SampleData& out) {
    out.loop_start = 0;
    out.loop_end = out.frames;
    SF_INSTRUMENT inst{};
    if (sf_command(sf, SFC_GET_INSTRUMENT, &inst, sizeof inst) == SF_TRUE && inst.loop_count > 0) {
        uint32_t start = inst.loops[0].start, end = inst.loops[0].end;
        // A loop that does not fit the decoded data is ignored rather than trusted.
        if (start < end && end <= out.frames) {
            out.loop_start = start;
            out.loop_end = end;
        }
    }
}

int decode_source(ByteSource& source, SampleData& out) {
    if (source.size <= 0) return ZVOICE_ERR_FILE_FORMAT;
    SF_VIRTUAL_IO io{src_length, src_seek, src_read, src_write, src_tell};
    SF_INFO info{};
    // libsndfile keeps the reason a file failed to open in one variable for the whole process,
    // and every open clears it: opens on other threads (a build decodes on every core) would
    // change what this one reads, so an open and the reading of its reason are one step.
    static std::mutex opening;
    SNDFILE* sf;
    int e;
    {
        std::lock_guard lock(opening);
        sf = sf_open_virtual(&io, SFM_READ, &info, &source);
        e = sf ? 0 : sf_error(nullptr);
    }
    if (!sf) {
        // An unknown container, or a known one with a codec we cannot decode, is a format error;
        // a known container that is broken is a load error.
        if (e == SF_ERR_UNRECOGNISED_FORMAT || e == SF_ERR_UNSUPPORTED_ENCODING)
            return ZVOICE_ERR_FILE_FORMAT;
        return ZVOICE_ERR_FILE_LOAD;
    }
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{sf};

    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) return ZVOICE_ERR_FILE_LOAD;
    // A rate no recording has is a damaged header; every caller may multiply with it.
    if (info.samplerate > MAX_SAMPLE_RATE) return ZVOICE_ERR_FILE_LOAD;
    const int in_channels = info.channels;
    const int out_channels = in_channels == 1 ? 1 : 2;
    const int bits = is_8bit(info.format) ? 8 : 16;
    sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Floating-point data (full scale -1..1) is read as it is stored and scaled here: read as
    // integers libsndfile would round it to -1, 0 or 1, or (asked to scale) stretch it to the
    // file's own peak.
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const bool floating = sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;

    // The header's frame count is only a hint: truncated files hold fewer, and some formats do
    // not know it. Read in blocks until the decoder stops, within the memory bound. The values
    // go straight into the sample's one buffer, in the width it keeps.
    const size_t frame_bytes = size_t(out_channels * bits / 8);
    const uint64_t max_frames = MAX_DECODED_BYTES / frame_bytes;
    constexpr sf_count_t BLOCK_FRAMES = 16384;
    SampleBytes bytes;
    try {
        // Reserved memory costs nothing until it is written, so the header's count sizes the
        // buffer where the file is large enough to hold that much (compressed sources decode
        // to many times their size); otherwise the first allocation stays modest: a few bytes
        // of file must not be able to claim a gigabyte up front.
        if (info.frames > 0) {
            uint64_t frames = std::min<uint64_t>(uint64_t(info.frames), max_frames);
            if (frames * frame_bytes > uint64_t(source.size) * 16)
                frames = std::min<uint64_t>(frames, 1 << 20);
            bytes.reserve(size_t(frames) * frame_bytes);
        }
        std::vector<int16_t> block(size_t(BLOCK_FRAMES) * in_channels);
        std::vector<double> float_block(floating ? block.size() : 0);
        std::vector<uint8_t> piece(size_t(BLOCK_FRAMES) * frame_bytes);
        uint64_t total = 0;
        // 16-bit mono or stereo values are read straight into the buffer's end while it has
        // room (growing it for a read that may find nothing would double it for nothing).
        const bool direct = !floating && bits == 16 && in_channels <= 2;
        for (;;) {
            const size_t before = bytes.size();
            const size_t room = (bytes.capacity() - before) / frame_bytes;
            const bool into_buffer = direct && room > 0;
            const sf_count_t want =
                into_buffer ? std::min<sf_count_t>(BLOCK_FRAMES, sf_count_t(room)) : BLOCK_FRAMES;
            if (into_buffer) bytes.resize(before + size_t(want) * frame_bytes);
            sf_count_t got =
                into_buffer
                    ? sf_readf_short(sf, reinterpret_cast<short*>(bytes.data() + before), want)
                : floating ? sf_readf_double(sf, float_block.data(), want)
                           : sf_readf_short(sf, block.data(), want);
            if (into_buffer)
                bytes.resize(before + size_t(std::max<sf_count_t>(got, 0)) * frame_bytes);
            if (got <= 0) break;
            const size_t values = size_t(got) * size_t(in_channels);
            if (floating)
                for (size_t i = 0; i < values; ++i)
                    block[i] = float_to_16bit(float_block[i]);
            if (total + uint64_t(got) > max_frames) return ZVOICE_ERR_MEMORY;
            total += uint64_t(got);
            if (in_channels > 2) fold_to_stereo(block.data(), got, in_channels);
            if (into_buffer) continue;
            append_values(bytes, block.data(), size_t(got) * size_t(out_channels), bits, piece);
        }
        if (total == 0) return ZVOICE_ERR_FILE_LOAD;

        out.channels = out_channels;
        out.bits = bits;
        out.rate = info.samplerate;
        out.frames = uint32_t(total);
        out.bytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return ZVOICE_ERR_MEMORY;
    }

    read_loop_points(sf, out);
    return 0;
}

} // namespace

int open_failure_code(const std::string& reason) {
    return reason.find("not a regular file") != std::string::npos ? ZVOICE_ERR_NOT_A_FILE
                                                                  : ZVOICE_ERR_FILE_NOT_FOUND;
}

int decode_sample_file(const char* path, int64_t offset, int64_t length, SampleData& out,
                       std::string* why) {
    if (!path || offset < 0 || length < 0) return ZVOICE_ERR_INVALID_PARAM;
    std::string reason;
    uint64_t size = 0;
    const int fd = open_outside_file(path, reason, &size);
    FILE* f = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        if (fd >= 0) ::close(fd);
        if (why) *why = "\"" + std::string(path) + "\": " + reason;
        return fd >= 0 ? ZVOICE_ERR_MEMORY : open_failure_code(reason);
    }
    ByteSource source;
    source.file = f;
    source.base = offset;
    int64_t available = std::max<int64_t>(0, int64_t(size) - offset);
    source.size = length > 0 ? std::min<int64_t>(length, available) : available;
    int result = decode_source(source, out);
    std::fclose(f);
    return result;
}

} // namespace zelvo
