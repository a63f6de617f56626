// SPDX-License-Identifier: MIT
#include "files/reading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Puts a stat mode into words for messages; the tests run in order, and a mode that matches none
// of them gives "not a regular file".
std::string file_kind_words(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a regular file";
    return "not a regular file";
}

namespace {
// Gives short words for the common open failures, with EACCES and EPERM sharing one message; any
// other code falls back to strerror.
std::string errno_words(int error) {
    switch (error) {
    case ENOENT:
        return "no such file";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ELOOP:
        return "too many symbolic links";
    default:
        return std::strerror(error);
    }
}
} // namespace

namespace {
// Returns the descriptor only for a regular file; in every other case it closes what it opened,
// sets why and returns -1. opened tells a missing or unreadable path from one of the wrong kind,
// and size is written only on success.
int open_checked(const std::string& path, std::string& why, uint64_t* size, bool* opened) {
    // O_NONBLOCK keeps the open of a named pipe or a terminal from waiting for the other side;
    // it is taken off again once the file is known to be a regular one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (opened) *opened = fd >= 0;
    if (fd < 0) {
        why = errno_words(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = errno_words(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = file_kind_words(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // If F_GETFL fails, the flags stay as they are and the descriptor is still returned.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size) *size = uint64_t(st.st_size);
    return fd;
}
} // namespace

int open_outside_file(const std::string& path, std::string& why, uint64_t* size) {
    return open_checked(path, why, size, nullptr);
}

std::FILE* open_outside_stream(const std::string& path, std::string& why) {
    const int fd = open_outside_file(path, why);
    if (fd < 0) return nullptr;
    // When fdopen fails the descriptor is closed here; once it succeeds the stream owns it.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

namespace {
// A file whose size at the open is above limit fails before anything is read.
template <typename Buffer>
bool read_bounded(const std::string& path, uint64_t limit, Buffer& out, std::string& why,
                  bool* opened) {
    out.clear();
    uint64_t size = 0;
    const int fd = open_checked(path, why, &size, opened);
    if (fd < 0) return false;
    const std::string too_large = "larger than the limit of " + std::to_string(limit) + " bytes";
    bool ok = size <= limit;
    if (!ok) why = too_large;
    // The size at the open is a hint: the file may grow or shrink while it is read, and what is
    // read is bounded all the same.
    try {
        if (ok) out.reserve(size_t(size));
        char chunk[65536];
        while (ok) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            // A read cut short by a signal is simply tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = errno_words(errno);
                ok = false;
            }
            // Zero bytes (end of file) ends the loop with ok unchanged; a read error ends it with
            // ok false.
            if (n <= 0) break;
            // Checked against the bytes actually read: with limit 100, 80 bytes read and a further
            // chunk of 30, 110 > 100 fails.
            if (out.size() + size_t(n) > limit) {
                why = too_large;
                ok = false;
                break;
            }
            out.insert(out.end(), chunk, chunk + n);
        }
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        ok = false;
    }
    ::close(fd);
    // On every failure the buffer is emptied, so callers never get part of a file.
    if (!ok) out.clear();
    return ok;
}
} // namespace

bool read_outside_file(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
                       std::string& why, bool* opened) {
    return read_bounded(path, limit, bytes, why, opened);
}

// The same bounded read into a string, without the opened report.
bool read_outside_text(const std::string& path, uint64_t limit, std::string& text,
                       std::string& why) {
    return read_bounded(path, limit, text, why, nullptr);
}
