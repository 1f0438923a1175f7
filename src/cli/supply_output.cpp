// SPDX-License-Identifier: MIT
#include "cli/supply_output.h"

#include "analysis/json_builder.h"
#include "analysis/number_format.h"
#include "cli/analyse_summary.h"
#include "simulation/supply_protocol.h"
#include "supply/part_choices.h"

#include <cmath>
#include <cstdio>

namespace quimbrell::cli {

namespace {

namespace json = analysis::json;
using simulation::Supply_steady_figures;
using simulation::Supply_switch_on_figures;

// A diode named "custom" is shown by its SPICE model parameters from supply::Spice_parameters; any
// other name is shown as it stands. The text report and the JSON "diode" member both use it, so
// the two agree.
std::string Diode_text(const supply::Supply& s) {
    return s.diode_name == "custom" ? supply::Spice_parameters(s.diode) : s.diode_name;
}

// The signed deviation of value from reference, in percent with one decimal: value 315 against
// reference 300 gives 100 × (1.05 − 1), printed "+5.0 %". The sign is always written.
std::string Percent_of(double value, double reference) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.1f %%", 100 * (value / reference - 1));
    return buffer;
}

// Pairs each name with its value and unit, comma separated, e.g. names C1 and C2 with two currents
// give "C1 <current> A, C2 <current> A". The loop stops at the shorter vector, so a name without a
// value is dropped rather than read past; empty lists give an empty text.
std::string Names_and(const std::vector<std::string>& names, const std::vector<double>& values, const char* unit) {
    std::string out;
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k)
        out += (k ? ", " : "") + names[k] + " " + Quantity(values[k], unit);
    return out;
}

// The ripple repeats phases times per mains period: phases 6 at 50 Hz gives 300 Hz, and phases 2
// at 60 Hz gives 120 Hz.
std::string Ripple_frequency(const supply::Supply& s) {
    return Quantity(supply::Traits(s.type).phases * s.mains_frequency_hz, "Hz");
}

// The rectifier as simulated. Phases is written as a bare integer text, and the other settings go
// through json::Number or json::Text. The member order here is the key order in the JSON.
json::Members Rectifier_members(const supply::Supply& s) {
    return {{protocol::Type, json::Text(supply::Traits(s.type).name)},
            {protocol::Phases, std::to_string(supply::Traits(s.type).phases)},
            {protocol::Secondary_voltage_v, json::Number(s.secondary_voltage_v)},
            {protocol::Mains_frequency_hz, json::Number(s.mains_frequency_hz)},
            {protocol::Winding_resistance_ohm, json::Number(s.winding_resistance_ohm)},
            {protocol::Leakage_inductance_h, json::Number(s.leakage_inductance_h)},
            {protocol::Reservoir_capacitance_f, json::Number(s.reservoir_capacitance_f)},
            {protocol::Diode, json::Text(Diode_text(s))}};
}

// Continuous conduction is optional: without a verdict the member is the literal null, so the key
// is always present. The capacitor and choke arrays follow the order of the result's
// Capacitor_names and Choke_names.
json::Members Steady_members(const Supply_steady_figures& f) {
    return {{protocol::Filter_input_dc_v, json::Number(f.Filter_input_dc_v)},
            {protocol::Filter_input_ripple_v, json::Number(f.Filter_input_ripple_v)},
            {protocol::Output_dc_v, json::Number(f.Output_dc_v)},
            {protocol::Output_ripple_v, json::Number(f.Output_ripple_v)},
            {protocol::Output_ripple_pp_v, json::Number(f.Output_ripple_pp_v)},
            {protocol::Diode_current_peak_a, json::Number(f.Diode_current_peak_a)},
            {protocol::Diode_current_rms_a, json::Number(f.Diode_current_rms_a)},
            {protocol::Diode_current_mean_a, json::Number(f.Diode_current_mean_a)},
            {protocol::Diode_reverse_voltage_peak_v, json::Number(f.Diode_reverse_voltage_peak_v)},
            {protocol::Winding_current_rms_a, json::Number(f.Winding_current_rms_a)},
            {protocol::Transformer_va, json::Number(f.Transformer_va)},
            {protocol::Continuous_conduction,
             f.Continuous_conduction ? json::Boolean(*f.Continuous_conduction) : std::string("null")},
            {protocol::Capacitor_ripple_current_a_rms, json::Inline_array(f.Capacitor_ripple_current_a_rms)},
            {protocol::Choke_current_peak_a, json::Inline_array(f.Choke_current_peak_a)}};
}

