// SPDX-License-Identifier: MIT
#include "wvc/bank_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codecs/dsptool/dsp_codec.h"
#include "codecs/encvag/vag_codec.h"
#include "codecs/ima/ima_adpcm.h"

namespace {

// Formats with eight hex digits, so 1 becomes "0x00000001".
std::string hex32(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", v);
    return buf;
}

// The highest rate the sound library plays.
constexpr int32_t MAX_RATE = 768000;

std::string num(uint64_t v) {
    return std::to_string(v);
}

// Exactly one codec bit picks a compressed codec and more than one is unknown. The source flag is
// valid only with no codec bit. IMA with either console bit is Xbox ADPCM. Without a codec bit,
// exactly one width bit is needed: both or neither is unknown.
Codec codec_of(uint32_t mode, uint32_t flags) {
    const int codecs =
        !!(mode & WVC_MODE_VAG) + !!(mode & WVC_MODE_GCADPCM) + !!(mode & WVC_MODE_IMA_ADPCM);
    if (codecs > 1) return Codec::UNKNOWN;
    if (flags & WVC_FLAG_SOURCE_FORMAT) return codecs == 0 ? Codec::SOURCE : Codec::UNKNOWN;
    if (mode & WVC_MODE_VAG) return Codec::VAG;
    if (mode & WVC_MODE_GCADPCM) return Codec::GCADPCM;
    if (mode & WVC_MODE_IMA_ADPCM)
        return (mode & (WVC_MODE_CONSOLE_MULTI | WVC_MODE_CONSOLE_MONO)) ? Codec::XBOX_ADPCM
                                                                         : Codec::IMA_ADPCM;
    const bool b8 = mode & WVC_MODE_8BITS, b16 = mode & WVC_MODE_16BITS;
    if (b8 == b16) return Codec::UNKNOWN;
    return b16 ? Codec::PCM16 : Codec::PCM8;
}

// The frames a codec's data comes in: a length must be a whole number of them.
uint32_t frames_per_block(Codec codec) {
    // PCM, DSP ADPCM and source copies have no block rule, so a length of any frame count passes.
    switch (codec) {
    case Codec::VAG:
        return VAG_BLOCK_SAMPLES;
    case Codec::IMA_ADPCM:
    case Codec::XBOX_ADPCM:
        return IMA_BLOCK_FRAMES;
    default:
        return 1;
    }
}

// A loop over the whole sample is what the builder records for a source without one (up to the
// source's end, inside the codec's last block): a small header's sample takes it as a loop over
// its own whole length.
bool whole_loop(const BankSample& s) {
    // With a block of 64 frames, a sample of 1024 frames looping over 0–1000 counts as whole (24 <
    // 64), but one looping over 0–900 does not. For PCM the block is 1, so the loop must end
    // exactly at the length.
    const WvcSampleHeader& h = s.header;
    return h.loop_start == 0 && h.loop_end <= h.length_samples &&
           h.length_samples - h.loop_end < frames_per_block(s.codec);
}

// The bytes the encoder writes for `frames` frames of `channels` channels (source copies have
// no rule).
bool expected_bytes(Codec codec, uint64_t frames, uint64_t channels, uint64_t& bytes) {
    // Assumes frames is a whole number of blocks, which check_sample verifies first, so the
    // divisions for VAG and IMA are exact. PCM16 stereo with 100 frames takes 400 bytes; source
    // copies and unknown codecs return false and are not checked.
    switch (codec) {
    case Codec::PCM8:
        bytes = frames * channels;
        return true;
    case Codec::PCM16:
        bytes = frames * 2 * channels;
        return true;
    case Codec::VAG:
        bytes = frames / VAG_BLOCK_SAMPLES * VAG_BLOCK_BYTES * channels;
        return true;
    case Codec::GCADPCM:
        bytes = dsp_bytes_for_samples(size_t(frames)) * channels;
        return true;
    case Codec::IMA_ADPCM:
    case Codec::XBOX_ADPCM:
        bytes = frames / IMA_BLOCK_FRAMES * IMA_BLOCK_BYTES * channels;
        return true;
    default:
        return false;
    }
}

// Byte `at` of channel c's stream when `channels` streams are interleaved in pieces of `piece`
// bytes.
uint64_t interleaved_position(uint64_t at, int c, int channels, uint64_t piece) {
    // With two-byte pieces and two channels, byte 5 of channel 1 is at (2 * 2 + 1) * 2 + 1 = 11 in
    // the interleaved data.
    return (at / piece * uint64_t(channels) + uint64_t(c)) * piece + at % piece;
}

// Builds one Bank from a view of the whole file; each stage adds its findings to bank_.problems,
// and only header failures stop parsing.
class BankParser {
  public:
    explicit BankParser(std::span<const uint8_t> file) : file_(file) {}

