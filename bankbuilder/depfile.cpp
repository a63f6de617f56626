// SPDX-License-Identifier: MIT
#include "bankbuilder/depfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool depfile_escape(const std::string& path, std::string& escaped) {
    escaped.clear();
    size_t backslashes = 0;
    for (char c : path) {
        switch (c) {
        case '\t':
        case '\n':
        case '\r':
            return false;
        case ' ':
            // 2N + 1 backslashes and a space read as N backslashes and a space.
            escaped.append(backslashes, '\\');
            escaped += "\\ ";
            break;
        case '#':
            escaped += "\\#";
            break;
        case ':':
            escaped += "\\:";
            break;
        case '$':
            escaped += "$$";
            break;
        default:
            escaped += c;
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return !path.empty();
}

bool depfile_text(const std::vector<std::string>& targets,
                  const std::vector<std::string>& prerequisites, std::string& text,
                  std::string& bad_path) {
    text.clear();
    std::string e;
    for (const std::string& t : targets) {
        if (!depfile_escape(t, e)) {
            bad_path = t;
            return false;
        }
        text += (text.empty() ? "" : " ") + e;
    }
    text += ":";
    for (const std::string& p : prerequisites) {
        if (!depfile_escape(p, e)) {
            bad_path = p;
            return false;
        }
        text += " \\\n  " + e;
    }
    text += "\n";
    return true;
}

bool write_depfile(const std::string& path, const std::string& text, std::string& message) {
    const size_t cut = path.rfind('/');
    std::string temp =
        (cut == std::string::npos ? "" : path.substr(0, cut + 1)) + ".wavecrate-dep-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        message = "Cannot write the dependency file \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        message = "Cannot write the dependency file \"" + path + "\": " + std::strerror(err);
    }
    return ok;
}
