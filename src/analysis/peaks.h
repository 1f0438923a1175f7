// SPDX-License-Identifier: MIT
// The resonance peaks of a ladder's response, and the damping that flattens them.
#pragma once

#include "analysis/ladder.h"

#include <vector>

namespace quimbrell::analysis {

struct Peak {
    double frequency_hz = 0;
    double gain_db = 0;
};

struct Peak_search {
    std::vector<Peak> peaks;  // every local maximum above 0 dB, ascending in frequency
    Peak highest;             // the highest |H| over the range, ends included
};

// Searches |H| from `from` to `to` (Hz): a grid fine enough to see every
// resonance, each rise refined to its top.
Peak_search Find_peaks(const Ladder& ladder, double from, double to);
// That grid, and the search on a grid of it. The grid follows L, C and the
// damping capacitance, never the damping resistance.
std::vector<double> Peak_grid(const Ladder& ladder, double from, double to);
// Each rise is refined to the relative frequency tolerance.
Peak_search Find_peaks(const Ladder& ladder, const std::vector<double>& grid, double tolerance = 1e-9);

// The time constant (s) with which the ringing of a peak's resonance dies
// away: 1/σ for the pole σ ± jω that makes the peak, from the curvature of
// |H|² at its top (|H|² ≈ A / ((ω − ω_d)² + σ²) there).
double Decay_time(const Ladder& ladder, const Peak& peak);

struct Damping_choice {
    double resistance = 0;  // Ohm
    Peak highest;
};

// The resistance of the damping branch (its capacitance as set in the ladder)
// that makes the highest |H| from `from` to `to` as low as it goes. A
// coarse search (for a comparison of damping capacitances) finds the
// resistance to 1e-3 and the peaks to 1e-6 instead of 1e-5 and 1e-9.
enum class Damping_precision { Fine, Coarse };
Damping_choice Choose_damping(Ladder ladder, double from, double to, Damping_precision precision = Damping_precision::Fine);

}  // namespace quimbrell::analysis
