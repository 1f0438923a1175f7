// SPDX-License-Identifier: MIT
#include "json.h"

#include "json_builder.h"

namespace quimbrell::analysis {

namespace {

using namespace json;

std::string Design_json(const Design& d) {
    return Object({{"inductance_h", Number(d.inductance_h)},
                   {"capacitance_f", Number(d.capacitance_f)},
                   {"load_resistance_ohm", Number(d.load_resistance_ohm)},
                   {"resonant_frequency_hz", Number(d.resonant_frequency_hz)},
                   {"ripple_frequency_hz", Number(d.ripple_frequency_hz)},
                   {"resonance_warning", Boolean(d.resonance_warning)}});
}

std::string Peaks_json(const std::vector<Peak>& peaks) {
    std::vector<std::string> items;
    for (const Peak& p : peaks)
        items.push_back(Inline_object({{"frequency_hz", Number(p.frequency_hz)}, {"gain_db", Number(p.gain_db)}}));
    return Array(items);
}

std::string Corrected_json(const std::optional<Correction>& c) {
    if (!c) return "null";
    return Object({{"factor", Number(c->factor)},
                   {"capacitance_f", Number(c->capacitance_f)},
                   {"ripple_out_v", Number(c->ripple_out_v)}});
}

std::string Stress_json(const Stress& s) {
    return Object({{"capacitor_voltage_peak_v", Number(s.capacitor_voltage_peak_v)},
                   {"capacitor_rating_v", Number(s.capacitor_rating_v)},
                   {"capacitor_ripple_current_a_rms", Inline_array(s.capacitor_ripple_current_a_rms)},
                   {"choke_current_peak_a", Inline_array(s.choke_current_peak_a)}});
}

std::string Table_json(const std::vector<Table_row>& rows) {
    std::vector<std::string> items;
    for (const Table_row& r : rows) {
        if (r.fault) {
            items.push_back(Inline_object({{"links", std::to_string(r.links)}, {"fault", Text(*r.fault)}}));
            continue;
        }
        items.push_back(Inline_object({{"links", std::to_string(r.links)},
                                       {"inductance_h", Number(r.inductance_h)},
                                       {"capacitance_f", Number(r.capacitance_f)},
                                       {"resonance_warning", Boolean(r.resonance_warning)},
                                       {"ripple_out_v", Number(r.ripple_out_v)},
                                       {"corrected_factor", Number(r.corrected_factor)},
                                       {"corrected_capacitance_f", Number(r.corrected_capacitance_f)},
                                       {"stored_energy_j", Number(r.stored_energy_j)}}));
    }
    return Array(items);
}

std::string Response_json(const std::vector<Response_point>& points) {
    std::vector<std::string> items;
    for (const Response_point& p : points)
        items.push_back(Inline_object({{"frequency_hz", Number(p.frequency_hz)},
                                       {"gain_db", Number(p.gain_db)},
                                       {"phase_deg", Number(p.phase_deg)}}));
    return Array(items);
}

}  // namespace

std::string Analysis_json(const Analysis& a, const std::vector<Response_point>* response) {
    const auto& entered = a.check_at_entered_frequency;
    const auto& s = a.standard;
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
                             {"meets_target", Boolean(s.meets_target)}})},
        {"stress", Stress_json(a.stress)},
        {"damping", Object({{"resistance_ohm", Number(a.damping.resistance_ohm)},
                            {"capacitance_f", Number(a.damping.capacitance_f)},
                            {"peak_gain_db", Number(a.damping.peak_gain_db)},
                            {"peak_frequency_hz", Number(a.damping.peak_frequency_hz)},
                            {"ripple_out_v", Number(a.damping.ripple_out_v)}})},
        {"links_table", Table_json(a.links_table)},
        {"recommended_links", a.recommended_links ? std::to_string(*a.recommended_links) : "null"},
    };
    if (response) members.emplace_back("response", Response_json(*response));
    return Object(members) + "\n";
}

std::string Message_json(std::string_view message) { return Inline_object({{"message", Text(message)}}) + "\n"; }

}  // namespace quimbrell::analysis
