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

// Runs the program with the arguments, standard input from the text, and the
// environment of this process plus the given NAME=value settings.
Process_result Run_process(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& input = {}, const std::vector<std::string>& environment = {});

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

std::string Read_file(const std::string& path);
void Write_file(const std::string& path, const std::string& bytes);

}  // namespace quimbrell::testing_support
