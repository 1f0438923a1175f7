// SPDX-License-Identifier: MIT
#include "report_output.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quimbrell::cli {

namespace {

std::string Failure(std::string_view what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Writes everything; false with errno set on failure.
bool Write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// An existing device, pipe or socket: write into it, never replace it.
std::optional<std::string> Write_directly(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failure("cannot open the report file", path, errno);
    if (!Write_all(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return Failure("cannot write the report file", path, error);
    }
    if (::close(fd) != 0) return Failure("cannot close the report file", path, errno);
    return std::nullopt;
}

mode_t New_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// existing: the file being replaced, whose owner and permissions the new
// one keeps; nothing for a new file (or a dangling link, when may_replace).
std::optional<std::string> Write_through_temporary(const std::string& path, std::string_view bytes,
                                                   const struct stat* existing, bool may_replace) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Failure("cannot create the report file", path, errno);
    auto fail = [&](std::string_view what, int error) {
        ::unlink(temporary.c_str());
        return Failure(what, path, error);
    };
    if (existing) {
        // Keep the replaced file's owner (where permitted) and permissions.
        if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) { /* best effort */ }
        ::fchmod(fd, existing->st_mode & 07777);
    } else {
        ::fchmod(fd, New_file_mode());
    }
    if (!Write_all(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail("cannot write the report file", error);
    }
    if (::close(fd) != 0) return fail("cannot close the report file", errno);

    if (may_replace) {
        if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace the report file", errno);
        return std::nullopt;
    }
    // A new file: link() never replaces a file that appeared meanwhile.
    if (::link(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    const int error = errno;
    if (error == EEXIST) {
        ::unlink(temporary.c_str());
        return "refusing to replace the existing file " + path + " (use --force)";
    }
    // File systems without hard links: rename, still only onto no file.
    struct stat now;
    if (::lstat(path.c_str(), &now) == 0) {
        ::unlink(temporary.c_str());
        return "refusing to replace the existing file " + path + " (use --force)";
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot create the report file", errno);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Write_report_file(const std::string& path, std::string_view bytes, bool replace) {
    struct stat link_status;
    if (::lstat(path.c_str(), &link_status) != 0) {
        if (errno != ENOENT) return Failure("cannot create the report file", path, errno);
        return Write_through_temporary(path, bytes, nullptr, false);
    }
    // A folder can never take the report, with or without --force.
    struct stat followed;
    if (::stat(path.c_str(), &followed) == 0 && S_ISDIR(followed.st_mode))
        return Failure("cannot create the report file", path, EISDIR);
    if (!replace) return "refusing to replace the existing file " + path + " (use --force)";

    // Replace what a symbolic link points to, not the link.
    std::string target = path;
    struct stat status = link_status;
    if (S_ISLNK(link_status.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
            if (::stat(target.c_str(), &status) != 0) return Failure("cannot create the report file", path, errno);
        } else if (errno != ENOENT) {
            return Failure("cannot create the report file", path, errno);
        }
    }
    if (S_ISDIR(status.st_mode)) return Failure("cannot create the report file", path, EISDIR);
    if (S_ISLNK(status.st_mode)) return Write_through_temporary(target, bytes, nullptr, true);  // dangling
    if (!S_ISREG(status.st_mode)) return Write_directly(target, bytes);
    return Write_through_temporary(target, bytes, &status, true);
}

}  // namespace quimbrell::cli
