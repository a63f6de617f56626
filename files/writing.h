// SPDX-License-Identifier: MIT
// The one way out: every file a user keeps (banks, headers, debug texts, dependency files,
// demos, lightmaps, cache entries, extracted samples) is written here. The data goes to a new
// file made exclusively in the target's folder (no link followed, the umask applied), is flushed
// and then renamed over the target: a link planted at the target is replaced, never written
// through, and on any failure the previous file stays and no temporary is left.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Whether commit flushes the data to disk first. Files whose loss after a crash costs only time
// (cache entries, which check themselves when read) skip it; the rename is whole either way.
enum KeptFlush { KEPT_FLUSH, KEPT_NO_FLUSH };

class KeptFile {
  public:
    explicit KeptFile(std::string target, KeptFlush flush = KEPT_FLUSH);
    ~KeptFile(); // an uncommitted file is removed
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // Makes the new file. False with why, the reason in words without the file's name: the
    // target is a folder, a named pipe, a device or a read-only file, or the folder cannot take
    // a new file.
    bool open(std::string& why);
    int fd() const { return fd_; }
    const std::string& target() const { return target_; }
    // Appends; a failure is kept for commit.
    bool write(const void* data, size_t size);
    // Flushes the data to disk and renames the file over the target. False with why; the
    // previous file then stays and the new one is removed.
    bool commit(std::string& why);
    void abandon();

  private:
    std::string target_;
    std::string temporary_;
    KeptFlush flush_;
    int fd_ = -1;
    int write_error_ = 0;
};

// The whole of data as the file at target.
bool write_kept_file(const std::string& target, const void* data, size_t size, std::string& why,
                     KeptFlush flush = KEPT_FLUSH);

// A file written as it grows and readable whole at every moment (a recording of the sound, its
// header kept up to date): opened in place, truncated. Only a regular file, a new one or a
// character device (/dev/null) is written: a link is refused, never followed, and so are a named
// pipe and a folder.
// The stream (close-on-exec), or null with why.
std::FILE* open_recording(const std::string& target, std::string& why);

// The pieces for a writer of several files that take their names together (a bank, its header
// and debug text, renamed in an order of their own); KeptFile uses the same ones.

// A new file for reading and writing in target's folder that nothing at target sees yet: without
// a name where the file system and /proc make that possible (temp left empty), else under the
// hidden name temp_prefix + six random letters and digits (in temp). The umask applies. The
// descriptor, or -1 with errno set.
int create_unnamed(const std::string& target, const std::string& temp_prefix, std::string& temp);

// Gives the file fd a hidden name temp_prefix + "PID-N" when it has none yet (temp empty).
// False with errno set.
bool name_unnamed(int fd, const std::string& temp_prefix, std::string& temp);

// Renames temp over target: a link at target is replaced, never followed. False with errno set.
bool put_in_place(const std::string& temp, const std::string& target);

// Makes the renames in path's folder durable.
void sync_folder_of(const std::string& path);

// Whether a file can be written at target now (a new file is made there and removed).
bool kept_file_writable(const std::string& target, std::string& why);

// An exclusive lock for writers that must never work on one set of files at once, also from
// other containers or network namespaces that share the folder: a lock on the file at path, made
// there when missing (a regular file, never through a link). The descriptor that holds it, or -1
// with why in words; held tells that another writer holds it now. A killed holder's lock ends
// with it (its file stays, for the next writer to take).
int take_lock_file(const std::string& path, bool& held, std::string& why);
// Removes the file of a lock that take_lock_file gave, while still holding it (a writer that
// opened it meanwhile finds it gone and makes a new one), and lets the lock go.
void drop_lock_file(const std::string& path, int fd);

// Whether rest, what follows a temporary's prefix, is what create_unnamed or name_unnamed put
// there: a killed writer's leftover, for the writer that owns the prefix to remove.
bool is_temporary_suffix(const std::string& rest);

// Whether name (a file name, no folder) is one of the temporaries KeptFile makes.
bool is_kept_temporary(const std::string& name);

// True when a and b are one file or one place: the same file on disk (links followed), or the
// same name in the same folder (links and ".." in the folder resolved) for names not made yet.
bool same_file_place(const std::string& a, const std::string& b);

// Checks a run's outputs before anything is written: none may be an input or another output.
// The message naming the clash, or "" when there is none.
std::string output_clash(const std::vector<std::string>& outputs,
                         const std::vector<std::string>& inputs);
