// SPDX-License-Identifier: MIT
// What quimbrell-calc --supply prints: the estimate, the simulated steady
// state and switch-on, the part choices and the texts for the calculator's
// fields, as text, JSON or CSV.
#pragma once

#include "cli/waveform_output.h"
#include "core/calculation.h"
#include "simulation/supply_simulation.h"
#include "supply/estimate.h"

#include <optional>
#include <string>

namespace quimbrell::cli {

struct Supply_report {
    supply::Supply supply;  // as simulated (the solved voltage with auto)
    supply::Estimate estimate;
    Supply_result result;
    std::optional<double> solved_voltage_v;  // --secondary-voltage auto
    double target_dc_v = 0;                  // the DC text
};

std::string Supply_text(const Supply_report& report, Decimal_separator separator);
// The figures as JSON and, with `waveform_points`, those points of the
// waveforms as its last member "waveforms".
void Put_supply_json(Output_stream& out, const Supply_report& report, Decimal_separator separator,
                     const Point_selection* waveform_points);
// A header line, then one line per point: time, voltages, currents.
void Put_supply_csv(Output_stream& out, const Supply_result& result, const Point_selection& points);

// The points written: all of them, or at most `max_points` thinned so that
// the output voltage's, the diode current's and the first choke current's
// peaks stay.
Point_selection Supply_points(const Supply_result& result, std::optional<std::size_t> max_points);

}  // namespace quimbrell::cli
