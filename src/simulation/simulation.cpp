// SPDX-License-Identifier: MIT
#include "simulation/simulation.h"

#include "analysis/number_format.h"
#include "simulation/filter_netlist.h"
#include "simulation/plausibility.h"
#include "simulation/run_context.h"
#include "simulation/spice_engine.h"
#include "simulation/waveform_figures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace quimbrell {

namespace {

using namespace simulation;

struct Cancelled {};
using Failure = std::string;

// One ngspice run of one deck, until the output settles or a limit is reached.
struct Stage_plan {
    Deck_settings Deck;
    bool Use_initial_conditions = false;  // the deck continues an earlier stage
    // Run on until the output is at rest, not just settled: the next stage
    // must start from the steady state, or the rest of this stage's swing
    // (up to the settling band) would add to the next one's.
    bool Until_at_rest = false;
    long Max_points = quimbrell::Max_points;
    double Progress_from = 0, Progress_to = 1;
};

struct Stage {
    // The kept points, the stage's own time from 0. A stage that continues
    // another drops its first point: that is the previous stage's last one.
    std::vector<double> Time, Output;
    std::vector<std::vector<double>> Nodes;     // by Saved_vectors' node order
    std::vector<std::vector<double>> Inductors; // by Saved_vectors' inductor order
    double Final_output = 0;
    double Lowest_resonance = 0;
    double Ripple_gain = 0;  // |H(f_r)|
    double Window = 0;       // the settling window, s
    bool Settled = false;
    double Entry_time = 0;
};

using Stage_outcome = std::variant<Stage, Failure, Cancelled>;

// The lowest resonance of the circuit from ngspice's AC sweep of the output:
// the lowest clear peak of |H|, refined on a parabola in log f; with no peak
// (a heavily damped filter) the −3 dB frequency stands in for it.
double Lowest_resonance(const std::vector<std::complex<double>>& frequency,
                        const std::vector<std::complex<double>>& output) {
    const std::size_t n = std::min(frequency.size(), output.size());
    std::vector<double> gain(n);
    for (std::size_t k = 0; k < n; ++k) gain[k] = std::abs(output[k]);
    double valley = gain.empty() ? 0 : gain[0];
    for (std::size_t k = 1; k + 1 < n; ++k) {
        valley = std::min(valley, gain[k]);
        if (!(gain[k] > gain[k - 1] && gain[k] >= gain[k + 1]) || gain[k] < valley * 1.0001) continue;
        // A peak only if the curve falls clearly below it before rising above it.
        bool falls = false;
        for (std::size_t j = k + 1; j < n && gain[j] <= gain[k] && !falls; ++j) falls = gain[j] < gain[k] / 1.0001;
        if (!falls) continue;
        const double y0 = std::log(gain[k - 1]), y1 = std::log(gain[k]), y2 = std::log(gain[k + 1]);
        const double curvature = y0 - 2 * y1 + y2;
        const double offset = curvature < 0 ? 0.5 * (y0 - y2) / curvature : 0;
        const double f0 = frequency[k - 1].real(), f1 = frequency[k].real(), f2 = frequency[k + 1].real();
        return f1 * std::pow(offset < 0 ? f1 / f0 : f2 / f1, offset);
    }
    for (std::size_t k = 1; k < n; ++k)
        if (gain[k] <= gain[0] / std::sqrt(2.0)) return frequency[k].real();
    return n ? frequency[n - 1].real() : 0;
}

Stage_outcome Run_stage(Spice_engine& engine, const Filter_netlist& netlist, const Stage_plan& plan,
                        Run_context& context) {
    if (auto failure = engine.Load(Deck_lines(netlist, plan.Deck))) return Refused_message(*failure);
    Stage stage;
    if (auto failure = engine.Command("op")) return Analysis_message(*failure);
    const auto final_output = engine.Real_vector("out");
    if (final_output.empty()) return No_results_message;
    stage.Final_output = final_output[0];

    const double f_r = netlist.Ripple_frequency;
    const std::string sweep = "ac dec 100 " + analysis::Shortest_text(f_r * 1e-5) + " " + analysis::Shortest_text(f_r * 10);
    if (auto failure = engine.Command(sweep)) return Analysis_message(*failure);
    stage.Lowest_resonance = Lowest_resonance(engine.Complex_vector("frequency"), engine.Complex_vector("out"));
    const std::string at_ripple = "ac lin 1 " + analysis::Shortest_text(f_r) + " " + analysis::Shortest_text(f_r);
    if (auto failure = engine.Command(at_ripple)) return Analysis_message(*failure);
    const auto ripple_output = engine.Complex_vector("out");
    if (ripple_output.empty() || !(stage.Lowest_resonance > 0)) return No_results_message;
    stage.Ripple_gain = std::abs(ripple_output[0]);
    stage.Window = Settle_periods / stage.Lowest_resonance;

    // ngspice's thread feeds the tracker; this thread reads how far it got.
    // At rest, the output differs from its final value by no more than its
    // steady ripple (with a margin for the integration) and a hundredth of
    // the settling band.
    const double band = Settle_band * std::abs(stage.Final_output);
    const double rest_band = 1.02 * netlist.Ripple_amplitude * stage.Ripple_gain + 0.01 * band;
    Settle_tracker tracker(stage.Final_output, plan.Until_at_rest ? rest_band : band, stage.Window);
    std::atomic<long> points = 0, stop_index = -1;
    std::atomic<double> reached = 0, entry = 0;
    const long skipped = plan.Use_initial_conditions ? 1 : 0;
    const auto on_point = [&](double time, double value) {
        const long index = points.fetch_add(1);
        if (index < skipped || stop_index >= 0) return;
        const bool settled = tracker.Add(time, value);
        reached.store(time);
        entry.store(tracker.Entry_time());
        if (settled || index + 1 >= plan.Max_points) stop_index = index;
    };
    bool cancelled = false;
    const auto keep_going = [&] {
        if (context.Cancel_requested()) {
            cancelled = true;
            return false;
        }
        const double time = reached.load();
        const double share = std::max({time / Max_circuit_time, double(points.load()) / plan.Max_points,
                                       time / (entry.load() + stage.Window)});
        context.Report(plan.Progress_from + (plan.Progress_to - plan.Progress_from) * std::min(share, 0.99));
        return stop_index < 0;
    };
    // ngspice reserves memory for stop time / print step points before it
    // starts, so the print step is chosen to make that the point limit; the
    // largest step is set on its own.
    const double largest_step = 1 / (Steps_per_ripple_period * f_r);
    const double print_step = std::max(largest_step, Max_circuit_time / plan.Max_points);
    const std::string tran = "tran " + analysis::Shortest_text(print_step) + " " + analysis::Shortest_text(Max_circuit_time) +
                             " 0 " + analysis::Shortest_text(largest_step) + (plan.Use_initial_conditions ? " uic" : "");
    if (context.Cancel_requested()) return Cancelled{};
    const auto end = engine.Run_in_background({tran, "out", on_point, keep_going});
    if (cancelled || context.Cancel_requested()) return Cancelled{};
    if (auto* failure = std::get_if<std::string>(&end)) return Transient_message(*failure);

    stage.Time = engine.Real_vector("time");
    stage.Output = engine.Real_vector("out");
    const Deck_vectors saved = Saved_vectors(netlist, plan.Deck.Save_all_inductors);
    for (const auto& node : saved.Saved_nodes) stage.Nodes.push_back(engine.Real_vector(node));
    for (const auto& current : saved.Inductor_currents) stage.Inductors.push_back(engine.Real_vector(current));
    engine.Clear();  // its copy of the curves is not needed any more
    std::size_t kept = stage.Time.size();
    if (stop_index >= 0) kept = std::min<std::size_t>(kept, stop_index + 1);
    kept = std::min<std::size_t>(kept, plan.Max_points);
    const auto trim = [&](std::vector<double>& values) {
        if (values.size() < kept) return false;
        values.resize(kept);
        values.erase(values.begin(), values.begin() + skipped);
        return true;
    };
    bool complete = kept > std::size_t(skipped + 1) && trim(stage.Time) && trim(stage.Output);
    for (auto& values : stage.Nodes) complete = complete && trim(values);
    for (auto& values : stage.Inductors) complete = complete && trim(values);
    if (!complete) return No_results_message;
    // Neither stopped here nor at the time limit: ngspice gave up without a word.
    if (stop_index < 0 && stage.Time.back() < Max_circuit_time * (1 - 1e-9))
        return Transient_message("tran: stopped at t = " + analysis::Shortest_text(stage.Time.back()) + " s");

    Settle_tracker kept_tracker(stage.Final_output, band, stage.Window);
    for (std::size_t i = 0; i < stage.Time.size(); ++i) stage.Settled = kept_tracker.Add(stage.Time[i], stage.Output[i]);
    stage.Entry_time = kept_tracker.Entry_time();
    return stage;
}

// A node's saved voltage; nothing for ground.
const std::vector<double>* Node_voltage(const Stage& stage, const Deck_vectors& saved, const std::string& node) {
    const auto found = std::find(saved.Saved_nodes.begin(), saved.Saved_nodes.end(), node);
    if (found == saved.Saved_nodes.end()) return nullptr;
    return &stage.Nodes[static_cast<std::size_t>(found - saved.Saved_nodes.begin())];
}

// Appends a stage's curves to the waveforms, its time shifted by `offset`;
// the stage's curves are used up.
void Append(Simulation_waveforms& waveforms, const Filter_netlist& netlist, const Deck_vectors& saved, Stage& stage,
            double offset) {
    const auto append = [](std::vector<double>& to, std::vector<double>& from) {
        if (to.empty())
            to = std::move(from);
        else
            to.insert(to.end(), from.begin(), from.end());
    };
    for (double& t : stage.Time) t += offset;
    append(waveforms.Time, stage.Time);
    append(waveforms.Output_voltage, stage.Output);
    waveforms.Capacitors.resize(netlist.Capacitors.size());
    for (std::size_t c = 0; c < netlist.Capacitors.size(); ++c) {
        const auto& element = netlist.Capacitors[c];
        const std::vector<double>* plus = Node_voltage(stage, saved, element.Node_plus);
        const std::vector<double>* minus = Node_voltage(stage, saved, element.Node_minus);
        auto& voltage = waveforms.Capacitors[c].Voltage;
        waveforms.Capacitors[c].Name = element.Name;
        const std::size_t n = plus ? plus->size() : minus ? minus->size() : 0;
        voltage.reserve(voltage.size() + n);
        for (std::size_t i = 0; i < n; ++i) voltage.push_back((plus ? (*plus)[i] : 0.0) - (minus ? (*minus)[i] : 0.0));
    }
    waveforms.First_choke = netlist.Inductors.front().Name;
    append(waveforms.First_choke_current, stage.Inductors.front());
    stage.Nodes.clear();
    stage.Nodes.shrink_to_fit();
}

Simulation_outcome Power_on(Spice_engine& engine, const Filter_netlist& netlist, double source_resistance,
                            Run_context& context) {
    Stage_plan plan;
    plan.Deck = {Source_form::Switched_on, source_resistance, netlist.Load_resistance, 0, {}, {}, false};
    auto outcome = Run_stage(engine, netlist, plan, context);
    if (auto* failure = std::get_if<Failure>(&outcome)) return Simulation_failure{*failure};
    if (std::holds_alternative<Cancelled>(outcome)) return Simulation_cancelled{};
    Stage& stage = std::get<Stage>(outcome);

    Simulation_result result;
    auto& waves = result.Waveforms;
    Append(waves, netlist, Saved_vectors(netlist, false), stage, 0);

    Power_on_figures figures;
    figures.Supply_voltage = netlist.Supply_voltage;
    figures.Final_output_voltage = stage.Final_output;
    const Extreme peak = Largest(waves.Output_voltage);
    figures.Output_peak_v = peak.Value;
    figures.Output_peak_time_s = waves.Time[peak.Index];
    for (const auto& capacitor : waves.Capacitors) {
        const Extreme largest = Largest_magnitude(capacitor.Voltage);
        if (largest.Value > figures.Capacitor_peak_v || figures.Capacitor_peak_name.empty()) {
            figures.Capacitor_peak_v = largest.Value;
            figures.Capacitor_peak_name = capacitor.Name;
        }
    }
    const Extreme inrush = Largest_magnitude(waves.First_choke_current);
    figures.Inrush_current_a = inrush.Value;
    figures.Inrush_time_s = waves.Time[inrush.Index];
    if (stage.Settled) figures.Settling_time_s = stage.Entry_time;
    figures.Simulated_time_s = waves.Time.back();
    if (const auto ripple = Ripple_amplitude(waves.Time, waves.Output_voltage, netlist.Ripple_frequency, stage.Window)) {
        figures.Ripple_out_v = ripple->Amplitude;
        figures.Ripple_periods = ripple->Periods;
    }
    figures.Ac_ripple_out_v = netlist.Ripple_amplitude * stage.Ripple_gain;
    figures.Ripple_frequency_hz = netlist.Ripple_frequency;
    figures.Lowest_resonance_hz = stage.Lowest_resonance;
    // Stopped by the limits with the output still at its highest at the end,
    // or before one period of the lowest resonance: the peak may lie ahead.
    const std::size_t last = waves.Time.size() - 1;
    figures.Peak_passed = stage.Settled ||
                          (peak.Index < last && figures.Simulated_time_s * stage.Lowest_resonance >= 1);
    result.Figures = figures;
    return result;
}

// The settled state at full load, the load current halved, then full again;
// each stage starts from the state the one before ended in.
Simulation_outcome Load_step(Spice_engine& engine, const Filter_netlist& netlist, double source_resistance,
                             Run_context& context) {
    const Deck_vectors saved = Saved_vectors(netlist, true);
    const double loads[3] = {netlist.Load_resistance, 2 * netlist.Load_resistance, netlist.Load_resistance};
    Simulation_result result;
    auto& waves = result.Waveforms;
    Load_step_figures figures;
    figures.Supply_voltage = netlist.Supply_voltage;
    figures.Load_resistance_ohm = netlist.Load_resistance;
    double offset = 0;
    Deck_settings deck{Source_form::Steady, source_resistance, 0, 0, {}, {}, true};
    for (int k = 0; k < 3; ++k) {
        Stage_plan plan;
        plan.Deck = deck;
        plan.Deck.Load_resistance = loads[k];
        plan.Deck.Ripple_phase_deg = std::fmod(360 * netlist.Ripple_frequency * offset, 360.0);
        plan.Use_initial_conditions = k > 0;
        plan.Until_at_rest = k < 2;
        plan.Max_points = Max_points / 3;
        plan.Progress_from = k / 3.0;
        plan.Progress_to = (k + 1) / 3.0;
        auto outcome = Run_stage(engine, netlist, plan, context);
        if (auto* failure = std::get_if<Failure>(&outcome)) return Simulation_failure{*failure};
        if (std::holds_alternative<Cancelled>(outcome)) return Simulation_cancelled{};
        Stage& stage = std::get<Stage>(outcome);
        if (k == 0) figures.Lowest_resonance_hz = stage.Lowest_resonance;
        if (k > 0 && stage.Settled) figures.Settling_times_s[k - 1] = stage.Entry_time;
        // The state at the stage's end: every inductor's current and capacitor's voltage.
        deck.Inductor_currents.clear();
        for (const auto& current : stage.Inductors) deck.Inductor_currents.push_back(current.back());
        Append(waves, netlist, saved, stage, offset);
        deck.Capacitor_voltages.clear();
        for (const auto& capacitor : waves.Capacitors) deck.Capacitor_voltages.push_back(capacitor.Voltage.back());
        offset = waves.Time.back();
        if (k == 0) figures.Step_down_time_s = offset;
        if (k == 1) figures.Step_up_time_s = offset;
    }
    const auto first = static_cast<std::size_t>(
        std::lower_bound(waves.Time.begin(), waves.Time.end(), figures.Step_down_time_s) - waves.Time.begin());
    const Extreme highest = Largest(waves.Output_voltage, first), lowest = Smallest(waves.Output_voltage, first);
    figures.Output_max_v = highest.Value;
    figures.Output_max_time_s = waves.Time[highest.Index];
    figures.Output_min_v = lowest.Value;
    figures.Output_min_time_s = waves.Time[lowest.Index];
    figures.Simulated_time_s = waves.Time.back();
    result.Figures = figures;
    return result;
}

// What makes a result impossible, if anything: a value that is not finite,
// a voltage beyond Implausible_factor × (U + A_in), or a current beyond
// Implausible_factor × the largest the circuit allows: U + A_in over the
// source resistance, or the surge (U + A_in)·√(C/L) of all its capacitance
// against its smallest inductance.
std::optional<std::string> Implausible(const Simulation_waveforms& w, const Filter_netlist& netlist,
                                       double source_resistance) {
    const double supply = netlist.Supply_voltage + netlist.Ripple_amplitude;
    double current_bound = Surge_current_bound(netlist, supply);
    if (source_resistance > 0) current_bound = std::max(current_bound, supply / source_resistance);
    std::vector<Checked_curve> voltages = {{"на выходе", &w.Output_voltage}};
    for (const auto& c : w.Capacitors) voltages.push_back({"на " + c.Name, &c.Voltage});
    return Implausible_curves({&w.Time}, voltages, Implausible_factor * supply,
                              {{"дросселя " + w.First_choke, &w.First_choke_current}},
                              Implausible_factor * current_bound);
}

}  // namespace

