// SPDX-License-Identifier: MIT
#include "wvc/bank_writer.h"

#include "files/reading.h"
#include "files/writing.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "wvc/paths.h"

namespace {
bool put(BankFiles& files, std::FILE* f, const std::string& path, const void* data, size_t n) {
    if (n == 0) return true;
    if (f == files.bank && files.data_start > 0 && std::ftell(f) + int64_t(n) > files.data_start) {
        // The headers would run into the sample data: the reservation was too small.
        if (files.failed_path.empty()) files.failed_path = path;
        return false;
    }
    if (std::fwrite(data, 1, n, f) == n) {
        if (f == files.bank)
            files.headers_end = std::max<int64_t>(files.headers_end, std::ftell(f));
        return true;
    }
    if (files.failed_path.empty()) {
        files.failed_path = path;
        files.failed_errno = errno;
    }
    return false;
}

// The sample data inside the bank: a stream whose positions count from `start` in the bank's
// file, so that the encoders write it as they would a file of its own. Its end is where the data
// written so far ends (files->data_end): the bank's file holds the headers' room besides.
struct DataRegion {
    int fd;
    int64_t start;
    BankFiles* files;
    int64_t pos = 0;
};

ssize_t region_read(void* cookie, char* buf, size_t n) {
    auto* r = static_cast<DataRegion*>(cookie);
    ssize_t got = ::pread(r->fd, buf, n, r->start + r->pos);
    if (got > 0) r->pos += got;
    return got;
}

// Marks bank bytes [from, to) as written: start_writeback sends them to the disk.
void note_unsent(BankFiles& files, int64_t from, int64_t to) {
    files.unsent_from = std::min(files.unsent_from, from);
    files.unsent_to = std::max(files.unsent_to, to);
}

ssize_t region_write(void* cookie, const char* buf, size_t n) {
    auto* r = static_cast<DataRegion*>(cookie);
    BankFiles::DataCrc& crc = r->files->data_crc;
    size_t done = 0;
    while (done < n) {
        // Data written anywhere but at the end of the run so far ends the running CRC-32.
        if (r->pos != crc.bytes) crc.in_one_run = false;
        ssize_t w = ::pwrite(r->fd, buf + done, n - done, r->start + r->pos);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return done > 0 ? ssize_t(done) : -1;
        if (crc.in_one_run) {
            crc.value =
                wvc_crc32(reinterpret_cast<const uint8_t*>(buf + done), size_t(w), crc.value);
            crc.bytes += w;
        }
        note_unsent(*r->files, r->start + r->pos, r->start + r->pos + w);
        done += size_t(w);
        r->pos += w;
        r->files->data_end = std::max(r->files->data_end, r->pos);
    }
    return ssize_t(done);
}

int region_seek(void* cookie, off64_t* offset, int whence) {
    auto* r = static_cast<DataRegion*>(cookie);
    const int64_t base = whence == SEEK_CUR ? r->pos : whence == SEEK_END ? r->files->data_end : 0;
    if (base + *offset < 0) return -1;
    r->pos = base + *offset;
    *offset = r->pos;
    return 0;
}

int region_close(void* cookie) {
    delete static_cast<DataRegion*>(cookie);
    return 0;
}

// Moves up to size bytes of the data at data_start down to the end of the headers, in pieces
// (the two ranges may overlap; moving down front to back never reads what it has overwritten).
// Returns the bytes moved: fewer where the data ends early.
int64_t move_data_down(BankFiles& files, int64_t size) {
    const int fd = fileno(files.bank);
    std::vector<char> buffer(size_t(std::min<int64_t>(size, 1 << 20)));
    int64_t at = 0;
    while (at < size && files.failed_path.empty()) {
        ssize_t got =
            ::pread(fd, buffer.data(), size_t(std::min<int64_t>(size - at, int64_t(buffer.size()))),
                    files.data_start + at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) files.failed_path = files.bank_path;
        if (got <= 0) break; // past the data's end: zeros, made by the caller's truncation
        for (ssize_t done = 0; done < got;) {
            ssize_t w = ::pwrite(fd, buffer.data() + done, size_t(got - done),
                                 files.headers_end + at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                files.failed_path = files.bank_path;
                break;
            }
            done += w;
        }
        at += got;
    }
    return at;
}

bool put_text(BankFiles& files, std::FILE* f, const std::string& path, const std::string& s) {
    return put(files, f, path, s.data(), s.size());
}

// Copies bytes from offset from_at of from to offset to_at of to; returns the bytes copied:
// fewer where from ends early or cannot be mapped (the caller copies the rest itself). error:
// the errno of a failed write (0 when none failed). The source is mapped a stretch at a time and
// written from there: one copy of the data, where copy_file_range takes a third longer (a pipe,
// 64 KiB at a time, on file systems without shared extents; the banks' unaligned places never
// get shared ones).
uint64_t copy_range(int from, uint64_t from_at, int to, uint64_t to_at, uint64_t bytes,
                    int& error) {
    constexpr uint64_t STRETCH = 2 << 20;
    static const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
    uint64_t done = 0;
    error = 0;
    // Past the source's end a mapping faults: only what the file holds is written.
    struct stat st {};
    if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    bytes = std::min<uint64_t>(bytes,
                               from_at < uint64_t(st.st_size) ? uint64_t(st.st_size) - from_at : 0);
    while (done < bytes) {
        const uint64_t at = from_at + done, base = at - at % page;
        const uint64_t skip = at - base, n = std::min(bytes - done, STRETCH - skip);
        void* map = ::mmap(nullptr, size_t(skip + n), PROT_READ, MAP_SHARED | MAP_POPULATE, from,
                           off_t(base));
        if (map == MAP_FAILED) break;
        uint64_t written = 0;
        while (written < n) {
            const ssize_t w = ::pwrite(to, static_cast<const char*>(map) + skip + written,
                                       size_t(n - written), off_t(to_at + done + written));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && (errno == ENOSPC || errno == EFBIG || errno == EIO || errno == EDQUOT))
                error = errno;
            if (w <= 0) break;
            written += uint64_t(w);
        }
        ::munmap(map, size_t(skip + n));
        done += written;
        if (written < n) break;
    }
    return done;
}