// The times stay in the result's own unit here, while the text report prints them in milliseconds.
json::Members Switch_on_members(const Supply_switch_on_figures& f) {
    return {{protocol::Output_peak_v, json::Number(f.Output_peak_v)},
            {protocol::Output_peak_time_s, json::Number(f.Output_peak_time_s)},
            {protocol::Capacitor_peak_v, json::Number(f.Capacitor_peak_v)},
            {protocol::Diode_current_peak_a, json::Number(f.Diode_current_peak_a)},
            {protocol::Settling_time_s, json::Number(f.Settling_time_s)}};
}

// The members of "waveforms", streamed: the same text json::Object would
// make of them as the last member of the answer.
void Put_waveforms_json(Output_stream& out, const Supply_result& r, const Point_selection& points) {
    const auto& t = r.Traces;
    // Writes a lead (separator and key), then one series at the selected points. Every series uses
    // the same Point_selection, so all arrays have the same length and index k is the same instant
    // in each.
    const auto curve = [&](const std::string& lead, const std::vector<double>& values) {
        out.Put(lead);
        Put_json_numbers(out, values, points);
    };
    using protocol::Quoted_key;
    // The lead starts with a comma because the waveforms follow the last member of the figures
    // object. It opens the "waveforms" object and writes the time array as its first member.
    curve(",\n  " + Quoted_key(protocol::Waveforms) + "{\n    " + Quoted_key(protocol::Time_s), t.Time);
    curve(",\n    " + Quoted_key(protocol::Filter_input_v), t.Input);
    curve(",\n    " + Quoted_key(protocol::Output_v), t.Output);
    curve(",\n    " + Quoted_key(protocol::Diode_current_a), t.Diode_current);
    // Only the first winding's current is written, so Winding_currents must hold at least one
    // trace.
    curve(",\n    " + Quoted_key(protocol::Winding_current_a), t.Winding_currents.front());
    out.Put(",\n    " + Quoted_key(protocol::Capacitors) + "[");
    for (std::size_t k = 0; k < r.Capacitor_names.size(); ++k) {
        // The first entry opens on a new line without a comma; each later one is preceded by a
        // comma.
        out.Put(k ? ",\n      " : "\n      ");
        // Capacitor_voltages and Capacitor_currents are indexed by the same k as Capacitor_names,
        // so each needs at least as many entries.
        curve("{" + Quoted_key(protocol::Name) + json::Text(r.Capacitor_names[k]) + ", " +
                  Quoted_key(protocol::Voltage_v),
              t.Capacitor_voltages[k]);
        curve(", " + Quoted_key(protocol::Current_a), t.Capacitor_currents[k]);
        out.Put("}");
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket goes on its own line
    // under the key.
    out.Put(r.Capacitor_names.empty() ? "]" : "\n    ]");
    out.Put(",\n    " + Quoted_key(protocol::Chokes) + "[");
    for (std::size_t k = 0; k < r.Choke_names.size(); ++k) {
        out.Put(k ? ",\n      " : "\n      ");
        curve("{" + Quoted_key(protocol::Name) + json::Text(r.Choke_names[k]) + ", " + Quoted_key(protocol::Current_a),
              t.Choke_currents[k]);
        out.Put("}");
    }
    out.Put(r.Choke_names.empty() ? "]" : "\n    ]");
    // Closes "waveforms" only; Put_supply_json writes the outer object's closing brace.
    out.Put("\n  }");
}

}  // namespace

