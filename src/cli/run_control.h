// SPDX-License-Identifier: MIT
// What the ngspice modes of quimbrell-calc share while a run goes on: the
// progress lines (stopping is Stop_on_signals, stop_signals.h).
#pragma once

#include "simulation/simulation.h"

namespace quimbrell::cli {

// "progress N" lines on standard error, one whenever the whole percentage
// changes; nothing when not wanted.
Progress_function Progress_lines(bool wanted);

}  // namespace quimbrell::cli
