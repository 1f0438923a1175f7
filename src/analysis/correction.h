// SPDX-License-Identifier: MIT
// The capacitance factor that makes the real ladder meet its ripple target.
#pragma once

#include "analysis/ladder.h"

#include <optional>

namespace quimbrell::analysis {

inline constexpr double Largest_correction_factor = 1000;

// The smallest k ≥ 1 such that with every capacitor k·C (the chokes as they
// are) amplitude·|H(frequency)| ≤ target for every factor from k up to 1000;
// nothing when even 1000 does not do it. Near a resonance the ripple is not
// monotonic in k: this is the last crossing of the target, not the first.
std::optional<double> Correction_factor(const Ladder& ladder, double frequency, double amplitude, double target);

}  // namespace quimbrell::analysis
