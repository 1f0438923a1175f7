// SPDX-License-Identifier: MIT
// The whole supply in time through ngspice: the windings and diodes of the
// rectifier feeding the designed filter, switched on at t = 0 (phase A at
// its positive peak, everything at rest) and run until the output settles.
//
// The same rules as Simulate: one run at a time, only quimbrell-calc calls
// it, messages in Russian.
#pragma once

#include "analysis/ladder.h"
#include "simulation/simulation.h"
#include "simulation/supply_figures.h"
#include "supply/rectifier.h"

#include <atomic>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace quimbrell {

struct Supply_request {
    supply::Supply Supply;
    simulation::Filter_netlist Filter;  // the filter's circuit; its source is replaced by the rectifier
    // The filter's lowest resonance: no run counts as settled before two of
    // its periods (and 30 mains periods) have passed.
    double Lowest_resonance_hz = 0;
};

// The run ends once settled, or at Supply_max_periods mains periods.
inline constexpr int Supply_max_periods = 400;
inline constexpr int Supply_min_settle_periods = 30;
inline constexpr long Supply_max_points = 1'500'000;

struct Supply_result {
    simulation::Supply_traces Traces;
    std::vector<std::string> Capacitor_names;  // the reservoir first
    std::vector<std::string> Choke_names;
    simulation::Supply_steady_figures Steady;
    simulation::Supply_switch_on_figures Switch_on;
    double Simulated_time_s = 0;
    bool Settled = false;
};

using Supply_outcome = std::variant<Supply_result, Simulation_failure, Simulation_cancelled>;

// A run that gave an impossible result (a value that is not finite, a
// voltage beyond Implausible_factor × the rectifier's pulse peak U, a
// current beyond Implausible_factor × the larger of U over one conducting
// path's resistance and U·√(ΣC / L_min)) is a Simulation_failure that says so.
Supply_outcome Simulate_supply(const Supply_request& request, const Progress_function& progress = {},
                               const std::atomic<bool>* cancel = nullptr);

// The winding voltage whose simulated output DC is the target within
// Supply_solve_tolerance: the estimate's answer first, then each run
// corrects by the difference it found (through the estimate for the first
// correction, by the runs' own secant after that), at most
// Supply_solve_runs runs. The progress covers all of them (each run half of
// what is left); `step` hears each run's voltage and output DC.
inline constexpr double Supply_solve_tolerance = 0.005;
inline constexpr int Supply_solve_runs = 6;

struct Supply_solved {
    Supply_result Result;  // of the run at the voltage found
    double Voltage = 0;
};
using Supply_solve_outcome = std::variant<Supply_solved, Simulation_failure, Simulation_cancelled>;
using Supply_step_function = std::function<void(int run, double voltage, double output_dc)>;

Supply_solve_outcome Solve_secondary_voltage(Supply_request request, const analysis::Ladder& ladder,
                                             double target_dc_v, const Progress_function& progress = {},
                                             const Supply_step_function& step = {},
                                             const std::atomic<bool>* cancel = nullptr);

}  // namespace quimbrell
