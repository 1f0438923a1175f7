// SPDX-License-Identifier: MIT
#include "simulate_output.h"

#include "analyse_summary.h"
#include "json_builder.h"
#include "number_format.h"

#include <cmath>
#include <cstdio>

namespace quimbrell::cli {

namespace {

namespace json = analysis::json;

std::string Milliseconds(double seconds) { return Quantity(seconds * 1e3, "ms"); }

std::string Percent_above(double value, double reference) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.1f %%", 100 * (value / reference - 1));
    return buffer;
}

std::string Settling_text(const std::optional<double>& time, double simulated_s) {
    return time ? "settled to ±1 % after " + Milliseconds(*time)
                : "not settled within " + Quantity(simulated_s, "s");
}

std::string Ripple_verdict(const Power_on_figures& f, double steady) {
    const auto agrees = Ripple_agrees(f, steady);
    if (!agrees) return "not settled, so not comparable";
    return *agrees ? "they agree within 5 %" : "they differ by more than 5 %";
}

std::string Heading(const Simulation_report& r, const char* scenario) {
    return std::string(scenario) + " of the " + std::string(analysis::Variant_name(r.variant)) +
           " variant, source resistance " + Quantity(r.source_resistance_ohm, "Ohm") + " (ngspice)\n";
}

std::string Power_on_text(const Simulation_report& r, const Power_on_figures& f) {
    std::string out = Heading(r, "Power-on");
    out += "Output peak: " + Quantity(f.Output_peak_v, "V") + " at " + Milliseconds(f.Output_peak_time_s) + ", " +
           Percent_above(f.Output_peak_v, f.Supply_voltage) + " against the supply's " +
           Quantity(f.Supply_voltage, "V") + "\n";
    out += "Highest capacitor voltage: " + Quantity(f.Capacitor_peak_v, "V") + " (" + f.Capacitor_peak_name + ")\n";
    out += "Inrush current through " + r.result.Waveforms.First_choke + ": " + Quantity(f.Inrush_current_a, "A") +
           " at " + Milliseconds(f.Inrush_time_s) + "\n";
    out += "Output: " + Settling_text(f.Settling_time_s, f.Simulated_time_s) + " (final " +
           Quantity(f.Final_output_voltage, "V") + ")\n";
    out += "Ripple at the output (" + Quantity(f.Ripple_frequency_hz, "Hz") + "): ";
    out += f.Ripple_out_v ? Quantity(*f.Ripple_out_v, "V") + " over the last " + std::to_string(f.Ripple_periods) +
                                " periods"
                          : std::string("not measured (less than one period)");
    out += ", steady state " + Quantity(r.steady.ripple_out_v, "V") + ": " + Ripple_verdict(f, r.steady.ripple_out_v) +
           "\n";
    const auto& rating = r.rating;
    out += "Capacitor rating: " + (rating.rating_v ? Quantity(*rating.rating_v, "V") : std::string("above 1000 V")) +
           ", set by the " +
           (rating.basis == analysis::Rating_basis::Power_on
                ? "power-on peak " + Quantity(f.Capacitor_peak_v, "V") + " (1.2 x the steady peak: " +
                      Quantity(1.2 * r.steady.capacitor_peak_v, "V") + ")"
                : "steady peak: 1.2 x " + Quantity(r.steady.capacitor_peak_v, "V") + " (the power-on peak: " +
                      Quantity(f.Capacitor_peak_v, "V") + ")") +
           "\n";
    out += "Simulated: " + Quantity(f.Simulated_time_s, "s") + " of circuit time\n";
    return out;
}

std::string Load_step_text(const Simulation_report& r, const Load_step_figures& f) {
    std::string out = Heading(r, "Load step");
    out += "Load current halved at " + Milliseconds(f.Step_down_time_s) + " (load " +
           Quantity(f.Load_resistance_ohm, "Ohm") + " to " + Quantity(2 * f.Load_resistance_ohm, "Ohm") +
           "), restored at " + Milliseconds(f.Step_up_time_s) + "\n";
    out += "Output highest: " + Quantity(f.Output_max_v, "V") + " at " + Milliseconds(f.Output_max_time_s) + "\n";
    out += "Output lowest: " + Quantity(f.Output_min_v, "V") + " at " + Milliseconds(f.Output_min_time_s) + "\n";
    const double stage_ends[2] = {f.Step_up_time_s - f.Step_down_time_s, f.Simulated_time_s - f.Step_up_time_s};
    out += "After the step down: " + Settling_text(f.Settling_times_s[0], stage_ends[0]) + "\n";
    out += "After the step up: " + Settling_text(f.Settling_times_s[1], stage_ends[1]) + "\n";
    out += "Simulated: " + Quantity(f.Simulated_time_s, "s") + " of circuit time\n";
    return out;
}

json::Members Common_members(const Simulation_report& r, const char* scenario) {
    return {{"scenario", json::Text(scenario)},
            {"variant", json::Text(analysis::Variant_name(r.variant))},
            {"source_resistance_ohm", json::Number(r.source_resistance_ohm)}};
}

json::Members Power_on_members(const Simulation_report& r, const Power_on_figures& f) {
    json::Members m = Common_members(r, "power-on");
    const json::Members figures = {
        {"supply_voltage_v", json::Number(f.Supply_voltage)},
        {"final_output_v", json::Number(f.Final_output_voltage)},
        {"output_peak_v", json::Number(f.Output_peak_v)},
        {"output_peak_time_s", json::Number(f.Output_peak_time_s)},
        {"output_peak_percent", json::Number(100 * (f.Output_peak_v / f.Supply_voltage - 1))},
        {"capacitor_peak_v", json::Number(f.Capacitor_peak_v)},
        {"capacitor_peak_name", json::Text(f.Capacitor_peak_name)},
        {"inrush_current_a", json::Number(f.Inrush_current_a)},
        {"inrush_time_s", json::Number(f.Inrush_time_s)},
        {"settling_time_s", json::Number(f.Settling_time_s)},
        {"simulated_time_s", json::Number(f.Simulated_time_s)},
        {"ripple_frequency_hz", json::Number(f.Ripple_frequency_hz)},
        {"ripple_out_v", json::Number(f.Ripple_out_v)},
        {"ripple_periods", std::to_string(f.Ripple_periods)},
        {"steady_ripple_out_v", json::Number(r.steady.ripple_out_v)},
        {"ripple_agrees", [&] {
             const auto agrees = Ripple_agrees(f, r.steady.ripple_out_v);
             return agrees ? json::Boolean(*agrees) : std::string("null");
         }()},
        {"lowest_resonance_hz", json::Number(f.Lowest_resonance_hz)},
        {"capacitor_steady_peak_v", json::Number(r.steady.capacitor_peak_v)},
        {"capacitor_rating_v", json::Number(r.rating.rating_v)},
        {"capacitor_rating_basis",
         json::Text(r.rating.basis == analysis::Rating_basis::Power_on ? "power-on" : "steady")},
    };
    m.insert(m.end(), figures.begin(), figures.end());
    return m;
}

json::Members Load_step_members(const Simulation_report& r, const Load_step_figures& f) {
    json::Members m = Common_members(r, "load-step");
    const json::Members figures = {
        {"supply_voltage_v", json::Number(f.Supply_voltage)},
        {"load_resistance_ohm", json::Number(f.Load_resistance_ohm)},
        {"step_down_time_s", json::Number(f.Step_down_time_s)},
        {"step_up_time_s", json::Number(f.Step_up_time_s)},
        {"output_max_v", json::Number(f.Output_max_v)},
        {"output_max_time_s", json::Number(f.Output_max_time_s)},
        {"output_min_v", json::Number(f.Output_min_v)},
        {"output_min_time_s", json::Number(f.Output_min_time_s)},
        {"settling_times_s",
         "[" + json::Number(f.Settling_times_s[0]) + ", " + json::Number(f.Settling_times_s[1]) + "]"},
        {"simulated_time_s", json::Number(f.Simulated_time_s)},
        {"lowest_resonance_hz", json::Number(f.Lowest_resonance_hz)},
    };
    m.insert(m.end(), figures.begin(), figures.end());
    return m;
}

std::string Waveforms_json(const Simulation_waveforms& w) {
    std::vector<std::string> capacitors;
    for (const auto& c : w.Capacitors)
        capacitors.push_back(json::Inline_object({{"name", json::Text(c.Name)}, {"voltage_v", json::Inline_array(c.Voltage)}}));
    return json::Object({{"time_s", json::Inline_array(w.Time)},
                         {"output_v", json::Inline_array(w.Output_voltage)},
                         {"capacitors", json::Array(capacitors)},
                         {"first_choke", json::Text(w.First_choke)},
                         {"first_choke_current_a", json::Inline_array(w.First_choke_current)}});
}

}  // namespace

