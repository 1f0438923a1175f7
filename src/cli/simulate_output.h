// SPDX-License-Identifier: MIT
// What quimbrell-calc --simulate prints: ngspice's figures beside the
// steady state of the same circuit, as text, JSON or CSV.
#pragma once

#include "analysis.h"
#include "simulation.h"
#include "stress.h"

#include <optional>
#include <string>

namespace quimbrell::cli {

// The settled ripple must agree with the steady state's within this fraction.
inline constexpr double Ripple_agreement = 0.05;

// The steady state of the simulated circuit by the analysis' ladder, with
// the source resistance in front of it.
struct Steady_state {
    double ripple_out_v = 0;         // A_in·|V_out / V_source| at the ripple frequency
    double capacitor_peak_v = 0;     // DC plus ripple amplitude, largest over the capacitors
};

struct Simulation_report {
    analysis::Variant variant = analysis::Variant::Design;
    double source_resistance_ohm = 0;
    Simulation_result result;
    Steady_state steady;
    analysis::Power_on_rating rating;  // power-on only
};

// Whether the settled ripple agrees with the steady state's; nothing when
// the output did not settle (or no whole ripple period was simulated).
std::optional<bool> Ripple_agrees(const Power_on_figures& figures, double steady_ripple_out_v);

std::string Simulation_text(const Simulation_report& report);
std::string Simulation_json(const Simulation_report& report, bool with_waveforms);

// A header line, then one line per point: time and every voltage and current.
std::string Waveforms_csv(const Simulation_waveforms& waveforms);

}  // namespace quimbrell::cli