// The same, a failed write (disk full) marked in files.
uint64_t copy_range(BankFiles& files, int from, uint64_t from_at, int to, uint64_t to_at,
                    uint64_t bytes) {
    int error = 0;
    const uint64_t done = copy_range(from, from_at, to, to_at, bytes, error);
    if (files.bank && to == fileno(files.bank))
        note_unsent(files, int64_t(to_at), int64_t(to_at + done));
    if (error != 0 && files.failed_path.empty()) {
        files.failed_path = files.bank_path;
        files.failed_errno = error;
    }
    return done;
}

// Moves up to left bytes from the start of the working file to the end of the bank with
// copy_range. Both streams have been flushed. Returns the bytes still to copy: the working file
// may end early, or not be mapped, and the caller goes on with ordinary reads and writes.
int64_t copy_working_data(BankFiles& files, int64_t left) {
    const off_t out_at = ::lseek(fileno(files.bank), 0, SEEK_END);
    if (out_at < 0) return left;
    left -= int64_t(copy_range(files, fileno(files.working), 0, fileno(files.bank),
                               uint64_t(out_at), uint64_t(left)));
    std::fseek(files.bank, 0, SEEK_END);
    return left;
}

// The size and CRC-32 of the bank as it now is on disk: its headers, its data and the zeros
// after them. Where the data was written in one run, its CRC-32 is known and only the headers
// and the padding are read back.
bool bank_checksum(BankFiles& files, int64_t data_size, uint64_t& size, uint32_t& crc) {
    if (std::fflush(files.bank) != 0) return false;
    const int fd = fileno(files.bank);
    struct stat st {};
    const BankFiles::DataCrc& known = files.data_crc;
    if (known.in_one_run && known.bytes == data_size && data_size > 0 && ::fstat(fd, &st) == 0 &&
        st.st_size >= files.headers_end + data_size &&
        st.st_size - (files.headers_end + data_size) < 64) {
        std::vector<uint8_t> head(size_t(files.headers_end)),
            tail(size_t(st.st_size - files.headers_end - data_size));
        if (::pread(fd, head.data(), head.size(), 0) != ssize_t(head.size()) ||
            ::pread(fd, tail.data(), tail.size(), off_t(files.headers_end + data_size)) !=
                ssize_t(tail.size()))
            return false;
        crc = wvc_crc32(head.data(), head.size());
        crc = wvc_crc32_combine(crc, known.value, uint64_t(data_size));
        if (!tail.empty()) crc = wvc_crc32(tail.data(), tail.size(), crc);
        size = uint64_t(st.st_size);
        return true;
    }
    std::vector<uint8_t> buffer(1 << 20);
    size = 0;
    crc = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), off_t(size));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        crc = wvc_crc32(buffer.data(), size_t(got), crc);
        size += uint64_t(got);
    }
}

