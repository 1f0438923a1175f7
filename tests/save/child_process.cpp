// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The calling process's environment, copied as the base for the child's.
extern char** environ;

namespace save_tests {

namespace {

// Whole file as bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates an empty file with a unique name under /tmp and returns its path. The descriptor is
// closed at once, because the child reopens the file by path.
std::string Scratch_file(const char* what) {
    std::string pattern = std::string("/tmp/quimbrell-child-") + what + "-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return pattern;
}

}  // namespace

// The command and the environment are built before fork, so the child only redirects, resets its
// state and execs. argv and envp point into command and environment, which stay alive until
// execvpe.
Child::Child(const std::string& program, const std::vector<std::string>& arguments,
             const Child_conditions& conditions)
    : traced_(!conditions.tracer.empty()),
      program_(std::filesystem::weakly_canonical(program).string()),
      out_path_(Scratch_file("out")), err_path_(Scratch_file("err")) {
    // The order is tracer, then setpriv, then the program, so a tracer also follows setpriv and
    // the program that setpriv becomes.
    std::vector<std::string> command = conditions.tracer;
    if (conditions.unprivileged)
        command.insert(command.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    for (const auto& setting : conditions.environment) {
        // This is the prefix up to and including '=', e.g. "LC_ALL=". Inherited entries with that
        // prefix are removed, so the setting replaces them instead of duplicating them. A setting
        // with no '=' gives npos + 1 = 0, an empty prefix, which matches every entry.
        const auto name = setting.substr(0, setting.find('=') + 1);
        std::erase_if(environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        environment.push_back(setting);
    }
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Files, not pipes: no child can block on a full pipe.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path_.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(err_path_.c_str(), O_WRONLY | O_TRUNC);
        // A failed open or dup2 ends the child with status 127, the same status as a failed exec.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        // Default signal handling, as from a terminal: a test runner may have changed it.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE}) std::signal(signal, SIG_DFL);
        // Blocked signals also survive exec, so the mask is cleared as well as the handlers.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        umask(conditions.umask);
        // A write past this limit raises SIGXFSZ, whose default of ending the process the loop
        // above has just restored.
        if (conditions.file_size_limit) {
            const rlimit limit{*conditions.file_size_limit, *conditions.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        // execvpe searches PATH for argv[0], which is the tracer or setpriv when either is in
        // front.
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

// Kills and reaps a child that Wait never collected, then removes both capture files.
Child::~Child() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
}

// Polls the tracer's direct children, as /proc lists them, every 2 ms. It returns the first child
// whose executable resolves to program_, or -1 once patience runs out.
pid_t Child::Program_pid(std::chrono::milliseconds patience) const {
    if (!traced_) return pid_;
    // The tracer's child that runs the program (a tracer may start helpers too).
    const auto give_up = std::chrono::steady_clock::now() + patience;
    const std::string children = "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children";
    while (std::chrono::steady_clock::now() < give_up) {
        std::ifstream file(children);
        for (pid_t child = 0; file >> child;) {
            char exe[4096];
            const ssize_t n = readlink(("/proc/" + std::to_string(child) + "/exe").c_str(), exe, sizeof exe);
            if (n > 0 && std::string(exe, static_cast<std::size_t>(n)) == program_) return child;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

// Polls every 5 ms without blocking. At the deadline the child is killed and reaped; finished
// stays false, and status and signal keep their defaults.
Child_result Child::Wait(std::chrono::milliseconds deadline) {
    Child_result result;
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    int wait_status = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &wait_status, WNOHANG);
        if (done == pid_) {
            result.finished = true;
            break;
        }
        if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        if (std::chrono::steady_clock::now() >= give_up) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &wait_status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Marks the child as collected, so the destructor does not signal a pid that may by then
    // belong to another process.
    pid_ = -1;
    if (result.finished && WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    if (result.finished && WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
    result.out = Slurp(out_path_);
    result.err = Slurp(err_path_);
    return result;
}

Child_result Run_child(const std::string& program, const std::vector<std::string>& arguments,
                       const Child_conditions& conditions) {
    Child child(program, arguments, conditions);
    return child.Wait();
}

}  // namespace save_tests
