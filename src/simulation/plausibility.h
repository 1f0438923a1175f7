// SPDX-License-Identifier: MIT
// The check after every run that its result can be true of the circuit at
// all: ngspice, given values it cannot hold, may report figures many orders
// of magnitude off (or not numbers) as a successful run.
#pragma once

#include "simulation/filter_netlist.h"

#include <optional>
#include <string>
#include <vector>

namespace quimbrell {

struct Checked_curve {
    std::string What;  // as the message names it: "на выходе", "дросселя L1"
    const std::vector<double>* Values;
};

// The reason a result is impossible, if it is: a value of any curve that is
// not finite, a voltage beyond `voltage_limit`, a current beyond
// `current_limit` (both already Implausible_factor × the circuit's bound).
std::optional<std::string> Implausible_curves(const std::vector<const std::vector<double>*>& others,
                                              const std::vector<Checked_curve>& voltages, double voltage_limit,
                                              const std::vector<Checked_curve>& currents, double current_limit);

// The failure message for such a reason.
std::string Impossible_result_message(const std::string& reason);

// The largest current an LC circuit driven by `volts` can carry: the surge
// volts·√(ΣC / L_min) of the filter's capacitance (and `extra_capacitance`)
// against its smallest inductance (and `extra_inductance` when positive).
double Surge_current_bound(const simulation::Filter_netlist& filter, double volts, double extra_capacitance = 0,
                           double extra_inductance = 0);

}  // namespace quimbrell
