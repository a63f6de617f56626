// SPDX-License-Identifier: MIT
#include "files/writing.h"

#include "files/reading.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// is_kept_temporary looks for this mark with rfind and reads what follows it as the suffix.
constexpr const char* TEMP_MARK = ".kept-";

// Keeps the trailing slash, or gives "" for a bare name: "a/b.txt" gives "a/", "b.txt" gives "".
// Callers turn "" into "." or "./" for the current folder.
std::string folder_part(const std::string& path) {
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string name_part(const std::string& path) {
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Every temporary of a kept file starts with this: hidden, beside the target, and short enough
// for the folder whatever the target's name. What follows is six letters and digits, or
// "PID-N" (see create_unnamed and name_unnamed).
std::string kept_prefix(const std::string& target) {
    std::string name = name_part(target);
    // At most 180 bytes of the target's name are kept, so the prefix is at most 1 + 180 + 6 = 187
    // bytes before its suffix.
    if (name.size() > 180) name.resize(180);
    return folder_part(target) + "." + name + TEMP_MARK;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. EINTR is
// retried. A write of 0 bytes is reported as EIO so the loop cannot spin forever. The errno is
// handed back through error.
bool write_all(int fd, const void* data, size_t size, int& error) {
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}
} // namespace

KeptFile::KeptFile(std::string target, KeptFlush flush)
    : target_(std::move(target)), flush_(flush) {}

KeptFile::~KeptFile() {
    abandon();
}

bool KeptFile::open(std::string& why) {
    // Any earlier descriptor and temporary are dropped first, so opening again never leaks one.
    abandon();
    if (target_.empty() || target_.back() == '/') {
        why = "no file name";
        return false;
    }
    // What stands at the target is replaced only when it is a file of the user's or a link
    // (the link itself, never what it points to).
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0) {
        // lstat judges a link itself rather than what it points to; a link is accepted because the
        // rename in commit replaces the link.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            why = "it is " + file_kind_words(st.st_mode);
            return false;
        }
        // rename needs only the folder's permission, so this access check is what refuses a
        // read-only regular file.
        if (S_ISREG(st.st_mode) && ::access(target_.c_str(), W_OK) != 0) {
            why = "it is read only";
            return false;
        }
    }
    // Without a name until it is complete where the file system allows (a killed program leaves
    // nothing behind), else under a hidden name made exclusively: never an existing file, nor
    // where a link points.
    fd_ = create_unnamed(target_, kept_prefix(target_), temporary_);
    if (fd_ >= 0) {
        write_error_ = 0;
        return true;
    }
    // errno is saved before the stat below can overwrite it.
    const int error = errno;
    const std::string folder = folder_part(target_).empty() ? "." : folder_part(target_);
    // The reason names the folder when it is missing or is not a folder; otherwise it is the text
    // of the open's own errno.
    if (::stat(folder.c_str(), &st) != 0)
        why = "the folder \"" + folder + "\" does not exist";
    else if (!S_ISDIR(st.st_mode))
        why = "\"" + folder + "\" is not a folder";
    else
        why = std::strerror(error);
    return false;
}

bool KeptFile::write(const void* data, size_t size) {
    if (fd_ < 0) return false;
    // After the first failure, further writes are refused, so commit reports the earliest errno.
    if (write_error_ != 0) return false;
    return write_all(fd_, data, size, write_error_);
}

bool KeptFile::commit(std::string& why) {
    if (fd_ < 0) {
        why = "the file was not made";
        return false;
    }
    // The steps run in order: flush, give the unnamed file a name, close, then rename. Each step
    // runs only while no error is set. close always runs, and its error counts only when none came
    // before. A file made with O_TMPFILE has no name, so it must be named before rename can move
    // it.
    int error = write_error_;
    if (error == 0 && flush_ == KEPT_FLUSH && ::fsync(fd_) != 0) error = errno;
    if (error == 0 && !name_unnamed(fd_, kept_prefix(target_), temporary_)) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0 && !put_in_place(temporary_, target_)) error = errno;
    if (error != 0) {
        why = std::strerror(error);
        // fd_ is already -1 here, so abandon only unlinks the named temporary.
        abandon();
        return false;
    }
    temporary_.clear();
    // The folder is synced after the rename, so that the rename itself reaches the disk.
    if (flush_ == KEPT_FLUSH) sync_folder_of(target_);
    return true;
}

void KeptFile::abandon() {
    // Safe to call again and again, because it clears both the descriptor and the name.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool write_kept_file(const std::string& target, const void* data, size_t size, std::string& why,
                     KeptFlush flush) {
    KeptFile file(target, flush);
    if (!file.open(why)) return false;
    file.write(data, size); // a failed write is named by commit
    return file.commit(why);
}

