// SPDX-License-Identifier: MIT
// Report files as they must come out, built line by line from the report's
// layout (captions, units, order of the result rows) with a small
// Windows-1251 encoder of the test's own.
#pragma once

#include <array>
#include <string>

namespace save_tests {

// Inputs Edit1..Edit7 and labels Label1..Label7, UTF-8.
using Texts = std::array<std::string, 7>;

// UTF-8 text of ASCII and Russian letters to Windows-1251 bytes.
std::string To_1251(const std::string& utf8);

// The whole file for the given texts.
std::string Expected_report(const Texts& inputs, const Texts& labels);

// Line n (1-based) of a report's bytes, without its CR LF.
std::string Report_line(const std::string& bytes, int n);

// Texts of the one-link example after Calculate, with "." as separator.
Texts One_link_inputs();
Texts One_link_labels();
Texts All_zero();

}  // namespace save_tests
