// SPDX-License-Identifier: MIT
// What quimbrell-calc --supply prints: the estimate, the simulated steady
// state and switch-on, the part choices and the texts for the calculator's
// fields, as text, JSON or CSV.
#pragma once

#include "calculation.h"
#include "estimate.h"
#include "supply_simulation.h"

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

// The texts to type into the first and third fields: the estimate's input
// ripple and DC in four significant digits with the separator.
std::string Field_text(double value, Decimal_separator separator);

std::string Supply_text(const Supply_report& report, Decimal_separator separator);
std::string Supply_json(const Supply_report& report, Decimal_separator separator, bool with_waveforms);
// A header line, then one line per point: time, voltages, currents.
std::string Supply_csv(const Supply_result& result);

}  // namespace quimbrell::cli
