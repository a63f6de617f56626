// SPDX-License-Identifier: MIT
#include "bankbuilder/conversion_identity.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include "soundlib/zelvo.h"

namespace {
// The build ID the linker gave the loaded object that holds code: a digest of its contents. False
// when it has none, or one too short to tell builds apart.
bool build_id_of(const void* code, std::string& id) {
    // Carries the address to look up and the place for the id into the callback, which as a plain
    // function pointer cannot capture them.
    struct Search {
        uintptr_t code;
        std::string* id;
    } search{reinterpret_cast<uintptr_t>(code), &id};
    // Cleared first, so an object without a suitable note leaves id empty and the function returns
    // false.
    id.clear();
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            bool mine = false;
            // The object is the one with a loadable segment covering the address; comparing the
            // offset `code - start` with the size also rejects addresses below start, since the
            // unsigned subtraction wraps to a large value.
            for (int i = 0; i < info->dlpi_phnum && !mine; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
                mine = ph.p_type == PT_LOAD && s->code >= start && s->code - start < ph.p_memsz;
            }
            // Returning 0 moves on to the next loaded object; the 1 returned below stops the walk,
            // since only one object holds the address.
            if (!mine) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
                const uint8_t* end = at + ph.p_memsz;
                // Each note is a header followed by its name and descriptor, each padded to 4
                // bytes: a 12-byte header, name "GNU\0" (4 bytes) and a 20-byte id put the next
                // note 36 bytes on.
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    // Copied rather than cast, so the read does not depend on how at is aligned.
                    std::memcpy(&note, at, sizeof note);
                    const uint8_t* name = at + sizeof note;
                    const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
                    const uint8_t* next = desc + ((note.n_descsz + 3) & ~3u);
                    // A note that would run past the segment ends the scan of that segment.
                    if (next > end) break;
                    // The id is kept as raw bytes after a fixed prefix; when there are several
                    // build-id notes, the last one read wins.
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0 && note.n_descsz >= 16)
                        s->id->assign("build-id:")
                            .append(reinterpret_cast<const char*>(desc), note.n_descsz);
                    at = next;
                }
            }
            return 1;
        },
        &search);
    return !id.empty();
}

} // namespace

std::string conversion_identity(const BuildSettings& settings, EncoderFunction encode,
                                const EncoderLibraryFunctions& libraries,
                                const ConversionCache& cache) {
    // The hash takes a fixed version text, then, for each function, either the build ID of its
    // object or the digest of its file, and finally the settings.
    KeyHasher h;
    h.add(std::string("wavecrate conversion 3"));
    const void* code[] = {reinterpret_cast<const void*>(encode),
                          reinterpret_cast<const void*>(&ZVOICE_Sample_Load),
                          reinterpret_cast<const void*>(libraries.enc_vag),
                          reinterpret_cast<const void*>(libraries.dsp_encode)};
    for (const void* c : code) {
        // A library function that is not loaded contributes nothing to the key.
        if (!c) continue;
        Dl_info info{};
        const bool found = dladdr(c, &info) != 0;
        std::string id;
        if (build_id_of(c, id)) {
            h.add(id);
            continue;
        }
        // Falls back to hashing the object's file through the cache, which remembers the digest so
        // that unchanged files are not read again.
        std::string file = found && info.dli_fname ? info.dli_fname : "";
        // The program itself may be named relative to where it started.
        if (file.empty() || file[0] != '/') file = "/proc/self/exe";
        CacheKey digest{};
        // An empty result tells the caller not to cache.
        if (!cache.file_digest(file, digest)) return "";
        h.add(digest.data(), digest.size());
    }
    // Platform 2, format 1, reverb cores 0 and 1 in interleaved mode give "2 1 01 interleaved";
    // the two reverb values are joined without a space.
    h.add(std::to_string(settings.platform) + " " + std::to_string(settings.format) + " " +
          std::to_string(settings.reverb_core0) + std::to_string(settings.reverb_core1) +
          (settings.build_mode == BUILD_INTERLEAVED ? " interleaved" : ""));
    const CacheKey key = h.finish();
    // The 32 digest bytes as they are, not as text, so the string may hold zero bytes.
    return std::string(key.begin(), key.end());
}
