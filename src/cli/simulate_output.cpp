// SPDX-License-Identifier: MIT
#include "cli/simulate_output.h"

#include "analysis/json_builder.h"
#include "analysis/number_format.h"
#include "cli/analyse_summary.h"

#include <cmath>
#include <cstdio>
#include <optional>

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

std::string Rating_text(const Simulation_report& r, const Power_on_figures& f) {
    if (!r.rating) return "none";
    const auto& rating = *r.rating;
    if (r.exact_switch_on_peak_v)
        return (rating.rating_v ? Quantity(*rating.rating_v, "V") : std::string("above 1000 V")) +
               ", set by the larger of 1.2 x the steady peak " + Quantity(r.steady.capacitor_peak_v, "V") +
               " and the analysis' exact switch-on peak " + Quantity(*r.exact_switch_on_peak_v, "V") +
               ": the run ended at " + Quantity(f.Simulated_time_s, "s") +
               ", before the switch-on peak was passed (a period of the lowest resonance, " +
               Quantity(f.Lowest_resonance_hz, "Hz") + ", is " + Quantity(1 / f.Lowest_resonance_hz, "s") + ")";
    return (rating.rating_v ? Quantity(*rating.rating_v, "V") : std::string("above 1000 V")) + ", set by the " +
           (rating.basis == analysis::Rating_basis::Power_on
                ? "power-on peak " + Quantity(f.Capacitor_peak_v, "V") +
                      " (1.2 x the steady peak: " + Quantity(1.2 * r.steady.capacitor_peak_v, "V") + ")"
                : "steady peak: 1.2 x " + Quantity(r.steady.capacitor_peak_v, "V") +
                      " (the power-on peak: " + Quantity(f.Capacitor_peak_v, "V") + ")");
}

// The basis of the rating in the JSON.
const char* Rating_basis_name(const Simulation_report& r) {
    if (!r.rating) return "peak-not-reached";
    if (r.exact_switch_on_peak_v) return "exact-switch-on";
    return r.rating->basis == analysis::Rating_basis::Power_on ? "power-on" : "steady";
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
    out += "Capacitor rating: " + Rating_text(r, f) + "\n";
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
        {"ripple_agrees",
         [&] {
             const auto agrees = Ripple_agrees(f, r.steady.ripple_out_v);
             return agrees ? json::Boolean(*agrees) : std::string("null");
         }()},
        {"lowest_resonance_hz", json::Number(f.Lowest_resonance_hz)},
        {"capacitor_steady_peak_v", json::Number(r.steady.capacitor_peak_v)},
        {"capacitor_rating_v", json::Number(r.rating ? r.rating->rating_v : std::nullopt)},
        {"capacitor_rating_basis", json::Text(Rating_basis_name(r))},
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

// The members of "waveforms", streamed: the same text json::Object would
// make of them as the last member of the answer.
void Put_waveforms_json(Output_stream& out, const Simulation_waveforms& w, const Point_selection& points) {
    out.Put(",\n  \"waveforms\": {\n    \"time_s\": ");
    Put_json_numbers(out, w.Time, points);
    out.Put(",\n    \"output_v\": ");
    Put_json_numbers(out, w.Output_voltage, points);
    out.Put(",\n    \"capacitors\": [");
    for (std::size_t c = 0; c < w.Capacitors.size(); ++c) {
        out.Put(c ? ",\n      " : "\n      ");
        out.Put("{\"name\": " + json::Text(w.Capacitors[c].Name) + ", \"voltage_v\": ");
        Put_json_numbers(out, w.Capacitors[c].Voltage, points);
        out.Put("}");
    }
    out.Put(w.Capacitors.empty() ? "]" : "\n    ]");
    out.Put(",\n    \"first_choke\": " + json::Text(w.First_choke) + ",\n    \"first_choke_current_a\": ");
    Put_json_numbers(out, w.First_choke_current, points);
    out.Put("\n  }");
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

void Put_simulation_json(Output_stream& out, const Simulation_report& r, const Point_selection* waveform_points) {
    const json::Members members = std::holds_alternative<Power_on_figures>(r.result.Figures)
                                      ? Power_on_members(r, std::get<Power_on_figures>(r.result.Figures))
                                      : Load_step_members(r, std::get<Load_step_figures>(r.result.Figures));
    std::string figures = json::Object(members);
    if (!waveform_points) return out.Put(figures + "\n");
    figures.resize(figures.size() - 2);  // the closing "\n}" comes after the waveforms
    out.Put(figures);
    Put_waveforms_json(out, r.result.Waveforms, *waveform_points);
    out.Put("\n}\n");
}

void Put_waveforms_csv(Output_stream& out, const Simulation_waveforms& w, const Point_selection& points) {
    std::vector<Csv_column> columns = {{"time_s", &w.Time}, {"out_v", &w.Output_voltage}};
    for (const auto& c : w.Capacitors) columns.push_back({c.Name + "_v", &c.Voltage});
    columns.push_back({w.First_choke + "_a", &w.First_choke_current});
    Put_csv(out, columns, points);
}

Point_selection Waveform_points(const Simulation_waveforms& w, std::optional<std::size_t> max_points) {
    if (!max_points) return Point_selection(w.Time.size());
    return Point_selection::Thinned(w.Time.size(), {&w.Output_voltage, &w.First_choke_current}, *max_points);
}

}  // namespace quimbrell::cli
