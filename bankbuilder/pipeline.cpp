// SPDX-License-Identifier: MIT
#include "bankbuilder/pipeline.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "bankbuilder/bank_build.h"
#include "bankbuilder/build_record.h"
#include "bankbuilder/cache_stores.h"
#include "bankbuilder/command_line.h"
#include "bankbuilder/conversion_cache.h"
#include "bankbuilder/conversion_identity.h"
#include "bankbuilder/cores.h"
#include "bankbuilder/depfile.h"
#include "bankbuilder/list_file.h"
#include "bankbuilder/ordered_jobs.h"
#include "bankbuilder/sample_preparation.h"
#include "files/writing.h"
#include "wvc/paths.h"
#include "wvc/wvc_format.h"

int32_t memory_budget(const BuildSettings& settings) {
    switch (settings.platform) {
    case PLATFORM_PS2:
        if (settings.format == FORMAT_VAG)
            return 0x1FF800 - (settings.reverb_core0 ? 0x20000 : 0) -
                   (settings.reverb_core1 ? 0x20000 : 0);
        return 0x200000;
    case PLATFORM_GAMECUBE:
        return 0xFFBF00;
    case PLATFORM_XBOX:
        return 0x800000;
    default:
        return -1;
    }
}

std::string kb_text(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%8d kb", value);
    return buf;
}

void show_memory_budget(Reporter& reporter, const BuildSettings& settings) {
    const int32_t budget = memory_budget(settings);
    reporter.set_budget_text(kb_text(budget < 0 ? 0 : budget / 1024));
    reporter.set_memory_bar_range(budget);
    reporter.set_memory_bar(0, false);
    reporter.set_busy_bar(100, 100);
}

namespace {
void show_warning_window(Reporter& reporter, const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    reporter.begin_warnings();
    for (const std::string& w : warnings)
        reporter.add_warning(w);
    reporter.show_warnings();
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void make_directory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

// The files a build reads: no output may take their place.
struct Inputs {
    std::set<std::pair<dev_t, ino_t>> files;
    std::string list_file;

    void add(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) files.insert({st.st_dev, st.st_ino});
    }
    bool holds(const std::string& path) const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && files.count({st.st_dev, st.st_ino}) != 0;
    }
};

// The files a bank with this base writes: the bank, its header and, for DSP ADPCM, its debug text.
std::vector<std::string> bank_outputs(const std::string& base, bool dsp) {
    std::vector<std::string> outputs = {replace_extension(base, ".wvc"),
                                        replace_extension(base, ".h")};
    if (dsp) outputs.push_back(replace_extension(base, ".txt"));
    return outputs;
}

