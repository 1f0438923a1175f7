// SPDX-License-Identifier: MIT
// quimbrell-calc --analyse: the analysis of the designed filter.
#pragma once

#include "calculation.h"
#include "options.h"

namespace quimbrell::cli {

// Prints the summary or the JSON, writes the netlist; returns the exit status
// (0 analysed, 1 a message, 2 usage, 3 file or output failure).
int Run_analyse(const Options& options, Decimal_separator separator);

}  // namespace quimbrell::cli