    // run() moves bank_ out, so it is called once per parser. A bank whose headers fail still
    // comes back, with file_size and its problems but readable false and no checks of data.
    Bank run() {
        bank_.file_size = file_.size();
        if (read_file_header() && read_sample_headers()) {
            bank_.readable = true;
            place_data();
            check_file_length();
            for (BankSample& s : bank_.samples)
                check_sample(s);
        }
        return std::move(bank_);
    }

  private:
    std::span<const uint8_t> file_;
    Bank bank_;

    void problem(std::string text) { bank_.problems.push_back(std::move(text)); }

    bool read_file_header() {
        if (file_.size() < WVC_FILE_HEADER_SIZE) {
            problem("the file is " + num(file_.size()) +
                    " bytes long, shorter than the 24-byte file header");
            return false;
        }
        WvcFileHeader& h = bank_.header;
        h = parse_file_header(file_.first<WVC_FILE_HEADER_SIZE>());
        if (std::memcmp(h.id, "WVC3", 4) != 0) {
            problem("not a WVC bank (its file does not start with \"WVC3\")");
            return false;
        }
        if (h.version != WVC_VERSION) {
            problem("version " + hex32(h.version) + ", not " + hex32(WVC_VERSION));
            return false;
        }
        // Negative counts are refused before they are widened to uint64_t below, where they would
        // turn into huge sizes.
        if (h.num_samples < 0 || h.sample_headers_size < 0 || h.data_size < 0) {
            problem("negative count in the file header: num_samples " +
                    std::to_string(h.num_samples) + ", sample_headers_size " +
                    std::to_string(h.sample_headers_size) + ", data_size " +
                    std::to_string(h.data_size));
            return false;
        }
        // Unknown flag bits are reported but do not stop parsing.
        if (h.flags & ~(WVC_FLAG_SOURCE_FORMAT | WVC_FLAG_BASIC_HEADERS))
            problem("unknown flag bits " + hex32(h.flags));
        // A sample_headers_size of 100 puts the data at byte 124. data_end may lie past the file;
        // check_file_length reports that.
        bank_.data_start = WVC_FILE_HEADER_SIZE + uint64_t(h.sample_headers_size);
        bank_.data_end = bank_.data_start + uint64_t(h.data_size);
        if (bank_.data_start > file_.size()) {
            problem("sample_headers_size " + num(uint64_t(h.sample_headers_size)) +
                    " reaches past the end of the file (" + num(file_.size()) + " bytes)");
            return false;
        }
        // Every sample needs at least a small header: this also bounds the work below.
        if (uint64_t(h.num_samples) * WVC_SMALL_SAMPLE_HEADER_SIZE >
            uint64_t(h.sample_headers_size)) {
            problem("num_samples " + num(uint64_t(h.num_samples)) +
                    " cannot fit in sample_headers_size " + num(uint64_t(h.sample_headers_size)));
            return false;
        }
        return true;
    }