// The message when one of the bank's outputs is an input of the build, or empty.
std::string output_over_input(const std::string& base, bool dsp, const Inputs& inputs) {
    for (const std::string& out : bank_outputs(base, dsp)) {
        if (!inputs.holds(out)) continue;
        struct stat a {
        }, b{};
        bool list = !inputs.list_file.empty() && ::stat(out.c_str(), &a) == 0 &&
                    ::stat(inputs.list_file.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                    a.st_ino == b.st_ino;
        return "\"" + out + "\" is " + (list ? "the list file" : "a source file") +
               " of this build; the build would write over it. Choose another destination.";
    }
    return "";
}

// A build's steps: collect the sources, make one bank after the other, report.
class BuildRun {
  public:
    explicit BuildRun(const BuildJob& job)
        : job_(job), settings_(job.settings),
          cache_(default_cache_folder(), job.settings.cache_limit) {
        // The codecs encode each sample on its own on the workers, and keep it in the cache;
        // the PCM writer and the source copy write straight into the bank.
        bool skip_silently = false;
        const EncoderFunction encode = choose_encoder(settings_, job.encoders, skip_silently);
        if (encode && encode != job.encoders.pcm && encode != job.encoders.source) {
            conversion_.encode = encode;
            conversion_.interleaved = settings_.build_mode == BUILD_INTERLEAVED;
            conversion_.libraries = job.encoders.libraries;
            if (cores_.cores() > 1) conversion_.cores = &cores_;
            if (settings_.use_cache)
                conversion_.identity =
                    conversion_identity(settings_, encode, job.encoders.libraries, cache_);
            if (!conversion_.identity.empty()) conversion_.cache = &cache_;
            // One worker (-j 1) does all the work on its own thread, the stores included.
            if (conversion_.cache && cores_.cores() > 1) conversion_.stores = &stores_;
            conversion_.known = &known_;
        }
    }

    // What a bank step leaves the build to do.
    enum class Next { bank, stop, fail };

    // Collects the sources, their list shown. False when the build ends here (a cancel, no
    // files, a destination that cannot be one), its message shown.
    bool collect() {
        source_ = settings_.source_path;
        const bool added = settings_.use_file_list
                               ? collect_from_list_file(job_.reporter, source_, list_)
                               : collect_from_directory(job_.reporter, source_, list_, job_.cancel);
        if (job_.cancelled()) return false;
        if (!added) return fail("No files to process!");
        for (const std::string& path : list_)
            inputs_.add(path);
        if (settings_.use_file_list) {
            inputs_.list_file = source_;
            inputs_.add(source_);
        }
        // No output may be an input, whichever bank would write it: checked for every bank
        // before the first is made.
        for (const std::string& base : bank_bases()) {
            const std::string message = output_over_input(base, dsp_, inputs_);
            if (!message.empty()) return fail(message);
        }
        if (!check_depfile()) return false;
        if (!multiple_) return true;
        if (is_regular_file(dest_))
            return fail("\"" + dest_ +
                        "\" is an existing file. The specified build mode requires a destination "
                        "directory, not a file.");
        make_directory(dest_);
        return true;
    }

    // Makes every bank: one of them all, or in multiple mode one of each file, its source
    // prepared by the workers a few files ahead.
    Next banks() {
        if (!multiple_) return one_bank(0, nullptr);
        Conversion c = conversion_;
        c.scratch_beside = dest_ + "/bank";
        c.cancel = &job_.cancel;
        const int workers = worker_count(settings_.jobs);
        Next next = Next::bank;
        run_ordered<Prepared>(
            int(list_.size()), workers, c.window(workers), job_.cancel,
            [&](int i) { job_.reporter.select_file(i); },
            [&](int i) { return prepare(c, list_[size_t(i)]); },
            [&](int i, Prepared& p) {
                next = one_bank(i, &p);
                return next == Next::bank;
            });
        return next;
    }

    // Makes bank i: its files, its samples (prepared, in multiple mode), its warnings.
    Next one_bank(int i, Prepared* prepared) {
        std::string base, relative;
        if (!bank_base(i, base, relative)) return Next::bank;
        if (!relative.empty()) make_directory(dest_ + "/" + relative);
        std::string message;
        BankFiles files;
        if (!begin_bank(base, dsp_, files, message)) return fail_bank(message);
        // A failure thrown past this bank abandons it: its temporaries go, its lock is let go.
        struct Abandon {
            BankFiles& files;
            const int pending = std::uncaught_exceptions();
            ~Abandon() {
                if (std::uncaught_exceptions() > pending) discard_bank(files);
            }
        } abandon{files};

        WvcFileHeader header{};
        std::copy_n("WVC3", 4, header.id);
        header.version = WVC_VERSION;
        std::vector<std::string> bank_warnings;
        BankOutcome outcome;
        if (!build_bank(job_, conversion_, files, header,
                        multiple_ ? build_warnings_ : bank_warnings, list_, prepared, i, outcome)) {
            discard_bank(files);
            if (!multiple_) show_warning_window(job_.reporter, bank_warnings);
            return fail_bank(outcome.message);
        }
        if (!job_.cancelled() && !multiple_) show_warning_window(job_.reporter, bank_warnings);
        // A bank without a sample would only replace the previous one with nothing: it is not
        // written (the reasons are the per-file warnings).
        if (header.num_samples == 0) {
            discard_bank(files);
            if (job_.cancelled()) return Next::stop;
            if (!multiple_)
                return fail_bank("No file could be added to \"" + files.bank_path +
                                 "\"; it was not written.");
            return Next::bank;
        }
        header.flags = header_flags();
        if (!finish_bank(files, header, settings_.platform == PLATFORM_GAMECUBE, message)) {
            if (multiple_) show_warning_window(job_.reporter, build_warnings_);
            return fail_bank(message);
        }
        ++written_;
        // The record is kept while the set is still held: no other build can come between.
        if (recorded_builds() && bank_warnings.empty() && !job_.cancelled())
            record().keep(files, outcome.source_digests);
        release_output_set(files);
        add_targets(base);
        if (multiple_) made_from_.emplace(replace_extension(base, ".wvc"), list_[size_t(i)]);
        return job_.cancelled() ? Next::stop : Next::bank;
    }

    // The build's end: multiple mode's warnings, the box when nothing was written. The exit
    // code: a cancelled build leaves consistent banks, but not every bank that was asked for.
    int report() {
        stores_.finish();
        if (conversion_.cache) cache_.trim();
        if (job_.cancelled()) return 1;
        show_warning_window(job_.reporter, build_warnings_);
        if (written_ == 0) {
            fail("No file could be added to a bank; nothing was written.");
            return 1;
        }
        return settings_.depfile.empty() || write_dependencies() ? 0 : 1;
    }

    // A rebuild with nothing to do: the sources, the settings, the program and its libraries,
    // and every output are as the last clean build of this bank left them (build_record.h); the
    // build reports what that one did. False when anything differs or cannot be told; the
    // digests taken stay for the build.
    bool standing() {
        if (!recorded_builds() || job_.cancelled()) return false;
        int32_t data_size = 0;
        if (!record().stands(dest_, job_.cancel, known_, data_size)) return false;
        add_targets(dest_);
        ++written_;
        for (int i = 0; i < int(list_.size()) && !job_.cancelled(); ++i)
            job_.reporter.select_file(i);
        job_.reporter.set_current_size_text(kb_text(data_size / 1024));
        if (job_.budget > 0) job_.reporter.set_memory_bar(data_size, data_size > job_.budget);
        return true;
    }

  private:
    // Builds of one bank that encode through the cache keep a record of what they were made
    // from, for standing().
    bool recorded_builds() const { return conversion_.cache && !multiple_; }

    BuildRecord record() const {
        return BuildRecord{settings_, cache_, conversion_.identity, list_, dsp_};
    }

    // The outputs of the bank at base, named as the build names them (an output that is a link
    // by the link), for the dependency file.
    void add_targets(const std::string& base) {
        for (std::string& out : bank_outputs(base, dsp_))
            targets_.push_back(std::move(out));
    }

    // The dependency file: the outputs written, from every source that exists and the list
    // file. False when it could not be written, its message shown.
    bool write_dependencies() {
        std::vector<std::string> read;
        for (const std::string& path : list_)
            if (is_regular_file(path)) read.push_back(path);
        if (settings_.use_file_list) read.push_back(source_);
        std::string text, bad, why, message;
        if (!depfile_text(targets_, read, text, bad, &why)) return fail(unnamable(bad, why));
        return write_depfile(settings_.depfile, text, message) || fail(message);
    }

    std::string unnamable(const std::string& path, const std::string& why) const {
        return "The dependency file \"" + settings_.depfile + "\" cannot name \"" + path +
               "\": make and ninja would misread " + why + " in it.";
    }

    // Before anything is built: the dependency file may be no source, no list file and no
    // output of the build (through links and ".." alike), and every name it would hold must
    // be one make and ninja read back as written. False with the message shown.
    bool check_depfile() {
        if (settings_.depfile.empty()) return true;
        std::vector<std::string> read = list_, outputs;
        if (settings_.use_file_list) read.push_back(source_);
        for (const std::string& base : bank_bases())
            for (std::string& out : bank_outputs(base, dsp_))
                outputs.push_back(std::move(out));
        const std::string& dep = settings_.depfile;
        for (const std::string& in : read)
            if (same_file_place(dep, in))
                return fail("The dependency file \"" + dep + "\" is " +
                            (settings_.use_file_list && in == source_
                                 ? "the list file"
                                 : "the source file \"" + in + "\"") +
                            " of this build; the build would write over it. Choose another name.");
        for (const std::string& out : outputs)
            if (same_file_place(dep, out))
                return fail("The dependency file \"" + dep + "\" is the output \"" + out +
                            "\" of this build. Choose another name.");
        std::string text, bad, why;
        return depfile_text(outputs, read, text, bad, &why) || fail(unnamable(bad, why));
    }

    bool fail(const std::string& message) {
        job_.reporter.warning_box(ERROR_CAPTION, message);
        return false;
    }
    Next fail_bank(const std::string& message) {
        fail(message);
        return Next::fail;
    }

    // The path of bank i without its extension, and the folder below the destination that
    // multiple mode with a rebuilt tree puts it in. False when multiple mode already made that
    // bank from another source (a.b.wav and a.c.wav, boom.wav and boom.mp3): only a bank that
    // was written takes its name, so a file that could not be added leaves it to the next.
    // The path of every bank of the build without its extension (one, unless in multiple mode).
    std::vector<std::string> bank_bases() const {
        if (!multiple_) return {dest_};
        std::vector<std::string> bases;
        std::string relative;
        for (const std::string& source : list_)
            bases.push_back(multiple_bank_base(dest_, source_, source, rebuild_, relative));
        return bases;
    }

    bool bank_base(int i, std::string& base, std::string& relative) {
        if (!multiple_) {
            base = dest_;
            return true;
        }
        base = multiple_bank_base(dest_, source_, list_[size_t(i)], rebuild_, relative);
        // A name with nothing before its first dot (".x.wav") gives no bank name.
        if (path_file_name(base).empty()) {
            build_warnings_.push_back(list_[size_t(i)] +
                                      " - ERROR! - its name gives no bank name (nothing before "
                                      "its first \".\"); the file is left out");
            return false;
        }
        const auto at = made_from_.find(replace_extension(base, ".wvc"));
        if (at == made_from_.end()) return true;
        build_warnings_.push_back(list_[size_t(i)] + " - ERROR! - its bank \"" + at->first +
                                  "\" is already made from " + at->second +
                                  "; the file is left out");
        return false;
    }

    uint32_t header_flags() const {
        uint32_t flags = 0;
        const int32_t format = settings_.format;
        if (format == FORMAT_SOURCE || format == FORMAT_OGG || format == FORMAT_MP3)
            flags |= WVC_FLAG_SOURCE_FORMAT;
        if (settings_.basic_headers && settings_.build_mode == BUILD_SINGLE)
            flags |= WVC_FLAG_BASIC_HEADERS;
        return flags;
    }

    const BuildJob& job_;
    const BuildSettings& settings_;
    const std::string dest_ = settings_.dest_path;
    const bool multiple_ = settings_.build_mode == BUILD_MULTIPLE;
    const bool dsp_ = is_dsp_build(settings_);
    const bool rebuild_ = settings_.rebuild_tree && !settings_.use_file_list;
    std::string source_; // the source as collected (a directory gets its trailing "/")
    std::vector<std::string> list_;
    Inputs inputs_;
    std::vector<std::string> build_warnings_; // multiple mode: shown once, after the last bank
    // Multiple mode: the source each written bank was made from, by bank path.
    std::map<std::string, std::string> made_from_;
    int written_ = 0;
    const ConversionCache cache_;
    BackgroundStores stores_; // after the cache, which its threads use
    // Never more than the cores the process may run on, whatever -j asked for.
    CoreShare cores_{std::min(worker_count(settings_.jobs), usable_cores())};
    // The sources' digests standing() took, for the workers.
    KnownDigests known_;
    Conversion conversion_;
    std::vector<std::string> targets_; // the outputs written, for the dependency file
};
} // namespace

int run_build(const BuildSettings& settings, Reporter& reporter, const EncoderTable& encoders,
              const std::atomic<bool>& cancel) {
    reporter.set_building(true);
    reporter.clear_file_list();
    const BuildJob job{settings, reporter, encoders, cancel, memory_budget(settings)};
    int result = 1;
    // A failure no step foresaw (memory that ran out in a worker, a thread or lock the system
    // refused) ends the build with a message, never the program: the bank under way is
    // abandoned and the previous one stays.
    try {
        BuildRun run(job);
        if (run.collect()) {
            if (run.standing() || run.banks() != BuildRun::Next::fail) result = run.report();
        }
    } catch (const std::bad_alloc&) {
        reporter.warning_box(ERROR_CAPTION, "The build stopped: it ran out of memory.");
    } catch (const std::exception& e) {
        reporter.warning_box(ERROR_CAPTION, std::string("The build stopped: ") + e.what());
    }
    reporter.set_build_button_text("Build");
    reporter.set_building(false);
    reporter.build_ended();
    return result;
}
