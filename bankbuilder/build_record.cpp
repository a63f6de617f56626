// SPDX-License-Identifier: MIT
#include "bankbuilder/build_record.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/reading.h"
#include "wvc/wvc_format.h"

namespace {
// What a bank is made from: the conversion's identity (the program, its libraries, the
// codec settings), the other settings, the folder relative paths start from, and each
// source by name and the digest of its bytes.
CacheKey input_state(const BuildRecord& r, const std::vector<CacheKey>& digests) {
    KeyHasher h;
    h.add(std::string("wavecrate build inputs 1"));
    h.add(r.identity);
    const BuildSettings& b = r.settings;
    h.add(b.source_path + "\n" + b.dest_path + "\n" + std::to_string(b.build_mode) + " " +
          std::to_string(b.rebuild_tree) + std::to_string(b.use_file_list) + " " +
          std::to_string(b.platform) + " " + std::to_string(b.format) + " " +
          std::to_string(b.basic_headers) + std::to_string(b.reverb_core0) +
          std::to_string(b.reverb_core1));
    char cwd[4096];
    h.add(std::string(::getcwd(cwd, sizeof cwd) ? cwd : ""));
    for (size_t i = 0; i < r.list.size() && i < digests.size(); ++i) {
        h.add(r.list[i]);
        h.add(digests[i].data(), digests[i].size());
    }
    return h.finish();
}

std::vector<std::string> output_paths(const BuildRecord& r, const BankFiles& files) {
    std::vector<std::string> paths = {files.bank_path, files.header_path};
    if (r.dsp) paths.push_back(files.debug_path);
    return paths;
}

// The inputs' state with every output's identity on disk; false when one is missing.
bool output_state(const BuildRecord& r, const BankFiles& files, const CacheKey& inputs,
                  CacheKey& state) {
    KeyHasher h;
    h.add(inputs.data(), inputs.size());
    for (const std::string& path : output_paths(r, files)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        const CacheKey id = file_identity(st);
        h.add(path);
        h.add(id.data(), id.size());
    }
    state = h.finish();
    return true;
}

// The name of the bank's record in the cache: its path from the root.
CacheKey record_key(const BankFiles& files) {
    std::string path = files.bank_path;
    char cwd[4096];
    if (path.empty() || path[0] != '/')
        path = std::string(::getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
    KeyHasher h;
    h.add(std::string("wavecrate build record 1"));
    h.add(path);
    return h.finish();
}

// The data size the bank's file header gives.
bool bank_data_size(const std::string& bank_path, int32_t& data_size) {
    std::array<uint8_t, WVC_FILE_HEADER_SIZE> head{};
    std::string why;
    std::FILE* f = open_outside_stream(bank_path, why);
    if (!f) return false;
    const bool ok = std::fread(head.data(), 1, head.size(), f) == head.size();
    std::fclose(f);
    data_size = parse_file_header(head).data_size;
    return ok && data_size >= 0;
}

// The digest of every source's bytes, in list order (remembered for the sources that have
// settled), each also in known for the workers. False when a source cannot be read.
bool take_source_digests(const BuildRecord& r, const std::atomic<bool>& cancel, KnownDigests& known,
                         std::vector<CacheKey>& digests) {
    for (const std::string& path : r.list) {
        struct stat st {};
        CacheKey digest{};
        if (cancel || ::stat(path.c_str(), &st) != 0) return false;
        if (!r.cache.file_digest(path, digest)) return false;
        known[path] = {file_identity(st), digest};
        digests.push_back(digest);
    }
    return true;
}
} // namespace

bool BuildRecord::stands(const std::string& dest, const std::atomic<bool>& cancel,
                         KnownDigests& known, int32_t& data_size) const {
    BankFiles files;
    std::string message;
    CacheKey recorded{}, now{};
    if (!hold_output_set(dest, files, message)) return false;
    const CacheKey key = record_key(files);
    const bool found = cache.recall(key, recorded);
    release_output_set(files);
    std::vector<CacheKey> digests;
    if (!found || !take_source_digests(*this, cancel, known, digests)) return false;
    if (!hold_output_set(dest, files, message)) return false;
    const CacheKey inputs = input_state(*this, digests);
    const bool same = output_state(*this, files, inputs, now) && now == recorded &&
                      bank_data_size(files.bank_path, data_size);
    if (same) {
        for (const std::string& path : output_paths(*this, files))
            ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
        if (output_state(*this, files, inputs, now)) cache.remember(key, now);
    }
    release_output_set(files);
    return same;
}

void BuildRecord::keep(const BankFiles& files,
                       const std::vector<std::pair<bool, CacheKey>>& sources) const {
    if (sources.size() != list.size()) return;
    std::vector<CacheKey> digests;
    for (const auto& [known, digest] : sources) {
        if (!known) return;
        digests.push_back(digest);
    }
    CacheKey state{};
    if (output_state(*this, files, input_state(*this, digests), state))
        cache.remember(record_key(files), state);
}
