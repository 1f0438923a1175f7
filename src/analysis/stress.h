// SPDX-License-Identifier: MIT
// What the parts of a ladder must stand at the ripple frequency.
#pragma once

#include "analysis/analysis.h"

namespace quimbrell::analysis {

inline constexpr double Mains_margin = 1.1;  // the mains 10 % high

// The smallest standard capacitor voltage rating (6.3 V ... 1000 V) not below
// the voltage; nothing above 1000 V.
std::optional<double> Capacitor_rating(double voltage);

// The rating once the power-on peak is known: for the larger of 1.2 × the
// steady peak and the power-on peak; the basis says which one decided it.
struct Power_on_rating {
    double required_v = 0;
    std::optional<double> rating_v;  // nothing above 1000 V
    Rating_basis basis = Rating_basis::Steady;
};
Power_on_rating Capacitor_rating_with_power_on(double steady_peak_v, double power_on_peak_v);

// The analysis' rating: the smallest rating ≥ 1.1 (mains +10 %) × the larger
// of the steady peak and the switch-on peak; sets the rating, its basis and
// the rating without a bleeder (≥ 1.1 × the no-load voltage).
void Rate_capacitors(Stress& stress);

// The peak of the m-pulse rectified waveform whose mean is U: the voltage a
// choke-input filter climbs to without load. π/(m·sin(π/m))·U, π·U for m = 1.
double No_load_voltage(double dc_voltage, double phases);

// The largest load resistance at which the inductance keeps the choke current
// of an m-phase rectifier continuous: L·m·(m² − 1)·ω/2, ω = 2π·f; none for m = 1.
std::optional<double> Bleeder_resistance(double inductance, double phases, double frequency);

// DC voltage U and ripple of amplitude `amplitude` at `frequency` at the input.
// The DC current U / (R + n·R_L) sets node i at U − i·I·R_L. The peaks and
// currents only: the switch-on peak and the ratings are the analysis' own.
Stress Ladder_stress(const Ladder& ladder, double dc_voltage, double amplitude, double frequency);

}  // namespace quimbrell::analysis
