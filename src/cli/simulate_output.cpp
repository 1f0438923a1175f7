// SPDX-License-Identifier: MIT
#include "cli/simulate_output.h"

#include "analysis/json_builder.h"
#include "analysis/number_format.h"
#include "cli/analyse_summary.h"
#include "simulation/protocol.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace quimbrell::cli {

namespace {

namespace json = analysis::json;

// Seconds are scaled to milliseconds before formatting: 0.0025 s becomes 2.5 with the unit ms.
std::string Milliseconds(double seconds) { return Quantity(seconds * 1e3, "ms"); }

std::string Percent_above(double value, double reference) {
    char buffer[32];
    // The "+" flag always shows the sign: a peak of 11 V on a 10 V supply gives "+10.0 %", 9.5 V
    // gives "-5.0 %".
    std::snprintf(buffer, sizeof buffer, "%+.1f %%", 100 * (value / reference - 1));
    return buffer;
}

std::string Settling_text(const std::optional<double>& time, double simulated_s) {
    // Without a settling time the text names the span that was looked at instead.
    return time ? "settled to ±1 % after " + Milliseconds(*time)
                : "not settled within " + Quantity(simulated_s, "s");
}

std::string Ripple_verdict(const Power_on_figures& f, double steady) {
    // No answer (not settled, or no ripple measured) is told apart from agreeing and differing.
    const auto agrees = Ripple_agrees(f, steady);
    if (!agrees) return "not settled, so not comparable";
    return *agrees ? "they agree within 5 %" : "they differ by more than 5 %";
}

std::string Heading(const Simulation_report& r, const char* scenario) {
    // For example "Power-on of the design variant, source resistance ... (ngspice)", ended by a
    // line break.
    return std::string(scenario) + " of the " + std::string(analysis::Variant_name(r.variant)) +
           " variant, source resistance " + Quantity(r.source_resistance_ohm, "Ohm") + " (ngspice)\n";
}

std::string Rating_text(const Simulation_report& r, const Power_on_figures& f) {
    // No rating is given when the power-on figures produced none.
    if (!r.rating) return "none";
    const auto& rating = *r.rating;
    // This branch covers a run that stopped before its switch-on peak: the rating text explains
    // that the exact peak took the place of the simulated one and gives the period of the lowest
    // resonance for comparison.
    if (r.exact_switch_on_peak_v)
        return (rating.rating_v ? Quantity(*rating.rating_v, "V") : std::string("above 1000 V")) +
               ", set by the larger of 1.2 x the steady peak " + Quantity(r.steady.capacitor_peak_v, "V") +
               " and the analysis' exact switch-on peak " + Quantity(*r.exact_switch_on_peak_v, "V") +
               ": the run ended at " + Quantity(f.Simulated_time_s, "s") +
               ", before the switch-on peak was passed (a period of the lowest resonance, " +
               Quantity(f.Lowest_resonance_hz, "Hz") + ", is " + Quantity(1 / f.Lowest_resonance_hz, "s") + ")";
    // Otherwise the text names whichever peak set the rating and shows the other one in brackets;
    // a missing rating voltage reads "above 1000 V".
    return (rating.rating_v ? Quantity(*rating.rating_v, "V") : std::string("above 1000 V")) + ", set by the " +
           (rating.basis == analysis::Rating_basis::Power_on
                ? "power-on peak " + Quantity(f.Capacitor_peak_v, "V") +
                      " (1.2 x the steady peak: " + Quantity(1.2 * r.steady.capacitor_peak_v, "V") + ")"
                : "steady peak: 1.2 x " + Quantity(r.steady.capacitor_peak_v, "V") +
                      " (the power-on peak: " + Quantity(f.Capacitor_peak_v, "V") + ")");
}

// The basis of the rating in the JSON.
protocol::Rating_basis Answer_rating_basis(const Simulation_report& r) {
    // The order matters: a missing rating comes first, then the exact switch-on case, and only
    // then the power-on or steady basis of the analysis.
    if (!r.rating) return protocol::Rating_basis::Peak_not_reached;
    if (r.exact_switch_on_peak_v) return protocol::Rating_basis::Exact_switch_on;
    return r.rating->basis == analysis::Rating_basis::Power_on ? protocol::Rating_basis::Power_on
                                                               : protocol::Rating_basis::Steady;
}

std::string Power_on_text(const Simulation_report& r, const Power_on_figures& f) {
    std::string out = Heading(r, "Power-on");
    // The percentage is the output peak against the supply voltage, as Percent_above works it out.
    out += "Output peak: " + Quantity(f.Output_peak_v, "V") + " at " + Milliseconds(f.Output_peak_time_s) + ", " +
           Percent_above(f.Output_peak_v, f.Supply_voltage) + " against the supply's " +
           Quantity(f.Supply_voltage, "V") + "\n";
    out += "Highest capacitor voltage: " + Quantity(f.Capacitor_peak_v, "V") + " (" + f.Capacitor_peak_name + ")\n";
    out += "Inrush current through " + r.result.Waveforms.First_choke + ": " + Quantity(f.Inrush_current_a, "A") +
           " at " + Milliseconds(f.Inrush_time_s) + "\n";
    out += "Output: " + Settling_text(f.Settling_time_s, f.Simulated_time_s) + " (final " +
           Quantity(f.Final_output_voltage, "V") + ")\n";
    out += "Ripple at the output (" + Quantity(f.Ripple_frequency_hz, "Hz") + "): ";
    // The ripple is absent when the run held less than one period of the ripple frequency.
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
    // The step down is given until the step up and the step up until the end of the run: down at
    // 10 ms, up at 30 ms and 50 ms simulated give 20 ms for each stage.
    const double stage_ends[2] = {f.Step_up_time_s - f.Step_down_time_s, f.Simulated_time_s - f.Step_up_time_s};
    out += "After the step down: " + Settling_text(f.Settling_times_s[0], stage_ends[0]) + "\n";
    out += "After the step up: " + Settling_text(f.Settling_times_s[1], stage_ends[1]) + "\n";
    out += "Simulated: " + Quantity(f.Simulated_time_s, "s") + " of circuit time\n";
    return out;
}

protocol::Power_on_answer Power_on_answer(const Simulation_report& r, const Power_on_figures& f) {
    protocol::Power_on_answer a;
    a.supply_voltage_v = f.Supply_voltage;
    a.final_output_v = f.Final_output_voltage;
    a.output_peak_v = f.Output_peak_v;
    a.output_peak_time_s = f.Output_peak_time_s;
    // The same figure as the text's percentage, without its rounding to one decimal.
    a.output_peak_percent = 100 * (f.Output_peak_v / f.Supply_voltage - 1);
    a.capacitor_peak_v = f.Capacitor_peak_v;
    a.capacitor_peak_name = f.Capacitor_peak_name;
    a.inrush_current_a = f.Inrush_current_a;
    a.inrush_time_s = f.Inrush_time_s;
    a.settling_time_s = f.Settling_time_s;
    a.simulated_time_s = f.Simulated_time_s;
    a.ripple_frequency_hz = f.Ripple_frequency_hz;
    a.ripple_out_v = f.Ripple_out_v;
    a.ripple_periods = f.Ripple_periods;
    a.steady_ripple_out_v = r.steady.ripple_out_v;
    // Null in the JSON when the run did not settle or measured no ripple.
    a.ripple_agrees = Ripple_agrees(f, r.steady.ripple_out_v);
    a.lowest_resonance_hz = f.Lowest_resonance_hz;
    a.capacitor_steady_peak_v = r.steady.capacitor_peak_v;
    // Null both when there is no rating and when the rating has no voltage, which the text calls
    // "above 1000 V".
    a.capacitor_rating_v = r.rating ? r.rating->rating_v : std::nullopt;
    a.capacitor_rating_basis = Answer_rating_basis(r);
    return a;
}

protocol::Load_step_answer Load_step_answer(const Load_step_figures& f) {
    protocol::Load_step_answer a;
    a.supply_voltage_v = f.Supply_voltage;
    a.load_resistance_ohm = f.Load_resistance_ohm;
    a.step_down_time_s = f.Step_down_time_s;
    a.step_up_time_s = f.Step_up_time_s;
    a.output_max_v = f.Output_max_v;
    a.output_max_time_s = f.Output_max_time_s;
    a.output_min_v = f.Output_min_v;
    a.output_min_time_s = f.Output_min_time_s;
    // Both stages are kept, a null standing for a stage that did not settle.
    a.settling_times_s = {f.Settling_times_s[0], f.Settling_times_s[1]};
    a.simulated_time_s = f.Simulated_time_s;
    a.lowest_resonance_hz = f.Lowest_resonance_hz;
    return a;
}

// The JSON text of a figure of each kind the answers hold.
struct Figure_text {
    // One overload for each type a figure of the answers can have, so Each_figure's callback can
    // pass any figure through the same object.
    std::string operator()(double value) const { return json::Number(value); }
    std::string operator()(const std::optional<double>& value) const { return json::Number(value); }
    std::string operator()(int value) const { return std::to_string(value); }
    std::string operator()(const std::string& text) const { return json::Text(text); }
    std::string operator()(const std::optional<bool>& value) const {
        // A missing answer is written as JSON null.
        return value ? json::Boolean(*value) : std::string("null");
    }
    std::string operator()(protocol::Rating_basis basis) const { return json::Text(protocol::Name_of(basis)); }
    std::string operator()(const std::array<std::optional<double>, 2>& values) const {
        // A two-element array, each element a number or null.
        return "[" + json::Number(values[0]) + ", " + json::Number(values[1]) + "]";
    }
};

// The answer's members: the scenario, the variant and the source, then its figures.
template <class Answer>
json::Members Answer_members(const Simulation_report& r, const char* scenario, const Answer& answer) {
    // The first three members are always the scenario, the variant and the source resistance; the
    // figures follow in the order Each_figure visits them.
    json::Members m = {{protocol::Scenario, json::Text(scenario)},
                       {protocol::Variant, json::Text(analysis::Variant_name(r.variant))},
                       {protocol::Source_resistance_ohm, json::Number(r.source_resistance_ohm)}};
    protocol::Each_figure(answer,
                          [&m](const char* key, const auto& figure) { m.emplace_back(key, Figure_text{}(figure)); });
    return m;
}

// The members of "waveforms", streamed: the same text json::Object would
// make of them as the last member of the answer.
void Put_waveforms_json(Output_stream& out, const Simulation_waveforms& w, const Point_selection& points) {
    // Starts with a comma and a line break, since it follows the answer's last figure, indented as
    // a member of a two-space object.
    out.Put(",\n  " + protocol::Quoted_key(protocol::Waveforms) + "{\n    " + protocol::Quoted_key(protocol::Time_s));
    Put_json_numbers(out, w.Time, points);
    out.Put(",\n    " + protocol::Quoted_key(protocol::Output_v));
    Put_json_numbers(out, w.Output_voltage, points);
    out.Put(",\n    " + protocol::Quoted_key(protocol::Capacitors) + "[");
    for (std::size_t c = 0; c < w.Capacitors.size(); ++c) {
        // The first capacitor has no leading comma; each one is an object holding its name and its
        // voltages.
        out.Put(c ? ",\n      " : "\n      ");
        out.Put("{" + protocol::Quoted_key(protocol::Name) + json::Text(w.Capacitors[c].Name) + ", " +
                protocol::Quoted_key(protocol::Voltage_v));
        Put_json_numbers(out, w.Capacitors[c].Voltage, points);
        out.Put("}");
    }
    // An empty list closes as "[]" on the same line.
    out.Put(w.Capacitors.empty() ? "]" : "\n    ]");
    out.Put(",\n    " + protocol::Quoted_key(protocol::First_choke) + json::Text(w.First_choke) + ",\n    " +
            protocol::Quoted_key(protocol::First_choke_current_a));
    Put_json_numbers(out, w.First_choke_current, points);
    // The waveforms object is closed here; the answer's own closing brace is written by the
    // caller.
    out.Put("\n  }");
}

}  // namespace

