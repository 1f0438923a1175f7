// SPDX-License-Identifier: MIT
#include "support/process.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// The environment of this process, copied into the child's before the given settings replace their
// names.
extern char** environ;

namespace quimbrell::testing_support {

// Each setting is expected as NAME=value: every inherited entry that begins with the same "NAME="
// is removed before the setting is appended, so a setting overrides rather than duplicates. The
// child's three streams are files in a temporary folder that is removed on return, after the
// output and error have been read back.
Process_result Run_process(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input, const std::vector<std::string>& environment,
                           const Redirection& redirection) {
    // Files, not pipes, for the three streams: no child can block on a full pipe.
    Temporary_folder io;
    Write_file(io / "in", input);

    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    for (const auto& setting : environment) {
        // The '=' is kept in the prefix, so a setting for PATH removes "PATH=…" but not
        // "PATHEXT=…".
        const auto name = setting.substr(0, setting.find('=') + 1);
        std::erase_if(env_strings, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        env_strings.push_back(setting);
    }
    // execve takes non-const pointers; these point into strings that stay alive until the child
    // has exec'd or exited.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // envp points into env_strings, which must not change size from here on or the pointers go
    // stale.
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    // A redirected input or output replaces the temporary file; a folder or /dev/full there makes
    // the child's reading or writing fail.
    const std::string in = redirection.input_path.empty() ? io / "in" : redirection.input_path;
    const std::string out = redirection.output_path.empty() ? io / "out" : redirection.output_path;
    const std::string err = io / "err";
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The order of the descriptors matters: the loop dup2s the one at index i onto descriptor
        // i, so these become standard input, output and error.
        const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                            open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        // A failed open or dup2 exits with 127, as a failed execve does, so a test sees 127 for
        // any failure to launch.
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(127);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int wait_status = 0;
    // A signal arriving during the wait only restarts it; any other failure throws.
    while (waitpid(pid, &wait_status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("waitpid failed: ") + std::strerror(errno));
    Process_result result;
    // A child ended by a signal reports -1, the same as Process_result's default.
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    // Redirected output went to the caller's file, so out stays empty.
    if (redirection.output_path.empty()) result.out = Read_file(out);
    result.err = Read_file(err);
    return result;
}

// Unlike Run_process, the child inherits this environment unchanged. The parent closes its write
// ends so that a read sees end of file once the child exits; the caller owns the returned read
// ends and must reap the child with Exit_status.
Child_process Start_child(const std::string& program, const std::vector<std::string>& arguments) {
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        close(out_pipe[0]);
        close(err_pipe[0]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    return {pid, out_pipe[0], err_pipe[0]};
}

// The text is searched for before each read, so reading stops as soon as it has arrived. A read
// returning 0 at end of file or -1 on error also stops it. The result may run past the text, and
// the call blocks for as long as the child neither writes nor closes its end.
std::string Read_until(int fd, const std::string& text) {
    std::string read_so_far;
    char buffer[4096];
    for (ssize_t n; read_so_far.find(text) == std::string::npos && (n = read(fd, buffer, sizeof buffer)) > 0;)
        read_so_far.append(buffer, static_cast<std::size_t>(n));
    return read_so_far;
}

// -1000 marks a failed wait; it cannot be confused with an exit status of 0 to 255 or with a
// negated signal number.
int Exit_status(int pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

Temporary_folder::Temporary_folder() {
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quimbrell-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

Temporary_folder::~Temporary_folder() {
    // Errors are swallowed so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> Temporary_folder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no order, so the names are sorted to let tests compare them with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

bool Russian_locale_available() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale's returned text may be overwritten by the next call, so it is copied before the
    // trial switch, and the old locale is restored afterwards.
    const std::string saved = old ? old : "C";
    const bool available = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, saved.c_str());
    return available;
}

bool Running_in_ci() {
    const char* ci = std::getenv("CI");
    // Only the exact value "true" counts; CI=1 or an empty CI does not.
    return ci && std::string_view(ci) == "true";
}

std::string Read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string.
    text << file.rdbuf();
    return text.str();
}

void Write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // The flush reports a failure to open the file as well as a failure to write it, and either
    // throws.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace quimbrell::testing_support