std::string hex4(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04x", v);
    return buf;
}
} // namespace

std::string write_error_message(const std::string& path, int error) {
    if (error == ENOSPC || error == EDQUOT)
        return "Cannot write \"" + path + "\": the disk is full";
    if (error != 0) return "Cannot write \"" + path + "\": " + std::strerror(error);
    return "Cannot write \"" + path + "\".  The disk may be full or the file in use";
}

namespace {
// The folder a file of path goes in, ending in "/".
std::string folder_of(const std::string& path) {
    std::string dir = path_directory(path);
    return dir.empty() ? "./" : dir;
}

// Every temporary name of an output starts with this: hidden, beside it, and short enough for
// the folder whatever the output's name (the longest name a folder takes leaves room for the
// suffix). What follows is "XXXXXX" or "PID-N".
std::string temp_prefix(const std::string& final_path) {
    std::string name = path_file_name(final_path);
    if (name.size() > 200) name.resize(200);
    return folder_of(final_path) + "." + name + ".wctmp-";
}

// Opens a new file for update in the folder of final_path (files/writing.h, create_unnamed):
// nameless where it can be, else under a hidden temporary name in temp. Nothing at final_path is
// touched.
std::FILE* open_unnamed(const std::string& final_path, std::string& temp) {
    const int fd = create_unnamed(final_path, temp_prefix(final_path), temp);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
    }
    return f;
}

// An output can be replaced when it does not exist yet, is a link (replaced itself, never written
// through), or is a regular file we may write (a read-only header checked out of version
// control stays as it is).
bool replaceable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

// Flushes f to disk and gives it a hidden temporary name beside final_path (it keeps the one
// it has). False when the data may not be on disk.
bool stage(std::FILE* f, std::string& temp, const std::string& final_path) {
    if (std::fflush(f) != 0 || std::ferror(f) || ::fsync(fileno(f)) != 0) return false;
    return name_unnamed(fileno(f), temp_prefix(final_path), temp);
}

void close_quietly(std::FILE*& f) {
    if (f) std::fclose(f);
    f = nullptr;
}

void remove_temp(std::string& temp) {
    if (!temp.empty()) ::unlink(temp.c_str());
    temp.clear();
}

// True when f holds exactly the bytes of the file that stands at path.
bool same_as_standing(std::FILE* f, const std::string& path) {
    if (std::fflush(f) != 0 || std::ferror(f)) return false;
    // A link in an output's place is replaced, whatever it points to.
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return false;
    std::string why;
    const int theirs = open_outside_file(path, why);
    if (theirs < 0) return false;
    const int mine = fileno(f);
    struct stat a {
    }, b{};
    bool same = ::fstat(mine, &a) == 0 && ::fstat(theirs, &b) == 0 && S_ISREG(b.st_mode) &&
                a.st_size == b.st_size;
    // Sized to the file (a header is a few hundred bytes): fresh memory costs its zeroing.
    const size_t chunk = same ? size_t(std::min<off_t>(a.st_size, off_t(1) << 20)) : 0;
    std::vector<uint8_t> x(chunk), y(chunk);
    for (off_t at = 0; same && at < a.st_size;) {
        const ssize_t n = ::pread(mine, x.data(), x.size(), at);
        same = n > 0 && ::pread(theirs, y.data(), size_t(n), at) == n &&
               std::memcmp(x.data(), y.data(), size_t(n)) == 0;
        at += n;
    }
    ::close(theirs);
    return same;
}

} // namespace

