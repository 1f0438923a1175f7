// SPDX-License-Identifier: MIT
#include "analyse_summary.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

namespace quimbrell::cli {

namespace {

using namespace analysis;

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Each quantity in the unit engineers buy and read it in.
std::string Millihenries(double henries) { return Summary_number(henries * 1e3) + " mH"; }
std::string Microfarads(double farads) { return Summary_number(farads * 1e6) + " µF"; }

// Left-aligned in a column of the width, counting characters, not bytes.
std::string Column(const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

std::string Decibels(double gain) { return Format("%+.2f dB", gain); }

std::string Peak_text(const Peak& peak) { return Decibels(peak.gain_db) + " at " + Quantity(peak.frequency_hz, "Hz"); }

std::string List(const std::vector<double>& values, const char* unit) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + Summary_number(values[i]);
    return out + " " + unit;
}

void Table(std::string& out, const Analysis& a) {
    out += "\nLinks  L per link  C per link  ripple out  C factor  corrected C  stored energy\n";
    bool warned = false;
    for (const Table_row& row : a.links_table) {
        if (row.fault) {
            out += Format("%4.0f", row.links) + "   calculation fault\n";
            continue;
        }
        warned = warned || row.resonance_warning;
        const auto optional = [](const std::optional<double>& v, std::string (*text)(double)) {
            return v ? text(*v) : std::string("none");
        };
        out += Format("%4.0f", row.links) + (row.resonance_warning ? "*  " : "   ") +
               Column(Millihenries(row.inductance_h), 12) + Column(Microfarads(row.capacitance_f), 12) +
               Column(Quantity(row.ripple_out_v, "V"), 12) +
               Column(optional(row.corrected_factor, [](double k) { return Format("%.4f", k); }), 10) +
               Column(optional(row.corrected_capacitance_f, Microfarads), 13) +
               optional(row.stored_energy_j, [](double j) { return Quantity(j, "J"); }) + "\n";
    }
    if (warned) out += "    * the calculation warns of a resonance at the ripple frequency\n";
    out += a.recommended_links ? "Recommended: " + std::to_string(*a.recommended_links) +
                                     " links (the least stored energy without a resonance warning)\n"
                               : std::string("Recommended: none (no row without a resonance warning meets the target)\n");
}

}  // namespace

std::string Quantity(double value, const char* unit) { return Summary_number(value) + " " + unit; }

std::string Summary_number(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || !std::isfinite(value)) return Format("%g", value);
    if (magnitude < 1e-4 || magnitude >= 1e7) return Format("%.4g", value);
    const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(magnitude))));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string Analysis_summary(const Analysis& a) {
    const Input_set& in = a.filter.Inputs;
    const Design& d = a.design;
    std::string out;
    out += "Design: " + std::to_string(d.links) + (d.links == 1 ? " link" : " links") + ", choke " +
           Millihenries(d.inductance_h) + " and capacitor " + Microfarads(d.capacitance_f) + " per link, load " +
           Quantity(d.load_resistance_ohm, "Ohm") + ", resonant frequency " + Quantity(d.resonant_frequency_hz, "Hz") +
           "\n";
    if (d.resonance_warning) out += "The calculation warns of a resonance at the ripple frequency.\n";
    if (a.options.choke_resistance > 0 || a.options.esr > 0)
        out += "With " + Quantity(a.options.choke_resistance, "Ohm") + " per choke and an ESR of " +
               Quantity(a.options.esr, "Ohm") + " per capacitor.\n";
    out += "Ripple at " + Quantity(d.ripple_frequency_hz, "Hz") + " (" + Format("%g", in.Phase_count) + " x " +
           Quantity(in.Ripple_frequency, "Hz") + "): " + Quantity(a.check.ripple_out_v, "V") + " at the output, target " +
           Quantity(in.Ripple_out, "V") + (a.check.meets_target ? ": met" : ": MISSED") + " (attenuation " +
           Format("%.4g", a.check.attenuation) + ")\n";
    if (const auto& e = a.check_at_entered_frequency)
        out += "If " + Quantity(e->frequency_hz, "Hz") + " is the ripple's own frequency: " +
               Quantity(e->ripple_out_v, "V") + " at the output\n";
    out += "Resonance peaks above 0 dB:";
    if (a.peaks.empty()) out += " none";
    for (std::size_t i = 0; i < a.peaks.size(); ++i) out += (i ? ", " : " ") + Peak_text(a.peaks[i]);
    out += "\nHighest gain from " + Quantity(a.range_from_hz, "Hz") + " to " + Quantity(a.range_to_hz, "Hz") + ": " +
           Peak_text(a.highest) + "\n";
    if (a.corrected && a.corrected->factor == 1)
        out += "Corrected: not needed, the design meets the target with any larger capacitors too\n";
    else if (a.corrected)
        out += "Corrected: every capacitor x " + Format("%.4f", a.corrected->factor) + " = " +
               Microfarads(a.corrected->capacitance_f) + ", ripple " + Quantity(a.corrected->ripple_out_v, "V") + "\n";
    else
        out += "Corrected: no capacitance factor up to 1000 meets the target\n";
    const Standard_values& s = a.standard;
    out += "Standard values (" + std::string(Series_name(s.series)) + "): " + Millihenries(s.inductance_h) + ", " +
           Microfarads(s.capacitance_f) + ", ripple " + Quantity(s.ripple_out_v, "V") +
           (s.meets_target ? ", meets the target\n" : ", misses the target\n");
    out += "Stress: capacitor peak " + Quantity(a.stress.capacitor_voltage_peak_v, "V") + ", rating " +
           (a.stress.capacitor_rating_v ? Format("%g V", *a.stress.capacitor_rating_v) : std::string("above 1000 V")) +
           "; capacitor ripple current " + List(a.stress.capacitor_ripple_current_a_rms, "A rms") +
           "; choke peak current " + List(a.stress.choke_current_peak_a, "A") + "\n";
    out += "Damping: " + Quantity(a.damping.resistance_ohm, "Ohm") + " in series with " +
           Microfarads(a.damping.capacitance_f) + " across each capacitor: highest gain " +
           Peak_text({a.damping.peak_frequency_hz, a.damping.peak_gain_db}) + ", ripple " +
           Quantity(a.damping.ripple_out_v, "V") + "\n";
    Table(out, a);
    return out;
}

std::string Response_text(const std::vector<Response_point>& response, Variant variant) {
    std::string out = "\nResponse of the " + std::string(Variant_name(variant)) + " variant: Hz, dB, degrees\n";
    for (const Response_point& p : response) {
        char line[96];
        std::snprintf(line, sizeof line, "%.6g %.4f %.2f\n", p.frequency_hz, p.gain_db, p.phase_deg);
        out += line;
    }
    return out;
}

}  // namespace quimbrell::cli
