// SPDX-License-Identifier: MIT
#include "bankbuilder/bank_build.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "bankbuilder/encode/piece_writer.h"
#include "bankbuilder/ordered_jobs.h"
#include "bankbuilder/pipeline.h"
#include "bankbuilder/sample_checks.h"
#include "wvc/paths.h"
#include "wvc/wvc_format.h"

EncoderFunction choose_encoder(const BuildSettings& settings, const EncoderTable& encoders,
                               bool& skip_silently) {
    const int32_t platform = settings.platform, format = settings.format;
    skip_silently = !platform_available(platform);
    if (skip_silently) return nullptr;
    switch (platform) {
    case PLATFORM_PS2:
        return format == FORMAT_VAG ? encoders.vag : format == FORMAT_PCM ? encoders.pcm : nullptr;
    case PLATFORM_GAMECUBE:
        return format == FORMAT_GCADPCM ? encoders.dsp_adpcm
               : format == FORMAT_PCM   ? encoders.pcm
                                        : nullptr;
    case PLATFORM_XBOX:
        return format == FORMAT_XADPCM ? encoders.ima_adpcm
               : format == FORMAT_PCM  ? encoders.pcm
                                       : nullptr;
    case PLATFORM_CROSS:
        return format == FORMAT_PCM         ? encoders.pcm
               : format == FORMAT_IMA_ADPCM ? encoders.ima_adpcm
               : format == FORMAT_SOURCE    ? encoders.source
                                            : nullptr;
    default:
        return nullptr;
    }
}

bool is_dsp_build(const BuildSettings& settings) {
    return settings.platform == PLATFORM_GAMECUBE && settings.format == FORMAT_GCADPCM;
}

