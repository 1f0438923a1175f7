// SPDX-License-Identifier: MIT
#include "analysis/json.h"

#include "analysis/json_builder.h"

namespace quimbrell::analysis {

namespace {

using namespace json;

// The link count is not among these members; every number passes through Number, so any non-finite
// value is written as null rather than as invalid JSON.
std::string Design_json(const Design& d) {
    return Object({{"inductance_h", Number(d.inductance_h)},
                   {"capacitance_f", Number(d.capacitance_f)},
                   {"load_resistance_ohm", Number(d.load_resistance_ohm)},
                   {"resonant_frequency_hz", Number(d.resonant_frequency_hz)},
                   {"ripple_frequency_hz", Number(d.ripple_frequency_hz)},
                   {"resonance_warning", Boolean(d.resonance_warning)}});
}

// Each peak is one single-line object inside a multi-line array, in the order the analysis holds
// them; no peaks give [].
std::string Peaks_json(const std::vector<Peak>& peaks) {
    std::vector<std::string> items;
    for (const Peak& p : peaks)
        items.push_back(Inline_object({{"frequency_hz", Number(p.frequency_hz)}, {"gain_db", Number(p.gain_db)}}));
    return Array(items);
}

// No correction gives the literal null instead of an object; the correction's worst case is
// flattened into two members, and its capacitance and inductance factors are left out.
std::string Corrected_json(const std::optional<Correction>& c) {
    if (!c) return "null";
    return Object({{"factor", Number(c->factor)},
                   {"capacitance_f", Number(c->capacitance_f)},
                   {"ripple_out_v", Number(c->ripple_out_v)},
                   {"worst_ripple_out_v", Number(c->worst.ripple_out_v)},
                   {"meets_target_worst_case", Boolean(c->worst.meets_target)}});
}

std::string Tolerance_json(const Analysis& a) {
    // Each tolerance range becomes a two-number array, low first: the default capacitor range
    // gives [-20, 20].
    const auto range = [](const Tolerance_range& r) { return Inline_array({r.low_pct, r.high_pct}); };
    return Object({{"capacitor_pct", range(a.options.capacitor_tolerance)},
                   {"inductor_pct", range(a.options.inductor_tolerance)},
                   {"worst_ripple_out_v", Number(a.worst.ripple_out_v)},
                   {"worst_capacitance_factor", Number(a.worst.capacitance_factor)},
                   {"worst_inductance_factor", Number(a.worst.inductance_factor)},
                   {"meets_target", Boolean(a.worst.meets_target)}});
}

// The optional ratings and bleeder values go through the optional overload of Number, so an absent
// one is null; the per-capacitor and per-choke vectors each stay on one line.
std::string Stress_json(const Stress& s) {
    return Object({{"capacitor_voltage_peak_v", Number(s.capacitor_voltage_peak_v)},
                   {"capacitor_rating_v", Number(s.capacitor_rating_v)},
                   {"capacitor_ripple_current_a_rms", Inline_array(s.capacitor_ripple_current_a_rms)},
                   {"choke_current_peak_a", Inline_array(s.choke_current_peak_a)},
                   {"switch_on_peak_v", Number(s.switch_on_peak_v)},
                   {"capacitor_rating_basis", Text(Rating_basis_name(s.capacitor_rating_basis))},
                   {"no_load_voltage_v", Number(s.no_load_voltage_v)},
                   {"capacitor_rating_no_load_v", Number(s.capacitor_rating_no_load_v)},
                   {"bleeder_resistance_ohm", Number(s.bleeder_resistance_ohm)},
                   {"bleeder_power_w", Number(s.bleeder_power_w)}});
}

// The candidate ratios are collected first because Array needs the finished item texts; the
// purchasable parts nest as a further object under "standard".
std::string Damping_json(const Damping& d) {
    std::vector<std::string> options;
    for (const Damping_option& o : d.options)
        options.push_back(Inline_object({{"capacitance_ratio", Number(o.capacitance_ratio)},
                                         {"resistance_ohm", Number(o.resistance_ohm)},
                                         {"peak_gain_db", Number(o.peak_gain_db)}}));
    return Object({{"resistance_ohm", Number(d.resistance_ohm)},
                   {"capacitance_f", Number(d.capacitance_f)},
                   {"peak_gain_db", Number(d.peak_gain_db)},
                   {"peak_frequency_hz", Number(d.peak_frequency_hz)},
                   {"ripple_out_v", Number(d.ripple_out_v)},
                   {"resistor_power_w", Number(d.resistor_power_w)},
                   {"options", Array(options)},
                   {"standard", Object({{"resistance_ohm", Number(d.standard.resistance_ohm)},
                                        {"capacitance_f", Number(d.standard.capacitance_f)},
                                        {"peak_gain_db", Number(d.standard.peak_gain_db)},
                                        {"resistor_power_w", Number(d.standard.resistor_power_w)}})}});
}

// Each warning carries both its code name and its English text with the figure; the figure itself
// is not written as a separate number.
std::string Warnings_json(const std::vector<Warning>& warnings) {
    std::vector<std::string> items;
    for (const Warning& w : warnings)
        items.push_back(Inline_object({{"code", Text(Warning_code_name(w.code))}, {"text", Text(Warning_text(w))}}));
    return Array(items);
}

// Built by hand rather than with Array so that a row's codes stay on one line inside the table's
// single-line row object; no codes give [].
std::string Codes_json(const std::vector<Warning_code>& codes) {
    std::string out = "[";
    // The separator goes before every code but the first: two codes give ["x", "y"], with the
    // names taken from Warning_code_name.
    for (std::size_t i = 0; i < codes.size(); ++i) out += (i ? ", " : "") + Text(Warning_code_name(codes[i]));
    return out + "]";
}

std::string Table_json(const std::vector<Table_row>& rows) {
    std::vector<std::string> items;
    for (const Table_row& r : rows) {
        // A row the calculation rejected writes only its link count and the message, because the
        // row's other fields are not set then.
        if (r.fault) {
            items.push_back(Inline_object({{"links", std::to_string(r.links)}, {"fault", Text(*r.fault)}}));
            continue;
        }
        // The link count goes through std::to_string because it is an int; the optional correction
        // and worst-case figures become null when absent.
        items.push_back(Inline_object({{"links", std::to_string(r.links)},
                                       {"inductance_h", Number(r.inductance_h)},
                                       {"capacitance_f", Number(r.capacitance_f)},
                                       {"resonance_warning", Boolean(r.resonance_warning)},
                                       {"ripple_out_v", Number(r.ripple_out_v)},
                                       {"corrected_factor", Number(r.corrected_factor)},
                                       {"corrected_capacitance_f", Number(r.corrected_capacitance_f)},
                                       {"stored_energy_j", Number(r.stored_energy_j)},
                                       {"worst_ripple_out_v", Number(r.worst_ripple_out_v)},
                                       {"meets_target_worst_case", Boolean(r.meets_target_worst_case)},
                                       {"warnings", Codes_json(r.warnings)}}));
    }
    return Array(items);
}

// The points keep the curve's own order; each is one inline object, so 400 points give 400 lines.
std::string Response_json(const std::vector<Response_point>& points) {
    std::vector<std::string> items;
    for (const Response_point& p : points)
        items.push_back(Inline_object({{"frequency_hz", Number(p.frequency_hz)},
                                       {"gain_db", Number(p.gain_db)},
                                       {"phase_deg", Number(p.phase_deg)}}));
    return Array(items);
}

}  // namespace

// The members are written in the order of this list, which is the order a reader of the JSON sees;
// the highest peak is split into top-level peak_gain_db and peak_frequency_hz rather than nested.
std::string Analysis_json(const Analysis& a, const std::vector<Response_point>* response) {
    const auto& entered = a.check_at_entered_frequency;
    const auto& s = a.standard;
    // check_at_entered_frequency is null when the analysis has none, and the standard values' step
    // counts are written as plain integers.
    Members members = {
        {"design", Design_json(a.design)},
        {"check", Object({{"ripple_out_v", Number(a.check.ripple_out_v)},
                          {"attenuation", Number(a.check.attenuation)},
                          {"meets_target", Boolean(a.check.meets_target)}})},
        {"check_at_entered_frequency",
         entered ? Object({{"frequency_hz", Number(entered->frequency_hz)}, {"ripple_out_v", Number(entered->ripple_out_v)}})
                 : "null"},
        {"peaks", Peaks_json(a.peaks)},
        {"peak_gain_db", Number(a.highest.gain_db)},
        {"peak_frequency_hz", Number(a.highest.frequency_hz)},
        {"corrected", Corrected_json(a.corrected)},
        {"standard", Object({{"series", Text(Series_name(s.series))},
                             {"inductance_h", Number(s.inductance_h)},
                             {"capacitance_f", Number(s.capacitance_f)},
                             {"ripple_out_v", Number(s.ripple_out_v)},
                             {"meets_target", Boolean(s.meets_target)},
                             {"inductance_steps", std::to_string(s.inductance_steps)},
                             {"capacitance_steps", std::to_string(s.capacitance_steps)},
                             {"worst_ripple_out_v", Number(s.worst.ripple_out_v)},
                             {"meets_target_worst_case", Boolean(s.worst.meets_target)}})},
        {"stress", Stress_json(a.stress)},
        {"damping", Damping_json(a.damping)},
        {"links_table", Table_json(a.links_table)},
        {"recommended_links", a.recommended_links ? std::to_string(*a.recommended_links) : "null"},
        {"tolerance", Tolerance_json(a)},
        {"load_current_a", Number(a.load_current_a)},
        {"output_dc_v", Number(a.output_dc_v)},
        {"choke_loss_w", Number(a.choke_loss_w)},
        {"warnings", Warnings_json(a.warnings)},
    };
    // The response curve is optional and, when given, always comes last; a null pointer leaves the
    // key out entirely rather than writing null.
    if (response) members.emplace_back("response", Response_json(*response));
    // The trailing newline ends the output as one line-terminated document, as Message_json also
    // does.
    return Object(members) + "\n";
}

// Errors use the same single-line object form: a message text M gives {"message": "M"} followed by
// a newline.
std::string Message_json(std::string_view message) { return Inline_object({{"message", Text(message)}}) + "\n"; }

}  // namespace quimbrell::analysis
