// SPDX-License-Identifier: MIT
// What the ngspice modes of quimbrell-calc share while a run goes on:
// stopping on SIGINT or SIGTERM, and progress lines.
#pragma once

#include "simulation.h"

#include <atomic>

namespace quimbrell::cli {

// Set by SIGINT or SIGTERM once Catch_stop_signals has run: a run stops at
// its next look at it.
extern std::atomic<bool> Stop_requested;

void Catch_stop_signals();

// 128 + the signal that stopped the run (SIGINT when none was caught).
int Stopped_status();

// "progress N" lines on standard error, one whenever the whole percentage
// changes; nothing when not wanted.
Progress_function Progress_lines(bool wanted);

}  // namespace quimbrell::cli
