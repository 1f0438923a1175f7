// SPDX-License-Identifier: MIT
#include "core/report_writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quimbrell {

namespace {

using Step = Report_write_step;

Report_write_result Failed(Step step, int error) { return {step, error}; }

// Closes the descriptor when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false with errno set when the close reports an error.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// ---- signals

// The name of a temporary file that exists right now. The handlers of the
// signals that end the process remove it first, so no temporary file
// outlives SIGINT, SIGTERM or SIGHUP.
char pending_name[PATH_MAX + 64];
volatile std::sig_atomic_t pending = 0;

constexpr std::array<int, 3> Ending_signals = {SIGINT, SIGTERM, SIGHUP};

void Remove_pending_temporary() {
    if (pending) ::unlink(pending_name);
}

extern "C" void Remove_temporary_and_end(int signal) {
    if (pending) ::unlink(pending_name);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signal, &default_action, nullptr);
    ::raise(signal);  // delivered, with the default action, once this handler returns
}

// For the time of one write: the ending signals remove a pending temporary
// file, and a file size limit makes writes fail (EFBIG) instead of ending
// the process with SIGXFSZ. Signals that the process handles or ignores
// itself are left alone.
class Signal_scope {
public:
    Signal_scope() {
        for (std::size_t i = 0; i < Ending_signals.size(); ++i)
            installed_[i] = Replace_default(Ending_signals[i], Remove_temporary_and_end, old_[i]);
        size_limit_installed_ = Replace_default(SIGXFSZ, SIG_IGN, size_limit_old_);
    }
    ~Signal_scope() {
        for (std::size_t i = 0; i < Ending_signals.size(); ++i)
            if (installed_[i]) ::sigaction(Ending_signals[i], &old_[i], nullptr);
        if (size_limit_installed_) ::sigaction(SIGXFSZ, &size_limit_old_, nullptr);
    }
    Signal_scope(const Signal_scope&) = delete;
    Signal_scope& operator=(const Signal_scope&) = delete;

private:
    static bool Replace_default(int signal, void (*handler)(int), struct sigaction& old) {
        if (::sigaction(signal, nullptr, &old) != 0) return false;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) return false;
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        return ::sigaction(signal, &action, nullptr) == 0;
    }

    std::array<struct sigaction, Ending_signals.size()> old_{};
    std::array<bool, Ending_signals.size()> installed_{};
    struct sigaction size_limit_old_ {};
    bool size_limit_installed_ = false;
};

// Makes a temporary name known to the signal handlers from just before it
// is created until it is gone.
void Set_pending(const std::string& path) {
    pending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::size_t n = std::min(path.size(), sizeof pending_name - 1);
    std::memcpy(pending_name, path.data(), n);
    pending_name[n] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pending = 1;
}

void Clear_pending() {
    pending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Holds back the ending signals while a file is between its old and its
// new content, so that it is never left half rewritten.
class Blocked_signals {
public:
    Blocked_signals() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : Ending_signals) sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~Blocked_signals() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    Blocked_signals(const Blocked_signals&) = delete;
    Blocked_signals& operator=(const Blocked_signals&) = delete;

private:
    sigset_t old_{};
};

// ---- paths

// The folder part of a path, ending in "/"; "./" for a bare name.
std::string Folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A short hidden name, so that the temporary name fits wherever the final
// name does.
std::string Temporary_name_in(const std::string& folder) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::string name = folder + ".q";
    for (int i = 0; i < 10; ++i) name += letters[random() % (sizeof letters - 1)];
    return name;
}

// Follows symbolic links from the path to the name they finally lead to,
// which need not exist. On success `status` describes what is there, if
// anything.
bool Follow_links(std::string& path, struct stat& status, bool& exists) {
    for (int hop = 0; hop <= 40; ++hop) {
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return false;
            exists = false;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            exists = true;
            return true;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return false;
        target.resize(static_cast<std::size_t>(n));
        path = !target.empty() && target[0] == '/' ? target : Folder_of(path) + target;
    }
    errno = ELOOP;
    return false;
}

// ---- writing

bool Write_all_at(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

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

bool Read_all_at(int fd, std::string& bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void Sync_folder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());  // best effort: the file itself is already durable
}

// A device, FIFO or socket: written into, never replaced. Opening does not
// wait for a FIFO's reader; writes to a FIFO do not wait either.
Report_write_result Write_into_device(const std::string& path, std::string_view bytes) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return Failed(Step::Create, errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) == 0 && !S_ISFIFO(status.st_mode))
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (!Write_all(fd.get(), bytes)) return Failed(Step::Write, errno);
    if (!fd.Close()) return Failed(Step::Write, errno);
    return {};
}

