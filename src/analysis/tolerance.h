// SPDX-License-Identifier: MIT
// The ripple of a ladder whose parts are off their values within their tolerances.
#pragma once

#include "analysis/analysis.h"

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

inline constexpr int Largest_standard_steps = 6;

// The standard values for a ladder's L and C that hold in the worst case:
// from the smallest series values not below them, for each inductance step
// (0…6 up the series) the capacitance steps 0…6, the first pair whose worst
// case meets the target; when none does, the unstepped pair (worst.meets_target false).
struct Stepped_values {
    double inductance_h = 0;
    double capacitance_f = 0;
    int inductance_steps = 0;
    int capacitance_steps = 0;
    Worst_case worst;
};
Stepped_values Step_standard_values(Ladder ladder, double frequency, double amplitude, double target,
                                    const Options& options);

}  // namespace quimbrell::analysis
