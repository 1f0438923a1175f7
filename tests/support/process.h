// SPDX-License-Identifier: MIT
// Runs a program as a child process for the command-line tests.
#pragma once

#include <string>
#include <vector>

namespace quimbrell::testing_support {

struct Process_result {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Files to use as a child's standard input and output instead of the input
// text and a file read back: a folder makes reading fail, /dev/full writing.
struct Redirection {
    std::string input_path;   // empty: the input text
    std::string output_path;  // empty: captured into Process_result::out
};

// Runs the program with the arguments, standard input from the text, and the
// environment of this process plus the given NAME=value settings.
Process_result Run_process(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input = {}, const std::vector<std::string>& environment = {},
                           const Redirection& redirection = {});

// A program started with its standard output and error on pipes, for a
// test that reads them at its own pace (and may stop reading).
struct Child_process {
    int pid = -1;
    int out = -1, err = -1;
};
Child_process Start_child(const std::string& program, const std::vector<std::string>& arguments);

// Reads from the descriptor until the text has come (or it ends); what was read.
std::string Read_until(int fd, const std::string& text);

// Waits for the child: its exit status, or -signal when a signal ended it.
int Exit_status(int pid);

// A fresh temporary folder, removed with everything in it on destruction.
class Temporary_folder {
public:
    Temporary_folder();
    ~Temporary_folder();
    Temporary_folder(const Temporary_folder&) = delete;
    Temporary_folder& operator=(const Temporary_folder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Names() const;  // entries, sorted

private:
    std::string path_;
};

// Whether the ru_RU.UTF-8 locale is installed.
bool Russian_locale_available();

// Whether the tests run in CI (CI=true), where the test script generates the
// locales they need.
bool Running_in_ci();

std::string Read_file(const std::string& path);
void Write_file(const std::string& path, const std::string& bytes);

}  // namespace quimbrell::testing_support

// A test that runs in ru_RU.UTF-8 skips where the locale is missing, and
// fails in CI, where a missing locale is a fault of the set-up.
#define QUIMBRELL_REQUIRE_RUSSIAN_LOCALE()                                                         \
    do {                                                                                           \
        if (!::quimbrell::testing_support::Russian_locale_available()) {                                        \
            if (::quimbrell::testing_support::Running_in_ci())                                                  \
                FAIL() << "ru_RU.UTF-8 locale not installed (scripts/deps.sh generates it)";      \
            GTEST_SKIP() << "ru_RU.UTF-8 locale not installed";                                    \
        }                                                                                          \
    } while (false)