namespace {
// Why a new file cannot be made at path (errno as open left it), for a message.
std::string creation_failure(const std::string& path, int error) {
    const std::string dir = folder_of(path);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return errno == ENOTDIR ? "a part of \"" + dir + "\" is not a folder"
                                : "the folder \"" + dir + "\" does not exist";
    if (!S_ISDIR(st.st_mode)) return "\"" + dir + "\" is not a folder";
    if (error == EACCES || error == EPERM || error == EROFS)
        return "the folder \"" + dir + "\" cannot be written to (" + std::strerror(error) + ")";
    return std::strerror(error);
}

// Why an existing output cannot be replaced (see replaceable), for a message.
std::string replace_failure(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "\"" + path + "\" is a folder";
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "\"" + path + "\" is not a regular file";
    return "\"" + path + "\" is read only";
}

// The lock file of the set whose bank is at bank_path: hidden beside it. A name too long to
// take the suffix is cut, with a digest of the whole name in place of the rest.
std::string lock_file_of(const std::string& bank_path) {
    std::string name = path_file_name(bank_path);
    if (name.size() > 200) {
        uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
        for (unsigned char c : name)
            hash = (hash ^ c) * 0x100000001b3ull;
        char digest[24];
        std::snprintf(digest, sizeof digest, "-%016llx", (unsigned long long)hash);
        name = name.substr(0, 200) + digest;
    }
    return folder_of(bank_path) + "." + name + ".lock";
}

// Takes the output set's lock: a lock on a hidden file beside the bank, held for as long as the
// set is written, so that a second build of the same set stops instead of mixing its outputs
// with this one's, whatever container or network namespace it runs in. The file goes when the
// lock is released; a killed build's lock ends with it and its file is taken by the next build.
// False when another build holds it.
bool lock_output_set(BankFiles& files, std::string& why) {
    const std::string dir = folder_of(files.bank_path);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = creation_failure(files.bank_path, ENOENT);
        return false;
    }
    const std::string path = lock_file_of(files.bank_path);
    bool held = false;
    std::string reason;
    const int fd = take_lock_file(path, held, reason);
    if (fd >= 0) {
        files.lock_fd = fd;
        files.lock_path = path;
        return true;
    }
    why = held ? "another build is writing \"" + files.bank_path + "\" now"
               : "cannot lock it (" + reason + ")";
    return false;
}

void unlock_output_set(BankFiles& files) {
    if (files.lock_fd < 0) return;
    drop_lock_file(files.lock_path, files.lock_fd);
    files.lock_fd = -1;
    files.lock_path.clear();
}

// Removes the temporaries a killed build of this set left beside its outputs (no other build of
// the set is running: this one holds its lock).
void remove_stale_temporaries(const BankFiles& files) {
    for (const std::string* path : {&files.bank_path, &files.header_path, &files.debug_path}) {
        const std::string prefix = temp_prefix(*path);
        const std::string dir = folder_of(*path), start = prefix.substr(dir.size());
        DIR* d = ::opendir(dir.c_str());
        if (!d) continue;
        std::vector<std::string> stale;
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name.compare(0, start.size(), start) != 0) continue;
            if (is_temporary_suffix(name.substr(start.size()))) stale.push_back(dir + name);
        }
        ::closedir(d);
        for (const std::string& name : stale)
            ::unlink(name.c_str());
    }
}
} // namespace

bool hold_output_set(const std::string& base_path, BankFiles& files, std::string& message) {
    files = BankFiles{};
    files.base_path = base_path;
    files.working_path = replace_extension(base_path, ".000");
    files.bank_path = replace_extension(base_path, ".wvc");
    files.header_path = replace_extension(base_path, ".h");
    files.debug_path = replace_extension(base_path, ".txt");

    // A destination that names a folder and no file would give hidden files named ".wvc" and
    // ".h": refused, as is a name the folder cannot hold, before anything is made.
    if (path_file_name(base_path).empty()) {
        message = "Cannot use the destination \"" + base_path +
                  "\": it names a folder, not a bank (give the bank's name after it)";
        return false;
    }
    for (const std::string* path : {&files.bank_path, &files.header_path, &files.debug_path}) {
        const long longest = ::pathconf(folder_of(*path).c_str(), _PC_NAME_MAX);
        const size_t size = path_file_name(*path).size();
        if (size > size_t(longest > 0 ? longest : 255)) {
            message = "Cannot use the destination \"" + *path + "\": its name is " +
                      std::to_string(size) + " bytes long, the folder takes at most " +
                      std::to_string(longest > 0 ? longest : 255);
            return false;
        }
    }
    std::string why;
    if (!lock_output_set(files, why)) {
        message = "Cannot create destination file \"" + files.bank_path + "\": " + why;
        return false;
    }
    return true;
}

