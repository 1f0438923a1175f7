// SPDX-License-Identifier: MIT
// What the parts of a ladder must stand at the ripple frequency.
#pragma once

#include "analysis.h"

namespace quimbrell::analysis {

// The smallest standard capacitor voltage rating (6.3 V ... 1000 V) not below
// the voltage; nothing above 1000 V.
std::optional<double> Capacitor_rating(double voltage);

// DC voltage U and ripple of amplitude `amplitude` at `frequency` at the input.
// The DC current U / (R + n·R_L) sets node i at U − i·I·R_L.
Stress Ladder_stress(const Ladder& ladder, double dc_voltage, double amplitude, double frequency);

}  // namespace quimbrell::analysis
