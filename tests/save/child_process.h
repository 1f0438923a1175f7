// SPDX-License-Identifier: MIT
// A program run by a test as its own process, with the conditions the
// writer tests put it under: its umask, a file size limit, another user, a
// tracer in front of it, and a signal at a chosen moment.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace save_tests {

struct Child_conditions {
    mode_t umask = 022;
    std::optional<rlim_t> file_size_limit;
    bool unprivileged = false;          // run as nobody (65534) through setpriv
    std::vector<std::string> tracer;    // a command put in front, e.g. strace with its options
    std::vector<std::string> environment = {"LC_ALL=C"};  // added to this process's
};

struct Child_result {
    bool finished = false;  // false: still running at the deadline, then killed
    int status = -1;        // exit status when it exited
    int signal = 0;         // the signal that ended it, if one did
    std::string out;
    std::string err;
};

class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& arguments, const Child_conditions& conditions);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The program's own process: behind a tracer, the tracer's child, once it exists.
    pid_t Program_pid(std::chrono::milliseconds patience = std::chrono::seconds(10)) const;

    // Waits for the end; a child still running at the deadline is killed.
    Child_result Wait(std::chrono::milliseconds deadline = std::chrono::seconds(20));

private:
    pid_t pid_ = -1;
    bool traced_ = false;
    std::string program_;  // its real path
    std::string out_path_;
    std::string err_path_;
};

// Runs to the end.
Child_result Run_child(const std::string& program, const std::vector<std::string>& arguments,
                       const Child_conditions& conditions = {});

}  // namespace save_tests
