// SPDX-License-Identifier: MIT
// --design FILE and --save-design FILE of quimbrell-calc: the texts and
// options of a design file, and a design file from the texts and options.
#pragma once

#include "design_file/design_file.h"

#include <optional>
#include <string>

namespace quimbrell::cli {

struct Options;

// Reads the design file of options.design_path and takes its seven texts
// (with its decimal separator) and those of its options that the mode uses
// and the command line does not give. The usage error's text on failure.
std::optional<std::string> Apply_design(Options& options);

// The design of the texts and options given (over the one read by --design,
// whose other keys stay), with the separator the texts were read with.
design_file::Design Design_of(const Options& options, const std::string& separator);

// Writes options.save_design_path; false (told on standard error) on failure.
bool Save_design(const Options& options, const std::string& separator);

}  // namespace quimbrell::cli
