// SPDX-License-Identifier: MIT
// quimbrell-calc --simulate: the designed filter switched on, or its load
// stepped, through ngspice.
#pragma once

#include "cli/options.h"
#include "core/calculation.h"

namespace quimbrell::cli {

// Prints the figures as text or JSON, writes the CSV; returns the exit status
// (0 simulated, 1 a message or a failed simulation, 2 usage, 3 file or output
// failure). A stop signal ends the process with 128 + the signal, with no
// file written (see Stop_on_signals).
int Run_simulate(const Options& options, Decimal_separator separator);

}  // namespace quimbrell::cli