void release_output_set(BankFiles& files) {
    unlock_output_set(files);
}

bool begin_bank(const std::string& base_path, bool with_debug, BankFiles& files,
                std::string& message) {
    if (!hold_output_set(base_path, files, message)) return false;
    std::string why;
    remove_stale_temporaries(files);

    // The working file is read back at the end, so it is opened for update. It never needs a
    // name: a named temporary loses its name at once, so a killed build leaves nothing behind.
    std::string working_temp;
    files.working = open_unnamed(files.working_path, working_temp);
    if (!files.working) {
        message = "Cannot create working file beside \"" + files.bank_path +
                  "\": " + creation_failure(files.working_path, errno);
        discard_bank(files);
        return false;
    }
    remove_temp(working_temp);
    if (with_debug) {
        if (!replaceable(files.debug_path))
            why = replace_failure(files.debug_path);
        else if (!(files.debug = open_unnamed(files.debug_path, files.debug_temp)))
            why = creation_failure(files.debug_path, errno);
        if (!files.debug) {
            message = "Cannot create debug file \"" + files.debug_path + "\": " + why;
            discard_bank(files);
            return false;
        }
        put_text(files, files.debug, files.debug_path, "WVC File: " + base_path + "\n\n");
        std::fflush(files.debug);
    }
    // The bank is opened for update too: sample headers are rewritten in place.
    if (!replaceable(files.bank_path))
        why = replace_failure(files.bank_path);
    else if (!(files.bank = open_unnamed(files.bank_path, files.bank_temp)))
        why = creation_failure(files.bank_path, errno);
    if (!files.bank) {
        message = "Cannot create destination file \"" + files.bank_path + "\": " + why;
        discard_bank(files);
        return false;
    }
    if (!replaceable(files.header_path))
        why = replace_failure(files.header_path);
    else if (!(files.header = open_unnamed(files.header_path, files.header_temp)))
        why = creation_failure(files.header_path, errno);
    if (!files.header) {
        message = "Cannot create destination c header file \"" + files.header_path + "\": " + why;
        discard_bank(files);
        return false;
    }
    const std::string guard = header_guard_macro(base_path);
    files.macro_names.reserve(guard);
    put_text(files, files.header, files.header_path,
             "#ifndef " + guard + "\n#define " + guard + "\n\n");
    // Until the very end the first 24 bytes stay zero: a bank cut short never carries a file
    // header that claims its data.
    std::fseek(files.bank, WVC_FILE_HEADER_SIZE, SEEK_SET);
    return true;
}

bool place_data_in_bank(BankFiles& files, int64_t header_bytes) {
    if (files.data_start > 0) return true;
    if (!files.working || !files.bank || std::ftell(files.working) != 0) return false;
    std::fseek(files.working, 0, SEEK_END);
    if (std::ftell(files.working) != 0) {
        std::fseek(files.working, 0, SEEK_SET);
        return false;
    }
    if (std::fflush(files.bank) != 0) return false;
    files.data_crc = BankFiles::DataCrc{};
    files.data_end = 0;
    auto* region = new DataRegion{fileno(files.bank), WVC_FILE_HEADER_SIZE + header_bytes, &files};
    std::FILE* f = ::fopencookie(
        region, "w+b", cookie_io_functions_t{region_read, region_write, region_seek, region_close});
    if (!f) {
        delete region;
        return false;
    }
    std::fclose(files.working);
    files.working = f;
    files.data_start = region->start;
    return true;
}

void start_writeback(BankFiles& files) {
    if (!files.bank || !files.working || std::fflush(files.working) != 0) return;
    // Only the data written since the last call: a call over the whole file costs as much
    // again as the writeback it starts once the bank is large.
    if (files.unsent_to > files.unsent_from)
        ::sync_file_range(fileno(files.bank), files.unsent_from,
                          files.unsent_to - files.unsent_from, SYNC_FILE_RANGE_WRITE);
    files.unsent_from = INT64_MAX, files.unsent_to = 0;
    if (files.replaced_pages.joinable() || files.bank_path.empty()) return;
    try {
        files.replaced_pages = std::jthread([path = files.bank_path] {
            // Never waiting for a writer should it be a pipe: only a regular file opens.
            std::string why;
            const int fd = open_outside_file(path, why);
            if (fd < 0) return;
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        });
    } catch (const std::system_error&) {
    }
}