// The report as lines of text, each ending in a newline: rectifier, winding, the solved voltage
// when there is one, the estimate, the simulated steady figures, switch-on, part ratings and the
// texts for the calculator's fields.
std::string Supply_text(const Supply_report& r, Decimal_separator separator) {
    const supply::Supply& s = r.supply;
    const Supply_steady_figures& f = r.result.Steady;
    const Supply_switch_on_figures& on = r.result.Switch_on;
    const supply::Rectifier_traits& traits = supply::Traits(s.type);
    // A reservoir capacitance means capacitor input, shown in microfarads (470e-6 F becomes 470
    // uF); without one the filter is choke input.
    std::string out = "Supply: " + std::string(traits.name) + " rectifier (" + std::to_string(traits.phases) +
                      " pulses a period), " +
                      (s.reservoir_capacitance_f ? "capacitor input (reservoir " +
                                                       Quantity(*s.reservoir_capacitance_f * 1e6, "uF") + ")"
                                                 : std::string("choke input")) +
                      ", diodes " + Diode_text(s) + " (ngspice)\n";
    // Leakage is printed in millihenries: 0.005 H becomes 5 mH.
    out += "Winding: " + Quantity(s.secondary_voltage_v, "V") + " RMS at " + Quantity(s.mains_frequency_hz, "Hz") +
           ", resistance " + Quantity(s.winding_resistance_ohm, "Ohm") + ", leakage " +
           Quantity(s.leakage_inductance_h * 1e3, "mH") + "\n";
    // Only when the winding voltage was solved: compares the simulated output DC with the DC
    // text's target, e.g. 252 V against 250 V gives "+0.8 %".
    if (r.solved_voltage_v)
        out += "Winding voltage found: " + Quantity(*r.solved_voltage_v, "V") + " RMS gives " +
               Quantity(f.Output_dc_v, "V") + " at the output for the DC text's " + Quantity(r.target_dc_v, "V") +
               " (" + Percent_of(f.Output_dc_v, r.target_dc_v) + ")\n";
    // The estimate's continuous_conduction has three cases: absent adds nothing, and true or false
    // chooses one of the two phrases.
    out += "Estimate: filter input " + Quantity(r.estimate.filter_input_dc_v, "V") + " DC, ripple " +
           Quantity(r.estimate.filter_input_ripple_v, "V") + " at " + Ripple_frequency(s) + "; output " +
           Quantity(r.estimate.output_dc_v, "V") + " DC" +
           (r.estimate.continuous_conduction
                ? *r.estimate.continuous_conduction ? "; choke current continuous" : "; choke current stops between pulses"
                : "") +
           "\n";
    // When the simulation has not settled, the steady figures still come from the last simulated
    // periods, and the line says so.
    out += "Simulated " + Quantity(r.result.Simulated_time_s, "s") + " of circuit time" +
           (r.result.Settled ? std::string(", settled") : std::string(", NOT settled: the steady figures are the last periods'")) +
           "\n";
    // Here the estimate is measured against the simulated value: an estimate of 330 V against 300
    // V simulated gives "+10.0 %".
    out += "  Filter input: " + Quantity(f.Filter_input_dc_v, "V") + " DC (estimate " +
           Percent_of(r.estimate.filter_input_dc_v, f.Filter_input_dc_v) + "), ripple " +
           Quantity(f.Filter_input_ripple_v, "V") + " at " + Ripple_frequency(s) + "\n";
    out += "  Output: " + Quantity(f.Output_dc_v, "V") + " DC, ripple " + Quantity(f.Output_ripple_v, "V") + " at " +
           Ripple_frequency(s) + ", " + Quantity(f.Output_ripple_pp_v, "V") + " peak to peak\n";
    // Written only when the simulation gave a conduction verdict for the first choke.
    if (f.Continuous_conduction)
        out += std::string("  First choke's current: ") +
               (*f.Continuous_conduction ? "continuous" : "falls to zero between pulses") + "\n";
    out += "  Choke peak currents: " + Names_and(r.result.Choke_names, f.Choke_current_peak_a, "A") + "\n";
    out += "  Capacitor ripple currents: " +
           Names_and(r.result.Capacitor_names, f.Capacitor_ripple_current_a_rms, "A RMS") + "\n";
    out += "  Diode (phase A): peak " + Quantity(f.Diode_current_peak_a, "A") + ", RMS " +
           Quantity(f.Diode_current_rms_a, "A") + ", mean " + Quantity(f.Diode_current_mean_a, "A") +
           ", reverse peak " + Quantity(f.Diode_reverse_voltage_peak_v, "V") + "\n";
    out += "  Winding (phase A): " + Quantity(f.Winding_current_rms_a, "A") + " RMS; transformer " +
           Quantity(f.Transformer_va, "VA") + "\n";
    out += "Switch-on: output peak " + Quantity(on.Output_peak_v, "V") + " at " +
           Quantity(on.Output_peak_time_s * 1e3, "ms") + ", capacitor peak " + Quantity(on.Capacitor_peak_v, "V") +
           ", diode surge " + Quantity(on.Diode_current_peak_a, "A") + ", " +
           (on.Settling_time_s ? "settled to ±1 % after " + Quantity(*on.Settling_time_s * 1e3, "ms")
                               : std::string("not settled")) +
           "\n";
    // The ratings come from Choose_parts alone; the factors in parentheses below are fixed text
    // and must be kept in step with it.
    const supply::Part_choices parts = supply::Choose_parts(f.Diode_reverse_voltage_peak_v, f.Diode_current_mean_a,
                                                            on.Diode_current_peak_a, f.Transformer_va);
    out += "Parts: diodes V_RRM >= " + Quantity(parts.diode_reverse_v, "V") +
           " (1.5 x 1.1 x the reverse peak), I_F(AV) >= " + Quantity(parts.diode_average_a, "A") +
           " (2 x the mean), surge >= " + Quantity(parts.diode_surge_a, "A") + "; transformer " +
           Quantity(parts.transformer_va, "VA") + "\n";
    // Both values are the estimate's, formatted by Field_text with the chosen decimal separator,
    // under the labels of the calculator's two fields.
    out += "Fields: \"Амплитуда пульсации на входе\" " + supply::Field_text(r.estimate.filter_input_ripple_v, separator) +
           ", \"Постоянное входное напряжение\" " + supply::Field_text(r.estimate.filter_input_dc_v, separator) + "\n";
    return out;
}