// An existing file in a folder where no temporary file can be made: its
// room is reserved before its first byte changes, and on any failure its
// old bytes are put back.
Report_write_result Rewrite_in_place(const std::string& path, std::string_view bytes) {
    Descriptor read_write(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const bool readable = read_write.valid();
    Descriptor write_only(readable ? -1 : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int fd = readable ? read_write.get() : write_only.get();
    if (fd < 0) return Failed(Step::Create, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Failed(Step::Create, errno);
    if (!S_ISREG(status.st_mode)) return Failed(Step::Create, EINVAL);  // replaced meanwhile

    const off_t old_size = status.st_size;
    const auto new_size = static_cast<off_t>(bytes.size());
    // Only the part that the new content covers can be lost.
    std::string backup(static_cast<std::size_t>(std::min(old_size, new_size)), '\0');
    if (readable && !Read_all_at(fd, backup, 0)) return Failed(Step::Write, errno ? errno : EIO);
    auto put_back = [&] {
        if (readable) Write_all_at(fd, backup, 0);
        while (::ftruncate(fd, old_size) != 0 && errno == EINTR) {
        }
    };

    if (new_size > old_size) {
        const int error = ::posix_fallocate(fd, 0, new_size);
        if (error != 0) {
            put_back();  // the emulation of posix_fallocate may have grown the file
            return Failed(Step::Write, error);
        }
    }
    {
        const Blocked_signals hold;  // old head and new tail are never left side by side
        if (!Write_all_at(fd, bytes, 0) || ::ftruncate(fd, new_size) != 0) {
            const int error = errno;
            put_back();
            return Failed(Step::Write, error);
        }
    }
    if (status.st_mode & 07000) ::fchmod(fd, status.st_mode & 0777);
    if (::fsync(fd) != 0) {
        const int error = errno;
        put_back();
        return Failed(Step::Write, error);
    }
    if (!(readable ? read_write.Close() : write_only.Close())) return Failed(Step::Write, errno);
    return {};
}

// The new content before it takes the report's name: an unnamed file in the
// target's folder or, where the file system has none, a file with a short
// temporary name that the ending signals remove.
class Temporary_file {
public:
    // Check valid(); errno tells why not.
    explicit Temporary_file(const std::string& folder) : folder_(folder) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);  // the umask applies
        if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = Temporary_name_in(folder);
            Set_pending(name_);
            fd_ = ::open(name_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd_ >= 0) return;
            const int error = errno;
            Clear_pending();
            name_.clear();
            errno = error;
            if (error != EEXIST) return;
        }
    }
    ~Temporary_file() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
        Clear_pending();
    }
    Temporary_file(const Temporary_file&) = delete;
    Temporary_file& operator=(const Temporary_file&) = delete;

    bool valid() const { return fd_ >= 0; }

    // Writes the content and makes it durable; `replaced`, when given, is the
    // file whose owner and permissions it takes over.
    Report_write_result Fill(std::string_view bytes, const struct stat* replaced) {
        Take_over(replaced);
        if (!Append(bytes)) return Failed(Step::Write, errno);
        return Seal();
    }

    void Take_over(const struct stat* replaced) {
        if (!replaced) return;
        if (::fchown(fd_, replaced->st_uid, replaced->st_gid) != 0) {
            // best effort: an ordinary user may not give the file away
        }
        ::fchmod(fd_, replaced->st_mode & 0777);  // never setuid, setgid or sticky
    }
    bool Append(std::string_view bytes) { return Write_all(fd_, bytes); }
    // Makes the content durable; nothing may be appended afterwards.
    Report_write_result Seal() {
        if (::fsync(fd_) != 0) return Failed(Step::Write, errno);
        if (!name_.empty()) {
            const int fd = fd_;
            fd_ = -1;
            if (::close(fd) != 0) return Failed(Step::Write, errno);
        }
        return {};
    }

    // Gives the content the target's name. Onto an existing file only with
    // Existing_report::Replace; a file that appeared meanwhile counts.
    Report_write_result Publish(const std::string& target, bool target_exists, Existing_report existing) {
        if (!target_exists) {
            if (Link_to(target)) return Done(target);
            if (errno != EEXIST) return Failed(Step::Write, errno);
            if (existing == Existing_report::Keep) return Failed(Step::Exists, EEXIST);
        }
        if (name_.empty()) {
            // An unnamed file can only be linked to a free name: a short one, renamed next.
            std::string name;
            for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
                name = Temporary_name_in(folder_);
                Set_pending(name);
                if (Link_to(name)) {
                    name_ = name;
                } else {
                    const int error = errno;
                    Clear_pending();
                    if (error != EEXIST) return Failed(Step::Write, error);
                }
            }
            if (name_.empty()) return Failed(Step::Write, EEXIST);
        }
        if (::rename(name_.c_str(), target.c_str()) != 0) return Failed(Step::Write, errno);
        name_.clear();
        return Done(target);
    }

