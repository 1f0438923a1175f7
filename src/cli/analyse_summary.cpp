// SPDX-License-Identifier: MIT
#include "cli/analyse_summary.h"

#include "analysis/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quimbrell::cli {

namespace {

using namespace analysis;

// Formats one double with a printf format into a 64-byte buffer; snprintf cuts a longer result to
// 63 characters instead of writing past the buffer.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Each quantity in the unit engineers buy and read it in.
std::string Millihenries(double henries) { return Summary_number(henries * 1e3) + " mH"; }
// µ takes two bytes in UTF-8, so these texts are longer in bytes than in characters, which is why
// the table pads them with Column rather than with a printf width; 4.7e-4 F becomes "470 µF".
std::string Microfarads(double farads) { return Summary_number(farads * 1e6) + " µF"; }

// Left-aligned in a column of the width, counting characters, not bytes.
std::string Column(const std::string& text, std::size_t width) {
    // Counts every byte that is not a UTF-8 continuation byte (bit pattern 10xxxxxx), which gives
    // one count per character: "470 µF" is 7 bytes but 6 characters, so a width of 12 adds 6
    // spaces. Text already at or over the width gets no padding and is never cut.
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

// The sign is always printed and two decimals are kept: 3.14159 reads "+3.14 dB" and -0.5 reads
// "-0.50 dB".
std::string Decibels(double gain) { return Format("%+.2f dB", gain); }

std::string Peak_text(const Peak& peak) { return Decibels(peak.gain_db) + " at " + Quantity(peak.frequency_hz, "Hz"); }

// Numbers are joined by ", " and the unit comes once at the end: {0.5, 1.25} with "A" gives "0.5,
// 1.25 A". An empty list gives just a space and the unit.
std::string List(const std::vector<double>& values, const char* unit) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + Summary_number(values[i]);
    return out + " " + unit;
}

// The ripple beside its target, with more digits where four would read as equal.
std::string Ripple_against(double ripple, double target) {
    // Only a ripple above its target is widened, one significant digit at a time up to 17, until
    // it no longer prints the same as the target, so a MISSED verdict does not stand beside two
    // equal-looking numbers. Example: ripple 0.010004 and target 0.01 both give "0.01 V" at four
    // digits; at five digits "%.5g" gives "0.010004 V" and the loop stops. A ripple at or below
    // the target keeps its four-digit text.
    std::string text = Quantity(ripple, "V");
    for (int digits = 5; ripple > target && text == Quantity(target, "V") && digits <= 17; ++digits)
        text = Format(("%." + std::to_string(digits) + "g V").c_str(), ripple);
    return text;
}

std::string Verdict_text(bool met) { return met ? "met" : "MISSED"; }

// Reads like "0.0102 V (C x 0.8, L x 0.9): MISSED" for a capacitance factor of 0.8 and an
// inductance factor of 0.9.
std::string Worst_text(const Worst_case& w, double target) {
    return Ripple_against(w.ripple_out_v, target) + " (C x " + Summary_number(w.capacitance_factor) + ", L x " +
           Summary_number(w.inductance_factor) + "): " + Verdict_text(w.meets_target);
}

// Both ends carry a sign through %+g: -20 and 10 give "-20..+10 %".
std::string Range_text(const Tolerance_range& r) {
    return Format("%+g", r.low_pct) + ".." + Format("%+g", r.high_pct) + " %";
}

// An empty rating reads "above 1000 V"; a set one prints with %g, so 400 reads "400 V".
std::string Rating_text(const std::optional<double>& rating) {
    return rating ? Format("%g V", *rating) : std::string("above 1000 V");
}

// Appends, each ending in a line feed: the worst-case line for the design, for the corrected
// design (only when one exists) and for the standard values, all against the same target; then the
// standard-value step line, the stress line and the output DC line.
void Robustness(std::string& out, const Analysis& a) {
    const double target = a.filter.Inputs.Ripple_out;
    const Stress& s = a.stress;
    out += "Worst case over the tolerances (C " + Range_text(a.options.capacitor_tolerance) + ", L " +
           Range_text(a.options.inductor_tolerance) + "): design " + Worst_text(a.worst, target);
    if (a.corrected) out += "; corrected " + Worst_text(a.corrected->worst, target);
    out += "; standard " + Worst_text(a.standard.worst, target) + "\n";
    const Standard_values& st = a.standard;
    // There are three cases. The standard values miss even in the worst case. They meet it after
    // stepping one or both parts up the series, and the step counts are shown. Or they meet it
    // with no step, and nothing is added.
    if (!st.worst.meets_target)
        out += "Standard values: no step up the series (up to 6 for each part) meets the target in the worst case\n";
    else if (st.inductance_steps || st.capacitance_steps)
        out += "Standard values stepped up the series for the worst case: C +" + std::to_string(st.capacitance_steps) +
               ", L +" + std::to_string(st.inductance_steps) + " steps\n";
    // The rating basis picks which peak the rating was sized for: the switch-on peak when it is
    // Power_on, otherwise the steady one.
    out += "Switch-on peak " + Quantity(s.switch_on_peak_v, "V") + "; capacitor rating " +
           Rating_text(s.capacitor_rating_v) + " for 1.1 x the " +
           (s.capacitor_rating_basis == Rating_basis::Power_on ? "switch-on" : "steady") +
           " peak (mains +10 %); no load: " + Quantity(s.no_load_voltage_v, "V") + ", rating without a bleeder " +
           Rating_text(s.capacitor_rating_no_load_v);
    // bleeder_power_w is dereferenced whenever a bleeder resistance is present, so the two must be
    // set together.
    if (s.bleeder_resistance_ohm)
        out += "; bleeder " + Quantity(*s.bleeder_resistance_ohm, "Ohm") + ", " + Quantity(*s.bleeder_power_w, "W");
    out += "\n";
    out += "Output DC " + Quantity(a.output_dc_v, "V") + " at " + Quantity(a.load_current_a, "A") + ", each choke dissipates " +
           Quantity(a.choke_loss_w, "W") + "\n";
}

void Damping_lines(std::string& out, const Analysis& a) {
    const Damping& d = a.damping;
    out += "Damping resistor dissipation " + Quantity(d.resistor_power_w, "W") + "; by Cd/C:";
    for (std::size_t i = 0; i < d.options.size(); ++i)
        out += (i ? ", " : " ") + Summary_number(d.options[i].capacitance_ratio) + ": " +
               Quantity(d.options[i].resistance_ohm, "Ohm") + " " + Decibels(d.options[i].peak_gain_db);
    out += "\nDamping parts: " + Quantity(d.standard.resistance_ohm, "Ohm") + " (E24) and " +
           Microfarads(d.standard.capacitance_f) + " (" + std::string(Series_name(a.options.series)) +
           "): highest gain " + Decibels(d.standard.peak_gain_db) + ", resistor " +
           Quantity(d.standard.resistor_power_w, "W") + "\n";
}

// With no warnings this is the single line "Warnings: none". Otherwise it prints a bare
// "Warnings:" header and then one line per warning, indented by two spaces, with the code name
// followed by the text.
void Warning_lines(std::string& out, const Analysis& a) {
    out += "Warnings:";
    if (a.warnings.empty()) out += " none";
    out += "\n";
    for (const Warning& w : a.warnings)
        out += "  " + std::string(Warning_code_name(w.code)) + ": " + Warning_text(w) + "\n";
}

void Table(std::string& out, const Analysis& a) {
    // The header's columns match the row layout below. "Links" plus two spaces is 7 characters, as
    // is "%4.0f" plus the 3-character marker. "L per link  ", "C per link  ", "ripple out  ", "C
    // factor  " and "corrected C  " are 12, 12, 12, 10 and 13 characters, the widths given to
    // Column.
    out += "\nLinks  L per link  C per link  ripple out  C factor  corrected C  stored energy\n";
    bool warned = false;
    for (const Table_row& row : a.links_table) {
        // A faulted row shows only its link count; it neither sets the resonance footnote nor
        // appears in the not-recommended list below.
        if (row.fault) {
            out += Format("%4.0f", row.links) + "   calculation fault\n";
            continue;
        }
        // This is collected over all rows, so the footnote that explains the "*" is printed once,
        // below the table, and only when some row carries the mark.
        warned = warned || row.resonance_warning;
        // Takes a plain function pointer, so the captureless lambdas and Microfarads passed in
        // convert to it; an absent value prints "none".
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
    std::string excluded;
    // A second pass lists each row that is neither faulted nor Recommendable, with its reasons in
    // this order: "no correction" when there is no corrected factor, or "standard values miss in
    // the worst case" when a corrected row still misses; then every warning code other than
    // No_load_rise and Ringing; then the resonance warning. Row 3 with no correction and a
    // resonance warning gives "3 (no correction, resonance warning)", and rows are joined by "; ".
    for (const Table_row& row : a.links_table) {
        if (row.fault || Recommendable(row)) continue;
        std::string why = !row.corrected_factor        ? "no correction"
                          : row.meets_target_worst_case ? ""
                                                        : "standard values miss in the worst case";
        for (Warning_code code : row.warnings)
            if (code != Warning_code::No_load_rise && code != Warning_code::Ringing)
                why += (why.empty() ? "" : ", ") + std::string(Warning_code_name(code));
        if (row.resonance_warning) why += std::string(why.empty() ? "" : ", ") + "resonance warning";
        excluded += (excluded.empty() ? "" : "; ") + std::to_string(row.links) + " (" + why + ")";
    }
    if (!excluded.empty()) out += "Not recommended: " + excluded + "\n";
    // Both Recommended lines share this text, so the rule reads the same whether or not a row
    // qualified.
    const std::string rule =
        "the fewest links within 25 % of the least stored energy, among rows whose standard values meet the "
        "target in the worst case after correction and that warn of nothing but the no-load rise and ringing";
    out += a.recommended_links ? "Recommended: " + std::to_string(*a.recommended_links) + " links (" + rule + ")\n"
                               : "Recommended: none (no row qualifies: " + rule + ")\n";
}

}  // namespace

std::string Quantity(double value, const char* unit) { return Summary_number(value) + " " + unit; }

std::string Summary_number(double value) {
    const double magnitude = std::fabs(value);
    // Zero, infinities and NaN print through %g as they are; magnitudes below 1e-4 or from 1e7 up
    // take %.4g, which may use an exponent.
    if (magnitude == 0 || !std::isfinite(value)) return Format("%g", value);
    if (magnitude < 1e-4 || magnitude >= 1e7) return Format("%.4g", value);
    // The decimals give four significant digits. 0.064423 has floor(log10) = -2, so it gets 5
    // decimals and prints "0.06442". 472.23 has 2, so it gets 1 decimal and prints "472.2".
    // 12605.4 has 4, and the clamp at 0 gives "12605", which keeps every integer digit.
    const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(magnitude))));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Trailing zeros are stripped only when a point is present, so "12600" keeps its zeros. 0.04
    // prints "0.04000" and strips to "0.04". 10.0 prints "10.00", strips to "10." and then loses
    // the point.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// The lines come in a fixed order: design, optional resistance note, ripple check, peaks,
