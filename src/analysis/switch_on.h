// SPDX-License-Identifier: MIT
// The ladder switched on: a DC voltage applied at t = 0 to the discharged
// filter, solved exactly from its linear equations.
#pragma once

#include "analysis/ladder.h"

namespace quimbrell::analysis {

// The highest voltage at any capacitor's terminals (over its ESR) for
// t ≥ 0 after `dc_voltage` is switched onto the discharged ladder (no
// ripple, no source resistance). The ladder's 2n state equations (the choke
// currents and the capacitor voltages) are split into their modes; the sum of
// the modes is sampled finer than its fastest oscillation, the best sample
// refined by a parabola, until the modes' envelopes show that no later
// moment can be higher. The damping branch is not part of the circuit here.
double Switch_on_peak(const Ladder& ladder, double dc_voltage);

}  // namespace quimbrell::analysis