private:
    // A new name for the content: link() never replaces anything.
    bool Link_to(const std::string& name) {
        if (name_.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        if (::link(name_.c_str(), name.c_str()) == 0) return true;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
        // No hard links here: rename, but only onto no file.
        struct stat status {};
        if (::lstat(name.c_str(), &status) == 0) {
            errno = EEXIST;
            return false;
        }
        if (::rename(name_.c_str(), name.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

    Report_write_result Done(const std::string& target) {
        Sync_folder(Folder_of(target));
        return {};
    }

    std::string folder_;
    int fd_ = -1;
    std::string name_;  // the temporary name while there is one
};

Report_write_result Write_regular(const std::string& target, std::string_view bytes, const struct stat* existing,
                                  Existing_report mode) {
    // A write-protected file stays as it is, although its folder would let a rename replace it.
    if (existing && ::access(target.c_str(), W_OK) != 0) return Failed(Step::Create, errno);
    Temporary_file temporary(Folder_of(target));
    if (!temporary.valid()) {
        const int error = errno;
        const bool no_room = error == ENOSPC || error == EDQUOT;
        if (existing && (error == EACCES || error == EPERM || no_room)) return Rewrite_in_place(target, bytes);
        return Failed(no_room ? Step::Write : Step::Create, error);
    }
    if (const auto filled = temporary.Fill(bytes, existing); filled.step != Step::Done) return filled;
    return temporary.Publish(target, existing != nullptr, mode);
}

}  // namespace

void Remove_pending_report_temporary() { Remove_pending_temporary(); }

Report_write_result Write_report(const std::string& path, std::string_view bytes, Existing_report existing) {
    if (path.empty()) return Failed(Step::Create, ENOENT);
    const Signal_scope signals;
    struct stat status {};
    if (existing == Existing_report::Keep && ::lstat(path.c_str(), &status) == 0) {
        // A folder can never take the report, whether or not it may be replaced.
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return Failed(Step::Create, EISDIR);
        return Failed(Step::Exists, EEXIST);
    }
    std::string target = path;
    bool exists = false;
    if (!Follow_links(target, status, exists)) return Failed(Step::Create, errno);
    if (!exists) return Write_regular(target, bytes, nullptr, existing);
    if (S_ISDIR(status.st_mode)) return Failed(Step::Create, EISDIR);
    if (!S_ISREG(status.st_mode)) return Write_into_device(target, bytes);
    return Write_regular(target, bytes, &status, existing);
}

// ---- streamed

struct Report_stream::State {
    Signal_scope signals;
    std::optional<Temporary_file> temporary;
    std::optional<Descriptor> device;
    std::string target;
    struct stat existing {};
    bool exists = false;
    Existing_report mode = Existing_report::Keep;
    Report_write_result result;
};

namespace {

Report_write_result Open_stream(Report_stream::State& s, const std::string& path, Existing_report existing) {
    s.mode = existing;
    if (path.empty()) return Failed(Step::Create, ENOENT);
    struct stat status {};
    if (existing == Existing_report::Keep && ::lstat(path.c_str(), &status) == 0) {
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return Failed(Step::Create, EISDIR);
        return Failed(Step::Exists, EEXIST);
    }
    s.target = path;
    if (!Follow_links(s.target, s.existing, s.exists)) return Failed(Step::Create, errno);
    if (s.exists && S_ISDIR(s.existing.st_mode)) return Failed(Step::Create, EISDIR);
    if (s.exists && !S_ISREG(s.existing.st_mode)) {
        s.device.emplace(::open(s.target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!s.device->valid()) return Failed(Step::Create, errno);
        struct stat opened {};
        if (::fstat(s.device->get(), &opened) == 0 && !S_ISFIFO(opened.st_mode))
            ::fcntl(s.device->get(), F_SETFL, ::fcntl(s.device->get(), F_GETFL) & ~O_NONBLOCK);
        return {};
    }
    if (s.exists && ::access(s.target.c_str(), W_OK) != 0) return Failed(Step::Create, errno);
    s.temporary.emplace(Folder_of(s.target));
    if (!s.temporary->valid()) {
        const int error = errno;
        s.temporary.reset();
        return Failed(error == ENOSPC || error == EDQUOT ? Step::Write : Step::Create, error);
    }
    s.temporary->Take_over(s.exists ? &s.existing : nullptr);
    return {};
}

}  // namespace

Report_stream::Report_stream(const std::string& path, Existing_report existing) : state_(std::make_unique<State>()) {
    state_->result = Open_stream(*state_, path, existing);
}

Report_stream::~Report_stream() = default;

Report_write_result Report_stream::Result() const { return state_->result; }

bool Report_stream::Write(std::string_view bytes) {
    State& s = *state_;
    if (s.result.step != Step::Done || (!s.temporary && !s.device)) return false;
    const bool written = s.device ? Write_all(s.device->get(), bytes) : s.temporary->Append(bytes);
    if (!written) s.result = Failed(Step::Write, errno);
    return written;
}

Report_write_result Report_stream::Finish(const std::function<void()>& before_publishing) {
    State& s = *state_;
    if (s.result.step != Step::Done) return s.result;
    if (s.device) {
        if (!s.device->Close()) s.result = Failed(Step::Write, errno);
        s.device.reset();
        if (before_publishing) before_publishing();
        return s.result;
    }
    if (!s.temporary) return s.result = Failed(Step::Write, EBADF);
    if (s.result = s.temporary->Seal(); s.result.step != Step::Done) return s.result;
    if (before_publishing) before_publishing();
    s.result = s.temporary->Publish(s.target, s.exists, s.mode);
    s.temporary.reset();
    return s.result;
}

}  // namespace quimbrell