Simulation_outcome Simulate(const Simulation_request& request, const Progress_function& progress,
                            const std::atomic<bool>* cancel) {
    std::lock_guard lock(Engine_lock());
    Run_context context(progress, cancel);
    context.Report(0, true);
    if (context.Cancel_requested()) return Simulation_cancelled{};

    if (!(request.Source_resistance >= 0) || !std::isfinite(request.Source_resistance))
        return Simulation_failure{"Сопротивление источника должно быть неотрицательным числом."};
    const Filter_netlist& netlist = request.Circuit;
    auto engine = Spice_engine::Get();
    if (auto* message = std::get_if<std::string>(&engine))
        return Simulation_failure{Engine_failure_message(*message)};
    Spice_engine& spice = *std::get<Spice_engine*>(engine);

    Simulation_outcome outcome = request.Scenario == Simulation_scenario::Power_on
                                     ? Power_on(spice, netlist, request.Source_resistance, context)
                                     : Load_step(spice, netlist, request.Source_resistance, context);
    spice.Clear();
    if (const auto* result = std::get_if<Simulation_result>(&outcome)) {
        if (const auto reason = Implausible(result->Waveforms, netlist, request.Source_resistance))
            return Simulation_failure{Impossible_result_message(*reason)};
        context.Report(1, true);
    }
    return outcome;
}

}  // namespace quimbrell