    bool read_sample_headers() {
        const WvcFileHeader& h = bank_.header;
        // Headers are read back to back; with the basic-headers flag only the first is full-size
        // and every later one is small.
        uint64_t at = WVC_FILE_HEADER_SIZE;
        const uint64_t end = bank_.data_start;
        for (int i = 0; i < h.num_samples; ++i) {
            BankSample s;
            s.index = i;
            s.header_offset = at;
            s.small = (h.flags & WVC_FLAG_BASIC_HEADERS) && i > 0;
            const uint64_t size = s.small ? WVC_SMALL_SAMPLE_HEADER_SIZE : WVC_SAMPLE_HEADER_SIZE;
            // Bounds each header by data_start before it is parsed from the file.
            if (at + size > end) {
                problem("sample " + std::to_string(i) + ": its header runs past " +
                        "sample_headers_size " + num(uint64_t(h.sample_headers_size)));
                return false;
            }
            if (s.small) {
                WvcSmallSampleHeader small = parse_small_sample_header(
                    file_.subspan(at).first<WVC_SMALL_SAMPLE_HEADER_SIZE>());
                // A small header takes every field of the first sample's header (mode, rate, loop,
                // channels) except the name, which is cleared, and the two lengths; sample 0 is
                // already in the list because i > 0.
                s.header = bank_.samples[0].header;
                std::memset(s.header.name, 0, sizeof s.header.name);
                s.header.length_samples = small.length_samples;
                s.header.length_bytes = small.length_bytes;
            } else {
                s.header = parse_sample_header(file_.subspan(at).first<WVC_SAMPLE_HEADER_SIZE>());
            }
            at += size;
            s.codec = codec_of(s.header.mode, h.flags);
            s.interleaved = s.header.mode & WVC_MODE_INTERLEAVED;
            // A channel count of zero is treated as one stream for the layout and the DSP records.
            s.channels = std::max<int>(s.header.num_channels, 1);
            // DSP ADPCM samples, small or full, are followed by one decoder record per channel,
            // also inside sample_headers_size.
            if (s.codec == Codec::GCADPCM) {
                const uint64_t records = uint64_t(s.channels) * WVC_DSP_INFO_SIZE;
                if (at + records > end) {
                    problem(sample_label(s) + ": its " + std::to_string(s.channels) +
                            " DSP ADPCM record(s) run past sample_headers_size " +
                            num(uint64_t(h.sample_headers_size)));
                    return false;
                }
                for (int c = 0; c < s.channels; ++c, at += WVC_DSP_INFO_SIZE)
                    s.dsp.push_back(parse_dsp_info(file_.subspan(at).first<WVC_DSP_INFO_SIZE>()));
            }
            bank_.samples.push_back(std::move(s));
        }
        // Leftover or missing header bytes are reported, but the samples read so far are kept.
        if (at != end)
            problem("the sample headers take " + num(at - WVC_FILE_HEADER_SIZE) +
                    " bytes, sample_headers_size says " + num(uint64_t(h.sample_headers_size)));
        return true;
    }

    void place_data() {
        // Sample data is laid out back to back in sample order; offsets are still assigned after
        // an overrun, so each overrunning sample gets its own report.
        uint64_t at = bank_.data_start;
        for (BankSample& s : bank_.samples) {
            s.data_offset = at;
            at += s.header.length_bytes;
            if (at > file_.size())
                problem(sample_label(s) + ": its data (" + num(s.header.length_bytes) +
                        " bytes at offset " + num(s.data_offset) + ") runs past the end of the " +
                        "file (" + num(file_.size()) + " bytes)");
        }
        const uint64_t total = at - bank_.data_start;
        if (total != uint64_t(bank_.header.data_size))
            problem("the samples' data adds up to " + num(total) + " bytes, data_size says " +
                    num(uint64_t(bank_.header.data_size)));
    }

    void check_file_length() {
        const uint64_t size = file_.size(), end = bank_.data_end;
        bool gamecube = false;
        for (const BankSample& s : bank_.samples)
            gamecube = gamecube || s.codec == Codec::GCADPCM;
        if (size < end) {
            problem("the file is truncated: " + num(size) + " bytes, its headers say " + num(end) +
                    (gamecube && end % 32 ? " before padding" : ""));
            return;
        }
        // Only a GameCube bank has bytes after its data: zeros up to a multiple of 32.
        const uint64_t extra = size - end;
        // Safe to index from end here, since the truncated case has returned.
        const bool zeros =
            std::all_of(file_.begin() + long(end), file_.end(), [](uint8_t b) { return b == 0; });
        // Accepted trailing bytes are fewer than 32, all zero, and end the file at a multiple of
        // 32: data ending at 1000 in a 1024-byte file gives 24 bytes of padding.
        if (extra > 0 && !(extra < 32 && size % 32 == 0 && zeros)) {
            problem(num(extra) + " bytes follow the data that are not padding to a multiple of " +
                    "32 bytes (the file is " + num(size) + " bytes, its headers say " + num(end) +
                    ")");
            return;
        }
        bank_.padding = extra;
        // Reached with no trailing bytes, so a GameCube bank that ends its data off a 32-byte
        // boundary is reported here.
        if (gamecube && size % 32 != 0)
            problem("a GameCube bank of " + num(size) +
                    " bytes, not padded to a multiple of 32 bytes");
    }

