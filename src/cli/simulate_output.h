// SPDX-License-Identifier: MIT
// What quimbrell-calc --simulate prints: ngspice's figures beside the
// steady state of the same circuit, as text, JSON or CSV.
#pragma once

#include "analysis/analysis.h"
#include "analysis/stress.h"
#include "cli/waveform_output.h"
#include "simulation/simulation.h"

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
    // Power-on only, and only when the run passed the switch-on peak.
    std::optional<analysis::Power_on_rating> rating;
    // When the run ended before the switch-on peak: the analysis' exact
    // switch-on peak of the circuit (ideal source), which the rating then uses.
    std::optional<double> exact_switch_on_peak_v;
};

// Whether the settled ripple agrees with the steady state's; nothing when
// the output did not settle (or no whole ripple period was simulated).
std::optional<bool> Ripple_agrees(const Power_on_figures& figures, double steady_ripple_out_v);

std::string Simulation_text(const Simulation_report& report);
// The figures as JSON and, with `waveform_points`, those points of the
// waveforms as its last member "waveforms".
void Put_simulation_json(Output_stream& out, const Simulation_report& report, const Point_selection* waveform_points);

// A header line, then one line per point: time and every voltage and current.
void Put_waveforms_csv(Output_stream& out, const Simulation_waveforms& waveforms, const Point_selection& points);

// The points written: all of them, or at most `max_points` thinned so that
// the output voltage's and the first choke current's peaks stay.
Point_selection Waveform_points(const Simulation_waveforms& waveforms, std::optional<std::size_t> max_points);

}  // namespace quimbrell::cli
