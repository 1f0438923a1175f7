// SPDX-License-Identifier: MIT
// quimbrell-calc --supply: the transformer, the rectifier and the designed
// filter together, estimated and simulated through ngspice.
#pragma once

#include "cli/options.h"
#include "core/calculation.h"

namespace quimbrell::cli {

// Prints the figures as text or JSON, writes the CSV; returns the exit status
// (0 simulated, 1 a message or a failed or impossible simulation, 2 usage,
// 3 file or output failure, 128 + the signal when SIGINT, SIGTERM, SIGHUP or
// SIGQUIT stopped it, in any phase: no new file, an existing one untouched).
int Run_supply(const Options& options, Decimal_separator separator);

}  // namespace quimbrell::cli