    void check_sample(const BankSample& s) {
        const WvcSampleHeader& h = s.header;
        const std::string who = sample_label(s);
        // The remaining checks depend on the codec, so an unknown one ends them.
        if (s.codec == Codec::UNKNOWN) {
            problem(who + ": mode " + hex32(h.mode) +
                    ((bank_.header.flags & WVC_FLAG_SOURCE_FORMAT)
                         ? " names a codec in a bank of source copies"
                         : " names no one codec or sample width"));
            return;
        }
        if (!s.small) {
            // A full header's size field counts the header and its DSP records; small headers have
            // no size field of their own.
            const uint64_t size =
                WVC_SAMPLE_HEADER_SIZE + uint64_t(s.dsp.size()) * WVC_DSP_INFO_SIZE;
            if (h.size != size)
                problem(who + ": header size " + num(h.size) + ", its layout takes " + num(size));
        }
        const bool mono = h.mode & WVC_MODE_MONO, stereo = h.mode & WVC_MODE_STEREO;
        // An interleaved sample carries neither mono nor stereo bits, has a channel count, and
        // must be the bank's only, full-size sample. Otherwise the count must match the bits:
        // stereo 2, mono 1, neither 0.
        if (s.interleaved) {
            if (mono || stereo || h.num_channels == 0)
                problem(who + ": an interleaved sample with mode " + hex32(h.mode) + " and " +
                        num(h.num_channels) + " channels");
            if (bank_.header.num_samples != 1 || s.small)
                problem(who + ": an interleaved sample in a bank of " +
                        std::to_string(bank_.header.num_samples) + " samples");
        } else if (h.num_channels != (stereo ? 2 : mono ? 1 : 0) || (mono && stereo)) {
            problem(who + ": " + num(h.num_channels) + " channels, but mode " + hex32(h.mode));
        }
        // Rates from 1 Hz up to MAX_RATE pass.
        if (h.default_frequency <= 0 || h.default_frequency > MAX_RATE)
            problem(who + ": rate " + std::to_string(h.default_frequency) + " Hz");
        if (h.loop_start > h.loop_end)
            problem(who + ": loop start " + num(h.loop_start) + " after loop end " +
                    num(h.loop_end));
        else if (h.loop_end > h.length_samples && !(s.small && whole_loop(bank_.samples[0])))
            problem(who + ": loop " + num(h.loop_start) + "-" + num(h.loop_end) +
                    (s.small ? " (the first sample's)" : "") + " ends past its " +
                    num(h.length_samples) + " frames");
        // The player's defaults run from 0 to 255 (pan: 0 left, 128 centre, 255 right).
        if (h.default_volume > 255 || h.default_pan < 0 || h.default_pan > 255 ||
            h.default_priority > 255)
            problem(who + ": volume " + num(h.default_volume) + ", pan " +
                    std::to_string(h.default_pan) + ", priority " + num(h.default_priority) +
                    " (each 0 to 255)");
        const uint32_t block = frames_per_block(s.codec);
        uint64_t bytes = 0;
        // The byte count is compared only once the length is whole blocks, which keeps
        // expected_bytes exact.
        if (h.length_samples % block != 0)
            problem(who + ": " + num(h.length_samples) + " frames, not whole blocks of " +
                    num(block) + " (" + codec_name(s.codec) + ")");
        else if (expected_bytes(s.codec, h.length_samples, uint64_t(s.channels), bytes) &&
                 bytes != h.length_bytes)
            problem(who + ": " + num(h.length_bytes) + " bytes of data, but " +
                    num(h.length_samples) + " frames of " + std::to_string(s.channels) +
                    "-channel " + codec_name(s.codec) + " take " + num(bytes));
        if (s.codec == Codec::GCADPCM) check_dsp_records(s, who);
    }

