// SPDX-License-Identifier: MIT
// What an engineer must be told about a design before building it.
#pragma once

#include "analysis/analysis.h"

namespace quimbrell::analysis {

inline constexpr double Largest_practical_capacitance_f = 0.1;  // 100 000 µF
inline constexpr double Largest_practical_current_ratio = 10;    // × the load current
inline constexpr double Largest_single_rating_v = 450;           // one electrolytic
inline constexpr double Ringing_gain_db = 6;
inline constexpr double Mains_resonance_band = 0.2;  // ±20 % of f or of 2·f

// The figures the warnings are judged on.
struct Warning_figures {
    double phases = 2;
    double frequency_hz = 0;              // the supply frequency of one phase
    double load_current_a = 0;            // as entered
    double largest_capacitance_f = 0;     // of every capacitor the design asks for
    double largest_current_a = 0;         // capacitor ripple current (rms) or choke peak
    double required_rating_v = 0;         // what the capacitors must be rated for
    double highest_gain_db = 0;
    const std::vector<Peak>* peaks = nullptr;  // the resonance peaks
    double no_load_voltage_v = 0;
};

// The largest capacitor ripple current (rms) or choke peak current of the stress.
double Largest_current(const Stress& stress);
// 1.1 × the larger of the steady and the switch-on peak: what the rating must cover.
double Required_rating_v(const Stress& stress);

// Every warning that applies, in the order of Warning_code.
std::vector<Warning> Warnings(const Warning_figures& figures);

}  // namespace quimbrell::analysis