// correction, standard values, stress and damping. The damping, robustness, warning and table
// sections from the helpers follow, all appended to one string.
std::string Analysis_summary(const Analysis& a) {
    const Input_set& in = a.filter.Inputs;
    const Design& d = a.design;
    std::string out;
    // Only a count of 1 reads "link"; every other count, zero included, reads "links".
    out += "Design: " + std::to_string(d.links) + (d.links == 1 ? " link" : " links") + ", choke " +
           Millihenries(d.inductance_h) + " and capacitor " + Microfarads(d.capacitance_f) + " per link, load " +
           Quantity(d.load_resistance_ohm, "Ohm") + ", resonant frequency " + Quantity(d.resonant_frequency_hz, "Hz") +
           "\n";
    if (d.resonance_warning) out += "The calculation warns of a resonance at the ripple frequency.\n";
    // Printed only when a choke resistance or an ESR above zero was given.
    if (a.options.choke_resistance > 0 || a.options.esr > 0)
        out += "With " + Quantity(a.options.choke_resistance, "Ohm") + " per choke and an ESR of " +
               Quantity(a.options.esr, "Ohm") + " per capacitor.\n";
    // Both factors of the ripple frequency are shown beside it, so 2 phases at 50 Hz read "(2 x 50
    // Hz)".
    out += "Ripple at " + Quantity(d.ripple_frequency_hz, "Hz") + " (" + Format("%g", in.Phase_count) + " x " +
           Quantity(in.Ripple_frequency, "Hz") + "): " + Ripple_against(a.check.ripple_out_v, in.Ripple_out) +
           " at the output, target " +
           Quantity(in.Ripple_out, "V") + ": " + Verdict_text(a.check.meets_target) + " (attenuation " +
           Format("%.4g", a.check.attenuation) + ")\n";
    // Present only when the analysis also checked the entered frequency as the ripple's own;
    // otherwise no line is added.
    if (const auto& e = a.check_at_entered_frequency)
        out += "If " + Quantity(e->frequency_hz, "Hz") + " is the ripple's own frequency: " +
               Quantity(e->ripple_out_v, "V") + " at the output\n";
    out += "Resonance peaks above 0 dB:";
    if (a.peaks.empty()) out += " none";
    for (std::size_t i = 0; i < a.peaks.size(); ++i) out += (i ? ", " : " ") + Peak_text(a.peaks[i]);
    out += "\nHighest gain from " + Quantity(a.range_from_hz, "Hz") + " to " + Quantity(a.range_to_hz, "Hz") + ": " +
           Peak_text(a.highest) + "\n";
    // A factor of exactly 1 means no change was needed. Any other factor is printed with four
    // decimals, alongside the capacitance and ripple it gives. With no corrected design, no factor
    // up to 1000 met the target.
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
    // These helpers append after the main lines, and the order of the four calls is the order of
    // their sections in the output.
    Damping_lines(out, a);
    Robustness(out, a);
    Warning_lines(out, a);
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
