// SPDX-License-Identifier: MIT
// The ripple of a ladder whose parts are off their values within their tolerances.
#pragma once

#include "analysis.h"

namespace quimbrell::analysis {

inline constexpr int Tolerance_grid_steps = 8;  // 9 factors per part

// The factor of grid point i (0…8): 1 + (low + (high − low)·i/8)/100.
double Tolerance_factor(const Tolerance_range& range, int i);

// The largest amplitude·|H(frequency)| with every capacitor (and damping
// capacitor) times one factor and every choke times one factor, over the 9 × 9
// grid of both ranges: the corners alone miss a resonance that moves onto the
// frequency. meets_target compares it with `target`.
Worst_case Worst_ripple(const Ladder& ladder, double frequency, double amplitude, double target,
                        const Options& options);

}  // namespace quimbrell::analysis