namespace {
// Refusals the encoder of this build makes before it writes anything: an interleaved bank
// counts its channels before encoding, so it must know them up front.
bool encoder_refuses(const BuildSettings& settings, uint32_t sample_mode, uint32_t length) {
    if (settings.format == FORMAT_VAG) return length / 28 * 28 < 28;
    if (is_dsp_build(settings)) return (sample_mode & WVC_MODE_8BITS) != 0;
    return false;
}

// The per-file checks against the first file that loaded: the text of the refusal, or empty.
std::string mixing_refusal(int32_t build_mode, const std::string& path, const Attributes& file,
                           const Attributes& first) {
    if (bool(file.mode & WVC_MODE_8BITS) != bool(first.mode & WVC_MODE_8BITS))
        return path + " - ERROR! - cannot mix 8 and 16bit files in an WVC file";
    if (build_mode == BUILD_INTERLEAVED && file.frequency != first.frequency)
        return path + " - ERROR! - cannot mix sample rates (ie 44khz,22khz,11khz) an interleaved "
                      "WVC file!";
    return "";
}

// Places a worker's interleaved coding of one file (its channels alternating in pieces of
// `piece` bytes, bytes in all, from the start of from) into the bank's frames of stride
// channels: the file's channel k goes to channel position offset + k. False when from cannot be
// read; a write error stays in to's error flag.
bool place_interleaved(std::FILE* from, uint64_t bytes, int channels, size_t piece, std::FILE* to,
                       int stride, int offset) {
    constexpr size_t CHUNK_PIECES = 8192; // of each channel per pass
    const size_t c = size_t(std::max(channels, 1));
    const uint64_t pieces = bytes / piece / c;
    std::vector<uint8_t> in, one;
    for (uint64_t u0 = 0; u0 < pieces; u0 += CHUNK_PIECES) {
        const size_t n = size_t(std::min<uint64_t>(CHUNK_PIECES, pieces - u0));
        in.resize(n * c * piece);
        for (size_t got = 0; got < in.size();) {
            const ssize_t r = ::pread(fileno(from), in.data() + got, in.size() - got,
                                      off_t(u0 * c * piece + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += size_t(r);
        }
        one.resize(n * piece);
        for (size_t k = 0; k < c; ++k) {
            for (size_t u = 0; u < n; ++u)
                std::memcpy(one.data() + u * piece, in.data() + (u * c + k) * piece, piece);
            if (!write_pieces(to, long(u0 * piece * size_t(stride)), one.data(), n, piece, stride,
                              offset + int(k)))
                return true;
        }
    }
    return true;
}

// One bank in the making: takes the list entries the workers prepared into its files and
// accumulates its header.
class BankBuild {
  public:
    BankBuild(const BuildJob& job, const Conversion& conversion, BankFiles& files,
              WvcFileHeader& header, std::vector<std::string>& warnings)
        : job_(job), settings_(job.settings), conversion_(conversion), files_(files),
          header_(header), warnings_(warnings) {
        bank_.libraries = job.encoders.libraries;
        bank_.interleaved = interleaved_;
        bank_.cancel = &job.cancel;
        conversion_.scratch_beside = files.bank_path;
        conversion_.cancel = &job.cancel;
    }

    // Adds one list entry that a worker prepared (multiple mode: a bank of each file).
    bool add_prepared(const std::string& path, Prepared& p) {
        job_.reporter.set_current_size_text(kb_text(0));
        data_size_ = header_.data_size;
        return add_file(path, p, false, 0);
    }

    // Adds every list entry. Per-file problems go to the warnings. False on a build-level
    // error (message()); the bank is then incomplete.
    bool add(const std::vector<std::string>& list) {
        const int end = int(list.size());
        digests_.assign(list.size(), {false, CacheKey{}});
        std::vector<bool> accepted;
        if (interleaved_) {
            count_interleave_channels(list, accepted);
            if (job_.cancelled()) return true;
            if (!interleave_channels_fit()) return false;
        }
        job_.reporter.set_current_size_text(kb_text(0));
        data_size_ = header_.data_size;
        // Sources load and encode on the workers, files ahead; the bank takes them strictly in
        // list order. The selected file is the one the bank waits for.
        bool ok = true;
        run_ordered<Prepared>(
            end, workers_, conversion_.window(workers_), job_.cancel,
            [&](int k) { job_.reporter.select_file(k); },
            [&](int k) { return prepare(conversion_, list[size_t(k)]); },
            [&](int k, Prepared& p) {
                digests_[size_t(k)] = {p.digested, p.digest};
                ok = add_file(list[size_t(k)], p, interleaved_ && accepted[size_t(k)], end - k - 1);
                return ok;
            });
        return ok;
    }

    const std::string& message() const { return message_; }

    // For each list entry added: whether the digest of its bytes is known, and the digest.
    const std::vector<std::pair<bool, CacheKey>>& source_digests() const { return digests_; }

  private:
    // The interleaved pre-pass: which entries the bank will hold and their total channel
    // count. Every entry is loaded (on the workers) and taken through the same checks as in the
    // encoding pass, in list order, so a file that is left out takes no channel.
    void count_interleave_channels(const std::vector<std::string>& list,
                                   std::vector<bool>& accepted) {
        accepted.assign(list.size(), false);
        int32_t total = 0;
        Attributes first_file;
        struct Loaded {
            bool loaded = false;
            Attributes file;
            uint32_t length = 0;
        };
        bool skip_silently = false;
        if (choose_encoder(settings_, job_.encoders, skip_silently))
            run_ordered<Loaded>(
                int(list.size()), workers_, std::max(workers_ + 1, 16), job_.cancel, [](int) {},
                [&](int k) {
                    const LoadedSample sample(list[size_t(k)]);
                    if (!sample) return Loaded{};
                    return Loaded{true, attributes_of(sample.get()),
                                  ZVOICE_Sample_GetLength(sample.get())};
                },
                [&](int k, const Loaded& l) {
                    if (!l.loaded) return true;
                    if (!first_file.set) first_file = l.file;
                    if (mixing_refusal(mode_, "", l.file, first_file).empty() &&
                        !encoder_refuses(settings_, l.file.mode, l.length)) {
                        accepted[size_t(k)] = true;
                        total += (l.file.mode & WVC_MODE_STEREO) ? 2 : 1;
                    }
                    return true;
                });
        bank_.interleave_channels = total;
        bank_.interleave_offset = 0;
        bank_.dsp_adpcm_records.assign(size_t(total), DspAdpcmInfo{});
    }

    // The sample header's size field is 16 bits wide: it bounds an interleaved GameCube bank's
    // channel records.
    bool interleave_channels_fit() {
        const int32_t channels = bank_.interleave_channels;
        if (!dsp_ || WVC_SAMPLE_HEADER_SIZE + WVC_DSP_INFO_SIZE * int64_t(channels) <= UINT16_MAX)
            return true;
        message_ = "An interleaved GameCube bank holds at most " +
                   std::to_string((UINT16_MAX - WVC_SAMPLE_HEADER_SIZE) / WVC_DSP_INFO_SIZE) +
                   " channels; these files have " + std::to_string(channels);
        return false;
    }

    // Checks, places and records one file; later is the number of list entries after it.
    // False on a build-level error.
    bool add_file(const std::string& path, Prepared& p, bool accepted, int later) {
        if (!p.load_failure.empty()) {
            warnings_.push_back(p.load_failure);
            return true;
        }
        if (p.write_failed) {
            message_ = write_error_message(files_.bank_path);
            return false;
        }
        const Attributes file = p.file;
        const int loop_start = p.loop_start, loop_end = p.loop_end;
        if (!mixes_with_first(path, file)) return true;
        const SourceShape shape{file.frequency, channels_of(file.mode), p.length,
                                uint32_t(std::max(loop_start, 0)), uint32_t(std::max(loop_end, 0))};
        if (small_headers() && any_encoded_) {
            const std::string refusal = small_header_refusal(path, shape, first_shape_);
            if (!refusal.empty()) {
                warnings_.push_back(refusal);
                return true;
            }
        }
        bool skip_silently = false;
        const EncoderFunction encode = choose_encoder(settings_, job_.encoders, skip_silently);
        if (!encode) {
            if (!skip_silently)
                warnings_.push_back(path +
                                    " - ERROR! - Format not supported on this platform yet!");
            return true;
        }
        // A small header only ever follows a full one: the reader takes every attribute of
        // the later samples from the first header of the bank.
        const bool small = small_headers() && any_encoded_;
        const int dsp_channels = dsp_channels_of(file);
        const int header_size = (small ? WVC_SMALL_SAMPLE_HEADER_SIZE : WVC_SAMPLE_HEADER_SIZE) +
                                WVC_DSP_INFO_SIZE * dsp_channels;
        if (!any_encoded_) place_data(header_size, later);

        // The file's first channel inside an interleaved frame: its index in the bank.
        const int32_t first_channel = bank_.interleave_offset;
        uint32_t bytes = 0, frames = 0;
        bool encoded = false;
        if (!place_coded(encode, path, p, accepted, bytes, frames, encoded)) return false;
        if (!encoded) return true;
        if (dsp_) write_debug_text(path, file, first_channel);
        if (!count_data(path, header_size, bytes)) return false;
        if (!any_encoded_) head_ = file, first_shape_ = shape;
        fill_record(path, interleaved_ ? head_ : file, header_size, bytes, frames, loop_start,
                    loop_end);
        // A loop in the tail the encoder dropped cannot be kept: the warning says what is.
        if (!interleaved_ && !small) {
            const std::string lost =
                lost_loop_warning(path, shape, frames, record_.loop_start, record_.loop_end);
            if (!lost.empty()) warnings_.push_back(lost);
        }
        if (!write_headers(small, dsp_channels, first_channel)) return false;
        start_writeback(files_);
        return true;
    }

    bool small_headers() const { return settings_.basic_headers && mode_ == BUILD_SINGLE; }

    // The size of the pieces a worker-coded interleaved bank's channels alternate in: VAG
    // blocks whole, DSP and IMA ADPCM 2 bytes.
    size_t interleave_piece() const { return settings_.format == FORMAT_VAG ? 16 : 2; }

    // The mixing checks against the first file that loaded; false when the file is refused.
    bool mixes_with_first(const std::string& path, const Attributes& file) {
        if (!first_file_.set) first_file_ = file;
        if (mode_ == BUILD_SINGLE &&
            bool(file.mode & WVC_MODE_STEREO) != bool(first_file_.mode & WVC_MODE_STEREO))
            warnings_.push_back(path +
                                " - ERROR! - cannot mix stereo and mono files in an WVC file");
        const std::string refusal = mixing_refusal(mode_, path, file, first_file_);
        if (refusal.empty()) return true;
        warnings_.push_back(refusal);
        return false;
    }

    // Each channel of a DSP ADPCM sample carries its parameter record after the header: the
    // number of records (0 outside DSP ADPCM builds), with room made for them.
    int dsp_channels_of(const Attributes& file) {
        if (!dsp_) return 0;
        if (interleaved_) return bank_.interleave_channels;
        const int channels = std::max(channels_of(file.mode), 1);
        bank_.dsp_adpcm_records.assign(size_t(channels), DspAdpcmInfo{});
        return channels;
    }

    // The data goes straight to its place in the bank, behind room for the headers: the first
    // file's and, after it, the largest any later file can have.
    bool place_data(int header_size, int later) {
        const int64_t later_size =
            (small_headers() ? WVC_SMALL_SAMPLE_HEADER_SIZE : WVC_SAMPLE_HEADER_SIZE) +
            (dsp_ ? 2 * WVC_DSP_INFO_SIZE : 0);
        return place_data_in_bank(files_, header_size + (interleaved_ ? 0 : later * later_size));
    }

    // Runs the encoder, or places what a worker coded; encoded tells whether the file went into
    // the bank. False on a build-level error.
    bool place_coded(EncoderFunction encode, const std::string& path, Prepared& p, bool accepted,
                     uint32_t& bytes, uint32_t& frames, bool& encoded) {
        bank_.working = files_.working;
        if (p.sample) {
            encoded = encode(bank_, path, p.sample->get(), bytes, frames, warnings_);
        } else {
            warnings_.insert(warnings_.end(), p.warnings.begin(), p.warnings.end());
            encoded = p.encoded;
        }
        if (!p.sample && encoded && interleaved_) {
            // The file's channels take their places in the bank's frames.
            const int channels = std::max(channels_of(p.file.mode), 1);
            const int offset = bank_.interleave_offset;
            bytes = uint32_t(uint64_t(p.bytes) / uint64_t(channels) *
                             uint64_t(std::max(bank_.interleave_channels, 1)));
            frames = p.frames;
            if (bank_.dsp_adpcm_records.size() < size_t(offset + channels))
                bank_.dsp_adpcm_records.resize(size_t(offset + channels));
            for (size_t k = 0; k < p.records.size() && k < size_t(channels); ++k)
                bank_.dsp_adpcm_records[size_t(offset) + k] = p.records[k];
            if (!place_interleaved(p.data, p.bytes, channels, interleave_piece(), files_.working,
                                   bank_.interleave_channels, offset)) {
                message_ = "Cannot read the encoded data of \"" + path + "\" back";
                return false;
            }
            bank_.interleave_offset += channels;
        } else if (!p.sample && encoded) {
            bytes = p.bytes, frames = p.frames;
            bank_.dsp_adpcm_records = p.records;
            const bool read = append_file_data(files_, fileno(p.data), bytes,
                                               p.crc_known ? &p.data_crc : nullptr);
            if (!read) {
                message_ = "Cannot read the encoded data of \"" + path + "\" back";
                return false;
            }
        }
        if (std::ferror(files_.working)) {
            message_ = write_error_message(files_.bank_path);
            return false;
        }
        if (interleaved_ && encoded != accepted && !job_.cancelled()) {
            // The channels were counted in the pre-pass; a file that took or lost its place
            // since would shift every channel after it.
            message_ = "\"" + path +
                       "\" could not be encoded into the interleaved bank after its "
                       "channels were counted; the bank was not written";
            return false;
        }
        return true;
    }

    // The debug text holds the parameter records of the file's channels.
    void write_debug_text(const std::string& path, const Attributes& file, int32_t first_channel) {
        const int first = interleaved_ ? first_channel : 0;
        const int count =
            interleaved_ ? bank_.interleave_offset - first_channel : channels_of(file.mode);
        if (bank_.dsp_adpcm_records.size() < size_t(first + count))
            bank_.dsp_adpcm_records.resize(size_t(first + count));
        write_debug_blocks(files_, path, bank_.dsp_adpcm_records.data() + first, count);
    }

    // Counts the encoded file in the bank's header and shows the bank's size. False when the
    // data would outgrow the header's field.
    bool count_data(const std::string& path, int header_size, uint32_t bytes) {
        if (interleaved_) {
            header_.num_samples = 1;
            if (!any_encoded_) header_.sample_headers_size = header_size;
            data_size_ = std::max<int64_t>(data_size_, bytes);
        } else {
            header_.num_samples += 1;
            header_.sample_headers_size += header_size;
            data_size_ += bytes;
        }
        if (data_size_ > INT32_MAX) {
            message_ = "The bank's sample data would exceed 2 GB: \"" + path + "\" was not added";
            return false;
        }
        header_.data_size = int32_t(data_size_);
        job_.reporter.set_current_size_text(kb_text(header_.data_size / 1024));
        if (job_.budget > 0)
            job_.reporter.set_memory_bar(header_.data_size, header_.data_size > job_.budget);
        return true;
    }

    // Writes the file's sample header, its DSP ADPCM records and its #define. False on a
    // write error.
    bool write_headers(bool small, int dsp_channels, int32_t first_channel) {
        // An interleaved bank has one header, rewritten after every file with all the
        // channels' records.
        if (interleaved_) std::fseek(files_.bank, WVC_FILE_HEADER_SIZE, SEEK_SET);
        write_sample_header(files_, record_, small);
        if (dsp_) {
            if (bank_.dsp_adpcm_records.size() < size_t(dsp_channels))
                bank_.dsp_adpcm_records.resize(size_t(dsp_channels));
            write_dsp_records(files_, bank_.dsp_adpcm_records.data(), dsp_channels);
        }
        // The value is where the sample is in the bank: its index, or in an interleaved bank
        // its first channel.
        write_define(files_, record_.name, interleaved_ ? first_channel : header_.num_samples - 1);
        any_encoded_ = true;
        if (!files_.failed_path.empty()) {
            message_ = write_error_message(files_.failed_path);
            return false;
        }
        return true;
    }

    // The sample header of a file: its attributes (in an interleaved bank, those of its first
    // file) and, unless an interleaved bank already holds a longer file, its lengths and loop.
    void fill_record(const std::string& path, const Attributes& from, int header_size,
                     uint32_t bytes, uint32_t frames, int loop_start, int loop_end) {
        fill_name_field(record_.name, path_file_name(path));
        record_.size = uint16_t(header_size);
        record_.mode =
            bank_mode_word(from.mode, settings_.platform, settings_.format, interleaved_);
        record_.default_frequency = from.frequency;
        record_.default_volume = uint16_t(from.volume);
        record_.default_pan = int16_t(from.pan);
        record_.default_priority = uint16_t(from.priority);
        record_.num_channels =
            uint16_t(interleaved_ ? bank_.interleave_channels : channels_of(from.mode));
        if (interleaved_ && any_encoded_ && frames <= longest_) return;
        longest_ = frames;
        // The loop lies inside what the encoder kept (VAG drops the frames past the last whole
        // block).
        record_.length_samples = frames;
        record_.length_bytes = bytes;
        record_.loop_end = std::min(uint32_t(std::max(loop_end, 0)), frames);
        record_.loop_start = std::min(uint32_t(std::max(loop_start, 0)), record_.loop_end);
    }

    const BuildJob& job_;
    const BuildSettings& settings_;
    Conversion conversion_;
    BankFiles& files_;
    WvcFileHeader& header_;
    std::vector<std::string>& warnings_;
    std::string message_;
    std::vector<std::pair<bool, CacheKey>> digests_; // see source_digests()
    BankContext bank_;
    const int32_t mode_ = settings_.build_mode;
    const bool interleaved_ = mode_ == BUILD_INTERLEAVED;
    const bool dsp_ = is_dsp_build(settings_);
    const int workers_ = worker_count(settings_.jobs);
    Attributes first_file_;   // the first file that loaded: the mixing checks compare with it
    Attributes head_;         // the first file encoded: an interleaved bank's attributes
    SourceShape first_shape_; // the same, as a small header's samples take it
    bool any_encoded_ = false;
    int64_t data_size_ = 0;
    uint32_t longest_ = 0;
    WvcSampleHeader record_;
};
} // namespace

bool build_bank(const BuildJob& job, const Conversion& conversion, BankFiles& files,
                WvcFileHeader& header, std::vector<std::string>& warnings,
                const std::vector<std::string>& list, Prepared* prepared, int index,
                BankOutcome& outcome) {
    BankBuild bank(job, conversion, files, header, warnings);
    const bool added =
        prepared ? bank.add_prepared(list[size_t(index)], *prepared) : bank.add(list);
    outcome.message = bank.message();
    outcome.source_digests = bank.source_digests();
    return added;
}
