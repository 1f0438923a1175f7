// SPDX-License-Identifier: MIT
// The closed-form estimate of the filter's input: what the transformer and
// the rectifier put in front of the first choke (or the reservoir), without
// any simulation.
//
// Choke input: the m-pulse waveform's mean less the drops of the diodes and
// windings in the conducting path and the commutation drop of the leakage
// inductance, its ripple the waveform's m·f harmonic 2·V0/(m²−1), as long as
// the first choke's current stays above zero. Whether it does follows from
// the current the pulse drives through the first choke against the constant
// voltage of the first capacitor; when it does not, the same relation gives
// the conduction angle and the DC level at which the mean of those current
// pulses is the load current. Capacitor input: the reservoir relations,
// tan θ − θ = π·r/(m·R), with the phase resistance r of the windings and the
// diodes' slope, and the reservoir's discharge between pulses.
#pragma once

#include "analysis/ladder.h"
#include "core/number_text.h"
#include "supply/rectifier.h"

#include <optional>
#include <string>

namespace quimbrell::supply {

struct Estimate {
    double filter_input_dc_v = 0;
    double filter_input_ripple_v = 0;  // amplitude at m·f
    double output_dc_v = 0;
    double load_current_a = 0;
    // Choke input only: the first choke's current never falls to zero.
    std::optional<bool> continuous_conduction;
    // The share of a pulse's period in which the rectifier conducts
    // (1 with continuous current).
    double conduction_share = 1;
};

// The supply feeding the ladder (its chokes' resistance, its load). The
// ladder's damping branches carry no DC and are ignored.
Estimate Estimate_supply(const Supply& supply, const analysis::Ladder& ladder);

// The winding voltage (RMS) at which the estimate's output DC is the
// target; nothing when no positive voltage reaches it.
std::optional<double> Secondary_voltage_for(Supply supply, const analysis::Ladder& ladder, double output_dc_v);

// The texts to type into the first and third fields: the estimate's input
// ripple and DC in four significant digits with the separator.
std::string Field_text(double value, Decimal_separator separator);

}  // namespace quimbrell::supply