namespace {
// Where the next sample's data goes, counted from the data's start: the end of what has been
// written (the stream flushed first).
int64_t data_written(BankFiles& files) {
    if (!files.working || std::fflush(files.working) != 0) return -1;
    if (files.data_start > 0) return files.data_end;
    return std::fseek(files.working, 0, SEEK_END) == 0 ? std::ftell(files.working) : -1;
}
} // namespace

bool append_file_data(BankFiles& files, int from, uint64_t bytes, const uint32_t* crc) {
    std::FILE* to = files.working;
    const int64_t at = data_written(files);
    if (at < 0 || std::fseek(to, long(at), SEEK_SET) != 0) return true;
    // With the CRC-32 known, inside the kernel: to the data's place in the bank behind the
    // headers, or to the working file of its own.
    const bool in_bank = files.data_start > 0;
    const int out = in_bank ? fileno(files.bank) : fileno(to);
    const uint64_t copied =
        crc ? copy_range(files, from, 0, out,
                         uint64_t(in_bank ? files.data_start : 0) + uint64_t(at), bytes)
            : 0;
    BankFiles::DataCrc& run = files.data_crc;
    if (in_bank && copied == bytes && run.in_one_run && run.bytes == at) {
        run.value = wvc_crc32_combine(run.value, *crc, bytes);
        run.bytes += int64_t(bytes);
    } else if (copied > 0) {
        // Bytes not seen by the running CRC-32: the bank's is taken from its file.
        run.in_one_run = false;
    }
    if (in_bank) files.data_end = std::max(files.data_end, at + int64_t(copied));
    if (std::fseek(to, 0, SEEK_END) != 0 || !files.failed_path.empty()) return true;
    // What the kernel did not copy goes through the stream (its running CRC-32 sees it).
    std::vector<char> buffer(size_t(std::min<uint64_t>(bytes - copied, 64 << 10)));
    for (uint64_t done = copied; done < bytes;) {
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), bytes - done));
        const ssize_t got = ::pread(from, buffer.data(), n, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (std::fwrite(buffer.data(), 1, size_t(got), to) != size_t(got)) return true;
        done += uint64_t(got);
    }
    return true;
}

bool write_sample_header(BankFiles& files, const WvcSampleHeader& header, bool small) {
    if (small) {
        WvcSmallSampleHeader s{header.length_samples, header.length_bytes};
        auto bytes = serialize(s);
        return put(files, files.bank, files.bank_path, bytes.data(), bytes.size());
    }
    auto bytes = serialize(header);
    return put(files, files.bank, files.bank_path, bytes.data(), bytes.size());
}

bool append_dsp_records(BankFiles& files, const DspAdpcmInfo* records, int channels) {
    std::fseek(files.bank, long(files.headers_end), SEEK_SET);
    return write_dsp_records(files, records, channels);
}

bool write_dsp_records(BankFiles& files, const DspAdpcmInfo* records, int channels) {
    bool ok = true;
    for (int c = 0; c < channels; ++c) {
        auto bytes = serialize(records[c]);
        ok = put(files, files.bank, files.bank_path, bytes.data(), bytes.size()) && ok;
    }
    return ok;
}

bool write_define(BankFiles& files, const char* name_field, int index) {
    return put_text(files, files.header, files.header_path,
                    define_line(files.macro_names.take(name_field), index));
}

std::string debug_block_text(const std::string& source_path, const DspAdpcmInfo& info) {
    std::string block = "coef:\n";
    for (int i = 0; i < 16; i += 2)
        block += "\t\t " + hex4(info.coef[i]) + ", " + hex4(info.coef[i + 1]) + "\n";
    block += "gain:\t\t " + hex4(info.gain) + "\n";
    block += "pred_scale:\t " + hex4(info.pred_scale) + "\n";
    block += "yn1:\t\t " + hex4(info.yn1) + "\n";
    block += "yn2:\t\t " + hex4(info.yn2) + "\n";
    block += "loop_pred_scale: " + hex4(info.loop_pred_scale) + "\n";
    block += "loop_yn1:\t " + hex4(info.loop_yn1) + "\n";
    block += "loop_yn2:\t " + hex4(info.loop_yn2) + "\n";
    return "File: " + source_path + "\n" + block + "\n\n";
}