    // A record's pred_scale is the header byte of its channel's first frame, and its
    // loop_pred_scale that of the frame the loop starts in.
    void check_dsp_records(const BankSample& s, const std::string& who) {
        const WvcSampleHeader& h = s.header;
        // Data past the file's end has been reported, and an empty sample has no frames to
        // compare.
        if (s.data_offset + h.length_bytes > file_.size() || h.length_samples == 0) return;
        // A loop that starts at 0 or outside the sample is checked against the first frame.
        const uint64_t loop_at =
            h.loop_start > 0 && h.loop_start < h.length_samples ? h.loop_start : 0;
        for (int c = 0; c < s.channels; ++c) {
            const DspAdpcmInfo& r = s.dsp[size_t(c)];
            const std::string channel = who + ", channel " + std::to_string(c);
            // The high nibble of each scale byte picks a predictor, so it must be below
            // DSP_PREDICTORS.
            if (r.pred_scale > 0xFF || (r.pred_scale >> 4) >= DSP_PREDICTORS ||
                r.loop_pred_scale > 0xFF || (r.loop_pred_scale >> 4) >= DSP_PREDICTORS) {
                problem(channel + ": DSP ADPCM record with pred_scale " + hex32(r.pred_scale) +
                        ", loop_pred_scale " + hex32(r.loop_pred_scale));
                continue;
            }
            // -1 for a frame outside the sample's data (its size has been reported then).
            auto frame_header = [&](uint64_t frame) {
                // A channel's frame header is at frame * DSP_FRAME_BYTES in its own stream, mapped
                // into data interleaved in two-byte pieces.
                uint64_t at = interleaved_position(frame * DSP_FRAME_BYTES, c, s.channels, 2);
                return at < h.length_bytes ? int(file_[s.data_offset + at]) : -1;
            };
            const int first = frame_header(0), loop = frame_header(loop_at / DSP_FRAME_SAMPLES);
            if (first >= 0 && r.pred_scale != first)
                problem(channel + ": the DSP ADPCM record's pred_scale " + hex32(r.pred_scale) +
                        " is not its first frame's header " + hex32(uint32_t(first)));
            // Decoding starts from a silent history at unit gain.
            if (r.gain != 0 || r.yn1 != 0 || r.yn2 != 0)
                problem(channel + ": the DSP ADPCM record's gain " + hex32(r.gain) + ", yn1 " +
                        std::to_string(int16_t(r.yn1)) + ", yn2 " + std::to_string(int16_t(r.yn2)) +
                        " are not zero");
            // In an interleaved bank the loop points are those of the longest file only; a
            // small header has none of its own.
            if (s.interleaved || s.small || loop < 0) continue;
            if (r.loop_pred_scale != loop)
                problem(channel + ": the DSP ADPCM record's loop_pred_scale " +
                        hex32(r.loop_pred_scale) + " is not the header of the frame at loop " +
                        "start " + num(loop_at));
            // The history a player resumes the loop with is what decoding up to it leaves.
            std::vector<uint8_t> stream((loop_at / DSP_FRAME_SAMPLES + 1) * DSP_FRAME_BYTES);
            bool inside = true;
            for (uint64_t at = 0; inside && at < stream.size(); ++at) {
                const uint64_t from = interleaved_position(at, c, s.channels, 2);
                inside = from < h.length_bytes;
                if (inside) stream[at] = file_[s.data_offset + from];
            }
            if (!inside) continue; // the sample's size is reported
            int16_t coefs[16];
            for (int k = 0; k < 16; ++k)
                coefs[k] = int16_t(r.coef[k]);
            // Decodes the channel up to loop_at with the record's coefficients; the history it
            // leaves must match the record's loop_yn1 and loop_yn2.
            const DspLoopContext context = dsp_loop_context(coefs, stream.data(), loop_at);
            if (int16_t(r.loop_yn1) != context.yn1 || int16_t(r.loop_yn2) != context.yn2)
                problem(channel + ": the DSP ADPCM record's loop_yn1 " +
                        std::to_string(int16_t(r.loop_yn1)) + ", loop_yn2 " +
                        std::to_string(int16_t(r.loop_yn2)) + " are not the decoded " +
                        std::to_string(context.yn1) + ", " + std::to_string(context.yn2) +
                        " before loop start " + num(loop_at));
        }
    }
};

} // namespace

const char* codec_name(Codec codec) {
    switch (codec) {
    case Codec::PCM8:
        return "PCM 8-bit";
    case Codec::PCM16:
        return "PCM 16-bit";
    case Codec::VAG:
        return "VAG";
    case Codec::GCADPCM:
        return "DSP ADPCM";
    case Codec::IMA_ADPCM:
        return "IMA ADPCM";
    case Codec::XBOX_ADPCM:
        return "Xbox ADPCM";
    case Codec::SOURCE:
        return "source copy";
    default:
        return "unknown";
    }
}

Bank read_bank(std::span<const uint8_t> file) {
    // A new parser for each call, so every call reads only the file it is given.
    return BankParser(file).run();
}

std::string sample_name(const BankSample& sample) {
    const char* name = sample.header.name;
    // A name that fills all WVC_NAME_SIZE bytes has no terminator, so the length stops there.
    return std::string(name, strnlen(name, WVC_NAME_SIZE));
}

std::string sample_label(const BankSample& sample) {
    const std::string name = sample_name(sample);
    // "sample 3 (drum)", or just "sample 3" for a sample without a name.
    return "sample " + std::to_string(sample.index) + (name.empty() ? "" : " (" + name + ")");
}
