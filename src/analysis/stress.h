// SPDX-License-Identifier: MIT
// What the parts of a ladder must stand at the ripple frequency.
#pragma once

#include "analysis.h"

namespace quimbrell::analysis {

// The smallest standard capacitor voltage rating (6.3 V ... 1000 V) not below
// the voltage; nothing above 1000 V.
std::optional<double> Capacitor_rating(double voltage);

// The rating once the power-on peak is known: for the larger of 1.2 × the
// steady peak and the power-on peak; the basis says which one decided it.
enum class Rating_basis { Steady, Power_on };
struct Power_on_rating {
    double required_v = 0;
    std::optional<double> rating_v;  // nothing above 1000 V
    Rating_basis basis = Rating_basis::Steady;
};
Power_on_rating Capacitor_rating_with_power_on(double steady_peak_v, double power_on_peak_v);

// DC voltage U and ripple of amplitude `amplitude` at `frequency` at the input.
// The DC current U / (R + n·R_L) sets node i at U − i·I·R_L.
Stress Ladder_stress(const Ladder& ladder, double dc_voltage, double amplitude, double frequency);

}  // namespace quimbrell::analysis