bool write_debug_blocks(BankFiles& files, const std::string& source_path,
                        const DspAdpcmInfo* records, int count) {
    bool ok = true;
    for (int k = 0; files.debug && k < count; ++k)
        ok = put_text(files, files.debug, files.debug_path,
                      debug_block_text(source_path, records[k])) &&
             ok;
    return ok;
}

std::FILE* open_scratch_file(const std::string& beside) {
    std::string temp;
    std::FILE* f = open_unnamed(beside, temp);
    if (f && !temp.empty()) ::unlink(temp.c_str());
    return f;
}

namespace {

// Brings the sample data behind the sample headers. An interleaved bank's last frame may end
// before data_size when its final channel positions belong to a shorter file: those bytes are
// zeros.
void complete_data(BankFiles& files, const WvcFileHeader& header) {
    if (std::fflush(files.working) != 0 && files.failed_path.empty())
        files.failed_path = files.bank_path;
    if (std::fflush(files.bank) != 0 && files.failed_path.empty())
        files.failed_path = files.bank_path;
    int64_t left = header.data_size > 0 ? header.data_size : 0;
    if (files.data_start > 0) {
        // The data is in the bank already: where the headers took less room than was kept for
        // them it moves down, and the file ends where the data does (zeros up to there).
        const int fd = fileno(files.bank);
        if (files.failed_path.empty() && files.headers_end < files.data_start) {
            // What lies past the moved data is left over from before the move: cut it off.
            const int64_t moved = move_data_down(files, left);
            if (::ftruncate(fd, off_t(files.headers_end + moved)) != 0)
                files.failed_path = files.bank_path;
        }
        if (files.failed_path.empty() && ::ftruncate(fd, off_t(files.headers_end + left)) != 0)
            files.failed_path = files.bank_path;
        // From here on the bank is written as one file: padding goes after the data.
        files.data_start = 0;
        left = 0;
    }
    std::fseek(files.bank, 0, SEEK_END);
    if (left > 0 && files.failed_path.empty()) left = copy_working_data(files, left);
    std::fseek(files.working, long(header.data_size - left), SEEK_SET);
    std::vector<char> buffer(size_t(std::min<int64_t>(left, 1 << 20)));
    bool source_ended = false;
    while (left > 0 && files.failed_path.empty()) {
        size_t want = size_t(std::min<int64_t>(left, int64_t(buffer.size())));
        size_t got = source_ended ? 0 : std::fread(buffer.data(), 1, want, files.working);
        if (got < want) {
            if (std::ferror(files.working)) {
                files.failed_path = files.bank_path;
                break;
            }
            source_ended = true;
            std::memset(buffer.data() + got, 0, want - got);
        }
        put(files, files.bank, files.bank_path, buffer.data(), want);
        left -= int64_t(want);
    }
}

// Pads the bank to a multiple of 32 bytes where asked, then writes the file header: last, once
// everything it counts is there.
void pad_and_write_file_header(BankFiles& files, const WvcFileHeader& header, bool pad_to_32) {
    if (pad_to_32 && files.failed_path.empty()) {
        long length = std::ftell(files.bank);
        if (length >= 0 && length % 32 != 0) {
            static const char zeros[32] = {};
            put(files, files.bank, files.bank_path, zeros, size_t(32 - length % 32));
        }
    }
    if (files.failed_path.empty()) {
        auto head = serialize(header);
        std::fseek(files.bank, 0, SEEK_SET);
        put(files, files.bank, files.bank_path, head.data(), head.size());
    }
}

// Closes the C header with the size and CRC-32 of its bank: a header beside another bank (one
// build's bank and another's header, a build killed between its renames) is found out.
void close_header_with_bank_record(BankFiles& files, int64_t data_size) {
    uint64_t bank_size = 0;
    uint32_t bank_crc = 0;
    if (files.failed_path.empty() && !bank_checksum(files, data_size, bank_size, bank_crc))
        files.failed_path = files.bank_path;
    put_text(files, files.header, files.header_path,
             "\n" + bank_record_line(bank_size, bank_crc) + "\n#endif\n");
}

// Every output reaches the disk under a temporary name before any of them is renamed. False
// when nothing was renamed: a failure (failed_path), or a set that stands as it would be made.
bool put_outputs_in_place(BankFiles& files) {
    struct Output {
        std::FILE** file;
        std::string* temp;
        const std::string* path;
    };
    // The bank takes its name last: until then the old bank stands beside a new header (or
    // debug text) that names another bank's size and CRC-32, which wvctool verify refuses, and
    // the next build replaces them all.
    std::vector<Output> outputs = {{&files.header, &files.header_temp, &files.header_path}};
    if (files.debug) outputs.push_back({&files.debug, &files.debug_temp, &files.debug_path});
    outputs.push_back({&files.bank, &files.bank_temp, &files.bank_path});
    // A rebuild that makes what stands already (nothing changed) leaves the files as they are,
    // written and flushed once, and only marks them as made now for the build system.
    bool unchanged = files.failed_path.empty();
    for (const Output& o : outputs)
        unchanged = unchanged && same_as_standing(*o.file, *o.path);
    if (unchanged) {
        for (const Output& o : outputs) {
            ::utimensat(AT_FDCWD, o.path->c_str(), nullptr, 0);
            close_quietly(*o.file);
            remove_temp(*o.temp);
        }
        return false;
    }
    // Every output's last pages start for the disk before the first fsync waits for its own.
    for (const Output& o : outputs)
        if (std::fflush(*o.file) == 0)
            ::sync_file_range(fileno(*o.file), 0, 0, SYNC_FILE_RANGE_WRITE);
    for (const Output& o : outputs) {
        if (!files.failed_path.empty()) break;
        if (!stage(*o.file, *o.temp, *o.path)) {
            files.failed_path = *o.path;
            files.failed_errno = errno;
        }
    }
    for (const Output& o : outputs)
        close_quietly(*o.file);
    if (files.replaced_pages.joinable()) files.replaced_pages.join();
    for (const Output& o : outputs) {
        if (!files.failed_path.empty()) break;
        if (!put_in_place(*o.temp, *o.path)) {
            files.failed_path = *o.path;
            files.failed_errno = errno;
        } else {
            o.temp->clear();
        }
    }
    return files.failed_path.empty();
}

} // namespace