int create_unnamed(const std::string& target, const std::string& temp_prefix, std::string& temp) {
    const std::string folder = folder_part(target).empty() ? "./" : folder_part(target);
    temp.clear();
    // Named later through /proc (name_unnamed), so a file system without it takes a name now.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // v mixes the time, the pid and a counter. Each round takes v % 62 as one letter and then
        // divides. For example, v = 125 gives letters[1], then letters[2], then four letters[0]:
        // "bcaaaa".
        unsigned long long v = (unsigned long long)now.tv_nsec * 2654435761ull ^
                               (unsigned long long)::getpid() << 24 ^ counter++ * 40503ull;
        std::string name = temp_prefix;
        for (int i = 0; i < 6; ++i, v /= 62)
            name += letters[v % 62];
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool name_unnamed(int fd, const std::string& temp_prefix, std::string& temp) {
    // A non-empty temp means create_unnamed already gave the file a name.
    if (!temp.empty()) return true;
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name =
            temp_prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // linkat with AT_SYMLINK_FOLLOW on /proc/self/fd/N links the open file itself under the
        // new name. EEXIST moves on to the next counter value.
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool put_in_place(const std::string& temp, const std::string& target) {
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

void sync_folder_of(const std::string& path) {
    const std::string folder = folder_part(path).empty() ? "." : folder_part(path);
    // Fsyncing the folder's descriptor flushes its entries; if the folder cannot be opened, the
    // step is skipped.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

std::FILE* open_recording(const std::string& target, std::string& why) {
    // O_NOFOLLOW makes a link at target fail with ELOOP, which is reported as a link. O_NONBLOCK
    // keeps the open from waiting on a named pipe.
    const int fd = ::open(
        target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return nullptr;
    }
    // A character device the user names (/dev/null: the sound thrown away) takes the stream as
    // it comes; anything else but a regular file is refused.
    struct stat st {};
    // fstat checks the file that was actually opened, not the path a second time.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        why = "it is " + file_kind_words(st.st_mode);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A regular file is truncated only after the check above, so a refused target keeps its
    // contents; a character device is not truncated.
    const bool emptied = !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) == 0;
    std::FILE* f = emptied ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        why = std::strerror(errno);
        ::close(fd);
    }
    return f;
}

int take_lock_file(const std::string& path, bool& held, std::string& why) {
    held = false;
    // A lock taken on a file that its holder removed just before letting go locks nothing: the
    // file at path must still be the one locked, else the taking starts again.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            why = errno == ELOOP ? "its lock file is a link" : std::strerror(errno);
            return -1;
        }
        struct stat mine {};
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            why = "its lock file is not a regular file";
            ::close(fd);
            return -1;
        }
        // LOCK_NB never waits. EWOULDBLOCK means another writer holds the lock, which sets held;
        // any other error is reported as it is.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            held = error == EWOULDBLOCK;
            why = held ? "held by another writer" : std::strerror(error);
            return -1;
        }
        struct stat there {};
        // If the device and inode differ, or the path is gone, a holder removed the file before
        // this lock was taken, so the round starts again.
        if (::stat(path.c_str(), &there) == 0 && there.st_dev == mine.st_dev &&
            there.st_ino == mine.st_ino)
            return fd;
        ::close(fd);
    }
    why = "its lock file keeps being replaced";
    return -1;
}

void drop_lock_file(const std::string& path, int fd) {
    if (fd < 0) return;
    ::unlink(path.c_str());
    ::close(fd);
}

bool kept_file_writable(const std::string& target, std::string& why) {
    // The KeptFile is dropped without commit, so its destructor removes the temporary that open
    // made.
    KeptFile file(target);
    return file.open(why);
}

bool is_temporary_suffix(const std::string& rest) {
    // "a1B2c3" passes as six letters and digits. "123-4" passes as numbered: the dash is at 3,
    // something follows it, and there is only one dash. "-1" fails (the dash is at 0), "1-2-3"
    // fails (a second dash), and "1234567" fails (seven characters, no dash).
    const bool random = rest.size() == 6 && std::all_of(rest.begin(), rest.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) != 0;
                        });
    const size_t dash = rest.find('-');
    const bool numbered = dash != std::string::npos && dash > 0 && dash + 1 < rest.size() &&
                          rest.find_first_not_of("0123456789-") == std::string::npos &&
                          rest.find('-', dash + 1) == std::string::npos;
    return random || numbered;
}

bool is_kept_temporary(const std::string& name) {
    const size_t at = name.rfind(TEMP_MARK);
    // The name must start with a dot and have at least one character before the mark. rfind takes
    // the last mark, so a target name that itself contains ".kept-" still parses. For example,
    // ".x.kept-" leaves an empty rest, which fails.
    if (name.empty() || name[0] != '.' || at == std::string::npos || at < 1) return false;
    return is_temporary_suffix(name.substr(at + std::strlen(TEMP_MARK)));
}

namespace {
// The folder of path resolved (links and ".."), with the file's own name: where a new file of
// that name would stand. "" when the folder does not resolve.
std::string resolved_place(const std::string& path) {
    const std::string folder = folder_part(path).empty() ? "." : folder_part(path);
    // Only the folder is resolved, since the file itself may not exist yet.
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return "";
    std::string place = real;
    std::free(real);
    return place + "/" + name_part(path);
}
} // namespace

bool same_file_place(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    const bool has_a = ::stat(a.c_str(), &sa) == 0, has_b = ::stat(b.c_str(), &sb) == 0;
    // Existing files are matched by device and inode, so a link and the file it points to count as
    // one. Names not made yet fall back to resolved places, as in "sub/../new.wvc" against
    // "new.wvc".
    if (has_a && has_b && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    const std::string pa = resolved_place(a), pb = resolved_place(b);
    // An empty place never matches, so an unresolvable folder is not reported as a clash.
    return !pa.empty() && pa == pb;
}

std::string output_clash(const std::vector<std::string>& outputs,
                         const std::vector<std::string>& inputs) {
    // Each output is checked against every input and against the earlier outputs only, so each
    // pair is tested once, and the first clash found is returned.
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (const std::string& in : inputs)
            if (same_file_place(outputs[i], in))
                return "\"" + outputs[i] + "\" is the input \"" + in +
                       "\" of this run; it would be written over";
        for (size_t j = 0; j < i; ++j)
            if (same_file_place(outputs[i], outputs[j]))
                return "\"" + outputs[i] + "\" and \"" + outputs[j] +
                       "\" are the same file; each output needs a place of its own";
    }
    return "";
}