// The figures are built as one json::Object text, and without waveform points it is written whole.
// With them, the text's last two characters are cut, the waveform arrays are streamed straight to
// out as the last member, and "\n}\n" closes the object. Long series are therefore never held as
// one string. This depends on json::Object ending in "\n}".
void Put_supply_json(Output_stream& out, const Supply_report& r, Decimal_separator separator,
                     const Point_selection* waveform_points) {
    // The order of these members is the order of the keys in the output; "waveforms", when
    // written, always comes after them.
    const json::Members members = {
        {protocol::Rectifier, json::Object(Rectifier_members(r.supply))},
        {protocol::Estimate,
         json::Object({{protocol::Filter_input_dc_v, json::Number(r.estimate.filter_input_dc_v)},
                       {protocol::Filter_input_ripple_v, json::Number(r.estimate.filter_input_ripple_v)},
                       {protocol::Output_dc_v, json::Number(r.estimate.output_dc_v)}})},
        {protocol::Steady, json::Object(Steady_members(r.result.Steady))},
        {protocol::Switch_on, json::Object(Switch_on_members(r.result.Switch_on))},
        {protocol::Fields,
         json::Object(
             {{protocol::Ripple_in, json::Text(supply::Field_text(r.estimate.filter_input_ripple_v, separator))},
              {protocol::Dc, json::Text(supply::Field_text(r.estimate.filter_input_dc_v, separator))}})},
        {protocol::Simulated_time_s, json::Number(r.result.Simulated_time_s)},
        {protocol::Secondary_voltage_solved_v, json::Number(r.solved_voltage_v)},
    };
    std::string figures = json::Object(members);
    if (!waveform_points) return out.Put(figures + "\n");
    figures.resize(figures.size() - 2);  // the closing "\n}" comes after the waveforms
    out.Put(figures);
    Put_waveforms_json(out, r.result, *waveform_points);
    out.Put("\n}\n");
}

// Columns are time, filter input, output, each capacitor's voltage, each capacitor's current, each
// choke's current, the diode current and the first winding's current. Names gain "_v" or "_a", so
// capacitor C1 gives C1_v and C1_a. The columns point into r.Traces, which stays alive through the
// Put_csv call.
void Put_supply_csv(Output_stream& out, const Supply_result& r, const Point_selection& points) {
    const auto& t = r.Traces;
    std::vector<Csv_column> columns = {
        {protocol::Time_s, &t.Time}, {protocol::Filter_input_v, &t.Input}, {protocol::Output_v, &t.Output}};
    for (std::size_t k = 0; k < r.Capacitor_names.size(); ++k)
        columns.push_back({r.Capacitor_names[k] + "_v", &t.Capacitor_voltages[k]});
    for (std::size_t k = 0; k < r.Capacitor_names.size(); ++k)
        columns.push_back({r.Capacitor_names[k] + "_a", &t.Capacitor_currents[k]});
    for (std::size_t k = 0; k < r.Choke_names.size(); ++k)
        columns.push_back({r.Choke_names[k] + "_a", &t.Choke_currents[k]});
    columns.push_back({"diode_a", &t.Diode_current});
    columns.push_back({"winding_a", &t.Winding_currents.front()});
    Put_csv(out, columns, points);
}

Point_selection Supply_points(const Supply_result& r, std::optional<std::size_t> max_points) {
    const auto& t = r.Traces;
    // Without a limit the selection keeps every point.
    if (!max_points) return Point_selection(t.Time.size());
    // Each watched curve costs two points per run, so watching a choke only when there is one
    // leaves more runs for the others.
    std::vector<const std::vector<double>*> watched = {&t.Output, &t.Diode_current};
    if (!t.Choke_currents.empty()) watched.push_back(&t.Choke_currents.front());
    return Point_selection::Thinned(t.Time.size(), watched, *max_points);
}

}  // namespace quimbrell::cli