bool finish_bank(BankFiles& files, const WvcFileHeader& header, bool pad_to_32,
                 std::string& message) {
    complete_data(files, header);
    pad_and_write_file_header(files, header, pad_to_32);
    close_quietly(files.working);
    close_header_with_bank_record(files, header.data_size);
    const bool renamed = put_outputs_in_place(files);
    if (!files.failed_path.empty()) {
        message = write_error_message(files.failed_path, files.failed_errno);
        discard_bank(files);
        return false;
    }
    if (renamed) {
        sync_folder_of(files.bank_path);
        if (path_directory(files.header_path) != path_directory(files.bank_path))
            sync_folder_of(files.header_path);
    }
    return true;
}

void discard_bank(BankFiles& files) {
    if (files.replaced_pages.joinable()) files.replaced_pages.join();
    for (std::FILE** f : {&files.working, &files.bank, &files.header, &files.debug})
        close_quietly(*f);
    for (std::string* t : {&files.bank_temp, &files.header_temp, &files.debug_temp})
        remove_temp(*t);
    unlock_output_set(files);
}

uint32_t bank_mode_word(uint32_t mode, int32_t platform, int32_t format, bool interleaved) {
    if (interleaved) {
        mode &= ~(WVC_MODE_MONO | WVC_MODE_STEREO);
        mode |= WVC_MODE_INTERLEAVED;
    }
    const uint32_t width_bits = 0x8 | 0x10 | 0x80 | 0x100;
    uint32_t codec = 0;
    bool finish = true;
    if (platform == PLATFORM_PS2 && format == FORMAT_VAG)
        codec = 0x800000;
    else if (platform == PLATFORM_GAMECUBE && format == FORMAT_GCADPCM)
        codec = 0x2000000;
    else if (platform == PLATFORM_XBOX && format == FORMAT_XADPCM)
        codec = 0x400000;
    else if (platform == PLATFORM_CROSS && format == FORMAT_IMA_ADPCM)
        codec = 0x400000, finish = false;
    else
        return mode;
    mode = (mode & ~width_bits) | codec;
    if (finish) mode |= (mode & (WVC_MODE_STEREO | WVC_MODE_INTERLEAVED)) ? 0x80000 : 0x1000;
    return mode;
}