std::optional<bool> Ripple_agrees(const Power_on_figures& f, double steady) {
    // Only a settled run with a measured ripple can be compared.
    if (!f.Settling_time_s || !f.Ripple_out_v) return std::nullopt;
    // The difference is measured against the steady ripple: with a ratio of 0.05, 0.104 V against
    // 0.100 V differs by 0.004 V, within 0.005 V, so they agree.
    return std::fabs(*f.Ripple_out_v - steady) <= Ripple_agreement * steady;
}

std::string Simulation_text(const Simulation_report& r) {
    if (const auto* power_on = std::get_if<Power_on_figures>(&r.result.Figures)) return Power_on_text(r, *power_on);
    // Any result that is not power-on holds the load-step figures.
    return Load_step_text(r, std::get<Load_step_figures>(r.result.Figures));
}

void Put_simulation_json(Output_stream& out, const Simulation_report& r, const Point_selection* waveform_points) {
    // The scenario name and the answer built depend on which figures the result holds.
    const json::Members members = std::holds_alternative<Power_on_figures>(r.result.Figures)
                                      ? Answer_members(r, protocol::Power_on_scenario,
                                                       Power_on_answer(r, std::get<Power_on_figures>(r.result.Figures)))
                                      : Answer_members(r, protocol::Load_step_scenario,
                                                       Load_step_answer(std::get<Load_step_figures>(r.result.Figures)));
    std::string figures = json::Object(members);
    // Without waveforms the whole object goes out at once, with a closing line break.
    if (!waveform_points) return out.Put(figures + "\n");
    // Drops the last two characters, which relies on json::Object ending in "\n}"; the closing
    // brace is written again after the streamed waveforms.
    figures.resize(figures.size() - 2);  // the closing "\n}" comes after the waveforms
    out.Put(figures);
    Put_waveforms_json(out, r.result.Waveforms, *waveform_points);
    out.Put("\n}\n");
}

void Put_waveforms_csv(Output_stream& out, const Simulation_waveforms& w, const Point_selection& points) {
    // The column order is time, output voltage, each capacitor's voltage named after the capacitor
    // with "_v", then the first choke's current with "_a".
    std::vector<Csv_column> columns = {{protocol::Time_s, &w.Time}, {"out_v", &w.Output_voltage}};
    for (const auto& c : w.Capacitors) columns.push_back({c.Name + "_v", &c.Voltage});
    columns.push_back({w.First_choke + "_a", &w.First_choke_current});
    Put_csv(out, columns, points);
}

Point_selection Waveform_points(const Simulation_waveforms& w, std::optional<std::size_t> max_points) {
    // Without --max-points every simulated point is kept.
    if (!max_points) return Point_selection(w.Time.size());
    // The output voltage and the first choke current are the series whose extremes the thinning
    // keeps.
    return Point_selection::Thinned(w.Time.size(), {&w.Output_voltage, &w.First_choke_current}, *max_points);
}

}  // namespace quimbrell::cli