std::optional<bool> Ripple_agrees(const Power_on_figures& f, double steady) {
    if (!f.Settling_time_s || !f.Ripple_out_v) return std::nullopt;
    return std::fabs(*f.Ripple_out_v - steady) <= Ripple_agreement * steady;
}

std::string Simulation_text(const Simulation_report& r) {
    if (const auto* power_on = std::get_if<Power_on_figures>(&r.result.Figures)) return Power_on_text(r, *power_on);
    return Load_step_text(r, std::get<Load_step_figures>(r.result.Figures));
}

std::string Simulation_json(const Simulation_report& r, bool with_waveforms) {
    json::Members members = std::holds_alternative<Power_on_figures>(r.result.Figures)
                                ? Power_on_members(r, std::get<Power_on_figures>(r.result.Figures))
                                : Load_step_members(r, std::get<Load_step_figures>(r.result.Figures));
    if (with_waveforms) members.emplace_back("waveforms", Waveforms_json(r.result.Waveforms));
    return json::Object(members) + "\n";
}

std::string Waveforms_csv(const Simulation_waveforms& w) {
    std::string out = "time_s,out_v";
    for (const auto& c : w.Capacitors) out += "," + c.Name + "_v";
    out += "," + w.First_choke + "_a\n";
    for (std::size_t i = 0; i < w.Time.size(); ++i) {
        out += analysis::Shortest_text(w.Time[i]) + "," + analysis::Shortest_text(w.Output_voltage[i]);
        for (const auto& c : w.Capacitors) out += "," + analysis::Shortest_text(c.Voltage[i]);
        out += "," + analysis::Shortest_text(w.First_choke_current[i]) + "\n";
    }
    return out;
}

}  // namespace quimbrell::cli
