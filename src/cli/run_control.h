// SPDX-License-Identifier: MIT
// What the ngspice modes of quimbrell-calc share: the circuit they run and,
// while a run goes on, the progress lines (stopping is Stop_on_signals,
// stop_signals.h).
#pragma once

#include "analysis/analysis.h"
#include "simulation/simulation.h"

namespace quimbrell::cli {

// "progress N" lines on standard error, one whenever the whole percentage
// changes; nothing when not wanted.
Progress_function Progress_lines(bool wanted);

// The variant's ladder behind the filter's source (the DC text's U, the
// input ripple A_in at the ripple frequency), as the simulation takes it.
simulation::Filter_netlist Filter_circuit(const analysis::Analysis& analysis, const analysis::Ladder& ladder);

}  // namespace quimbrell::cli
