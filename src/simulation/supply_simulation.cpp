// SPDX-License-Identifier: MIT
#include "simulation/supply_simulation.h"

#include "analysis/number_format.h"
#include "simulation/filter_netlist.h"
#include "simulation/plausibility.h"
#include "simulation/run_context.h"
#include "simulation/spice_engine.h"
#include "simulation/supply_deck.h"
#include "supply/estimate.h"

#include <cmath>
#include <optional>

namespace quimbrell {

namespace {

using namespace simulation;

// Counts the mains periods that span two periods of the filter's lowest resonance and never allows
// fewer than Supply_min_settle_periods. The count is capped at half of Supply_max_periods so the
// tracker can still settle before the run ends. For example, 50 Hz mains and a 2 Hz resonance give
// 2·50/2 = 50 periods, and max(30, 50) = 50. With no resonance given (0 or less) the result is 30.
int Settle_periods(const Supply_request& request) {
    const double f = request.Supply.mains_frequency_hz;
    const double ringing = request.Lowest_resonance_hz > 0 ? 2 * f / request.Lowest_resonance_hz : 0;
    return std::max(Supply_min_settle_periods, static_cast<int>(std::ceil(std::min(ringing, 0.5 * Supply_max_periods))));
}

// What makes a supply's result impossible, if anything: a value that is not
// finite, a voltage beyond Implausible_factor × U (U the rectifier's pulse
// peak), or a current beyond Implausible_factor × the largest the circuit
// allows: U over the resistance of one conducting path (the windings' and
// the diodes' series resistance, never zero), or the surge U·√(C/L) of all
// the capacitance (the reservoir's too) against the smallest inductance
// (the leakage's too).
std::optional<std::string> Implausible(const Supply_traces& tr, const supply::Supply& s, const Filter_netlist& filter,
                                       const Supply_vector_names& names) {
    const supply::Rectifier_traits& traits = supply::Traits(s.type);
    const double peak = supply::Pulse_peak(s.type, s.secondary_voltage_v);
    // The resistance of one conducting path, made of the windings and diodes it passes through.
    // The bound below divides the pulse peak by it.
    const double path_resistance = traits.windings_per_path * s.winding_resistance_ohm +
                                   traits.diodes_per_path * s.diode.rs;
    // The larger of the two limits becomes the current bound. The reservoir counts as capacitance
    // only when there is one; with a choke input it adds nothing.
    const double current_bound = std::max(
        peak / path_resistance,
        Surge_current_bound(filter, peak, s.reservoir_capacitance_f.value_or(0), s.leakage_inductance_h));
    // The Russian labels end up in the failure message shown to the user, so they name each curve
    // as it should read there.
    std::vector<Checked_curve> voltages = {{"на входе фильтра", &tr.Input}, {"на выходе", &tr.Output}};
    for (std::size_t k = 0; k < names.Capacitor_names.size(); ++k)
        voltages.push_back({"на " + names.Capacitor_names[k], &tr.Capacitor_voltages[k]});
    std::vector<Checked_curve> currents = {{"диода", &tr.Diode_current}, {"обмотки", &tr.Winding_currents.front()}};
    for (std::size_t k = 0; k < names.Capacitor_names.size(); ++k)
        currents.push_back({"конденсатора " + names.Capacitor_names[k], &tr.Capacitor_currents[k]});
    for (std::size_t k = 0; k < names.Choke_names.size(); ++k)
        currents.push_back({"дросселя " + names.Choke_names[k], &tr.Choke_currents[k]});
    return Implausible_curves({&tr.Time, &tr.Diode_anode, &tr.Diode_cathode}, voltages, Implausible_factor * peak,
                              currents, Implausible_factor * current_bound);
}

// The deck must load before the transient runs, and the traces are read only after the run ends. A
// run that was stopped early is then cut to the stop point, checked for impossible values, and
// only then turned into figures.
Supply_outcome Run(Spice_engine& engine, const Supply_request& request, const Filter_netlist& filter,
                   Run_context& context) {
    const supply::Supply& s = request.Supply;
    const Supply_deck deck = Build_supply_deck(s, filter);
    if (auto failure = engine.Load(deck.Lines)) return Simulation_failure{Refused_message(*failure)};

    // The run's full length in seconds. For example, 400 periods of 50 Hz mains give 8 s.
    const double stop = Supply_max_periods / s.mains_frequency_hz;
    Period_mean_tracker tracker(s.mains_frequency_hz, Settle_periods(request));
    // These are atomics because both callbacks handed to Run_in_background read or write them
    // while the run is going. A stop_index of -1 means nothing has asked the run to stop yet.
    std::atomic<long> points = 0, stop_index = -1;
    std::atomic<double> reached = 0;
    const auto on_point = [&](double time, double value) {
        // Every point is counted, including those that arrive after the stop was asked for. Only
        // points before stop_index feed the tracker and the progress.
        const long index = points.fetch_add(1);
        if (stop_index >= 0) return;
        reached.store(time);
        // Stops at the point where the tracker settles, or at the Supply_max_points-th point
        // (index 1,499,999). That index later sets how many points are kept.
        if (tracker.Add(time, value) || index + 1 >= Supply_max_points) stop_index = index;
    };
    bool cancelled = false;
    const auto keep_going = [&] {
        if (context.Cancel_requested()) {
            cancelled = true;
            return false;
        }
        // Progress is the simulated time over the full length, held below 0.99. Only
        // Simulate_supply reports 1, and only after a result.
        context.Report(std::min(0.99, reached.load() / stop));
        // Returning false ends the run, both once a stop index is set and on cancel.
        return stop_index < 0;
    };
    if (context.Cancel_requested()) return Simulation_cancelled{};
    const auto end = engine.Run_in_background(
        {Supply_transient_command(s, stop, Supply_max_points), deck.Vectors.Output, on_point, keep_going});
    if (cancelled || context.Cancel_requested()) return Simulation_cancelled{};
    // The run's end carries a string only when the transient failed.
    if (auto* failure = std::get_if<std::string>(&end)) return Simulation_failure{Transient_message(*failure)};

    const Supply_vector_names& v = deck.Vectors;
    Supply_result result;
    Supply_traces& tr = result.Traces;
    const auto read = [&](const std::string& name) {
        // Ground, named "0", has no vector of its own, so it reads as zeros as long as Time. For
        // this reason Time must be read before any other vector.
        std::vector<double> values = engine.Real_vector(name == "0" ? std::string() : name);
        if (name == "0") values.assign(tr.Time.size(), 0.0);
        return values;
    };
    tr.Time = engine.Real_vector("time");
    tr.Input = read(v.Input);
    tr.Output = read(v.Output);
    tr.Diode_current = read(v.Diode_current);
    tr.Diode_anode = read(v.Diode_anode);
    tr.Diode_cathode = read(v.Diode_cathode);
    for (const auto& name : v.Winding_currents) tr.Winding_currents.push_back(read(name));
    for (std::size_t k = 0; k < v.Capacitor_names.size(); ++k) {
        const auto plus = read(v.Capacitor_plus[k]), minus = read(v.Capacitor_minus[k]);
        std::vector<double> voltage(plus.size());
        // The capacitor's voltage is its plus node minus its minus node. The result is as long as
        // the plus vector.
        for (std::size_t i = 0; i < plus.size() && i < minus.size(); ++i) voltage[i] = plus[i] - minus[i];
        tr.Capacitor_voltages.push_back(std::move(voltage));
        tr.Capacitor_currents.push_back(read(v.Capacitor_currents[k]));
    }
    for (const auto& name : v.Choke_currents) tr.Choke_currents.push_back(read(name));

    // Everything up to the point the run was stopped at, every vector whole.
    std::size_t kept = tr.Time.size();
    // Keeps every point up to and including the one the run stopped at. For example, a stop_index
    // of 999 keeps 1000 points.
    if (stop_index >= 0) kept = std::min<std::size_t>(kept, stop_index + 1);
    bool complete = kept >= 2;
    const auto trim = [&](std::vector<double>& values) {
        // Every vector must reach the kept length, and there must be at least two points.
        // Otherwise the result counts as no results at all.
        complete = complete && values.size() >= kept;
        if (values.size() > kept) values.resize(kept);
    };
    for (auto* values : {&tr.Time, &tr.Input, &tr.Output, &tr.Diode_current, &tr.Diode_anode, &tr.Diode_cathode})
        trim(*values);
    for (auto* group : {&tr.Winding_currents, &tr.Capacitor_voltages, &tr.Capacitor_currents, &tr.Choke_currents})
        for (auto& values : *group) trim(values);
    if (!complete) return Simulation_failure{No_results_message};
    // A run that nothing asked to stop must reach the full length, within a relative 1e-9. Falling
    // short means ngspice gave up early, and the message names the time it reached.
    if (stop_index < 0 && tr.Time.back() < stop * (1 - 1e-9))
        return Simulation_failure{
            Transient_message("tran: stopped at t = " + analysis::Shortest_text(tr.Time.back()) + " s")};

    if (const auto reason = Implausible(tr, s, filter, v))
        return Simulation_failure{Impossible_result_message(*reason)};

    result.Capacitor_names = v.Capacitor_names;
    result.Choke_names = v.Choke_names;
    // A run cut by the point limit rather than by the tracker is not settled.
    result.Settled = tracker.Settled();
    result.Simulated_time_s = tr.Time.back();
    // The rectifier's phase count is passed as m, the pulse count whose multiple of the mains
    // frequency is the ripple.
    const int m = supply::Traits(s.type).phases;
    result.Steady = Steady_figures(tr, s.mains_frequency_hz, m, s.secondary_voltage_v,
                                   s.reservoir_capacitance_f.has_value());
    // The switch-on figures are measured against the steady figures, so those must come first.
    result.Switch_on = Switch_on_figures(tr, result.Steady, s.mains_frequency_hz, result.Settled);
    return result;
}

}  // namespace

Supply_outcome Simulate_supply(const Supply_request& request, const Progress_function& progress,
                               const std::atomic<bool>* cancel) {
    // Holding the engine lock for the whole call keeps runs one at a time.
    std::lock_guard lock(Engine_lock());
    Run_context context(progress, cancel);
    context.Report(0, true);
    if (context.Cancel_requested()) return Simulation_cancelled{};
    auto engine = Spice_engine::Get();
    if (auto* message = std::get_if<std::string>(&engine)) return Simulation_failure{Engine_failure_message(*message)};
    Spice_engine& spice = *std::get<Spice_engine*>(engine);
    Supply_outcome outcome = Run(spice, request, request.Filter, context);
    // The engine is cleared after every outcome, including failures and cancels.
    spice.Clear();
    if (std::holds_alternative<Supply_result>(outcome)) context.Report(1, true);
    return outcome;
}

namespace {

// Progress of the k-th run (from 0) over the k-th half of what is left.
Progress_function Run_progress(const Progress_function& progress, int run) {
    if (!progress) return {};
    return [&progress, run](double fraction) {
        const double before = 1 - std::ldexp(1.0, -run);
        progress(before + fraction * std::ldexp(1.0, -run - 1));
    };
}

// The output DC's relative miss. For example, 297 V against a 300 V target gives 0.01.
double Miss(const Supply_result& result, double target) { return std::abs(result.Steady.Output_dc_v / target - 1); }

}  // namespace

Supply_solve_outcome Solve_secondary_voltage(Supply_request request, const analysis::Ladder& ladder, double target,
                                             const Progress_function& progress, const Supply_step_function& step,
                                             const std::atomic<bool>* cancel) {
    // Close enough to stop at once; the tolerance after three runs.
    constexpr double aim = 0.001;
    // The estimate gives the starting voltage. If no voltage makes the estimate reach the target,
    // no run is tried.
    const auto start = supply::Secondary_voltage_for(request.Supply, ladder, target);
    if (!start)
        return Simulation_failure{"Ни при каком напряжении обмотки оценка не даёт заданного постоянного напряжения."};
    double voltage = *start, previous_voltage = 0, previous_dc = 0;
    std::optional<Supply_solved> best;
    for (int run = 0; run < Supply_solve_runs; ++run) {
        request.Supply.secondary_voltage_v = voltage;
        Supply_outcome outcome = Simulate_supply(request, Run_progress(progress, run), cancel);
        if (auto* failure = std::get_if<Simulation_failure>(&outcome)) return *failure;
        if (std::holds_alternative<Simulation_cancelled>(outcome)) return Simulation_cancelled{};
        auto& result = std::get<Supply_result>(outcome);
        const double dc = result.Steady.Output_dc_v;
        if (step) step(run + 1, voltage, dc);
        const double miss = Miss(result, target);
        // The run with the smallest miss is kept, which is not always the last one.
        if (!best || miss < Miss(best->Result, target)) best = Supply_solved{std::move(result), voltage};
        // Stops at once within 0.1 %, or within Supply_solve_tolerance from the third run on.
        if (miss <= aim || (miss <= Supply_solve_tolerance && run >= 2)) break;
        double next = 0;
        if (run == 0) {
            // The estimate's own error is about the same a little way off.
            const auto corrected = supply::Secondary_voltage_for(request.Supply, ladder, target + (target - dc));
            next = corrected ? *corrected : voltage * target / dc;
        } else if (dc != previous_dc) {
            // A secant through the last two runs. For example, 100 V gave 290 and 103 V gave 299,
            // so for a 300 V target next = 103 + 1·3/9 ≈ 103.33 V.
            next = voltage + (target - dc) * (voltage - previous_voltage) / (dc - previous_dc);
        }
        // Scales the voltage in proportion when the secant fails: equal DCs leave `next` at 0, and
        // a result that is not positive or not finite is also replaced.
        if (!(next > 0) || !std::isfinite(next)) next = voltage * target / dc;
        previous_voltage = voltage;
        previous_dc = dc;
        voltage = next;
    }
    // `best` is always set here, because every run either returns or records a result.
    if (Miss(best->Result, target) > Supply_solve_tolerance)
        return Simulation_failure{"Напряжение обмотки не найдено: за " + std::to_string(Supply_solve_runs) +
                                  " прогонов постоянное напряжение на выходе не подошло к заданному ближе 0,5 %."};
    if (progress) progress(1);
    return *best;
}

}  // namespace quimbrell
