// SPDX-License-Identifier: MIT
#include "analysis/warnings.h"

#include "analysis/stress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quimbrell::analysis {

namespace {

// Magnitudes of 1000 and above are printed without decimals, smaller ones to three significant
// digits. For example, 1234.6 becomes "1235" and 0.012345 becomes "0.0123".
std::string Figure(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, std::fabs(value) >= 1000 ? "%.0f" : "%.3g", value);
    return buffer;
}

// A peak within the band around the frequency (Hz), if there is one.
const Peak* Peak_near(const std::vector<Peak>& peaks, double frequency) {
    // The band scales with the frequency, and the first peak found in list order is returned.
    for (const Peak& p : peaks)
        if (std::fabs(p.frequency_hz - frequency) <= Mains_resonance_band * frequency) return &p;
    return nullptr;
}

}  // namespace

// RMS capacitor ripple currents and choke peak currents go into one maximum. Warnings compares it
// against a multiple of the load current.
double Largest_current(const Stress& s) {
    double largest = 0;
    for (double a : s.capacitor_ripple_current_a_rms) largest = std::max(largest, a);
    for (double a : s.choke_current_peak_a) largest = std::max(largest, a);
    return largest;
}

double Required_rating_v(const Stress& s) {
    // A steady peak of 400 V and a switch-on peak of 350 V require 1.1·400 = 440 V.
    return Mains_margin * std::max(s.capacitor_voltage_peak_v, s.switch_on_peak_v);
}

std::vector<Warning> Warnings(const Warning_figures& f) {
    // The checks run in a fixed order, and No_load_rise is always appended last.
    std::vector<Warning> warnings;
    if (f.largest_capacitance_f > Largest_practical_capacitance_f)
        warnings.push_back({Warning_code::Capacitance_impractical, f.largest_capacitance_f});
    if (f.largest_current_a > Largest_practical_current_ratio * f.load_current_a)
        warnings.push_back({Warning_code::Current_impractical, f.largest_current_a});
    // Written as a negation, so a NaN required rating also raises the warning.
    if (!(f.required_rating_v <= Largest_single_rating_v))
        warnings.push_back({Warning_code::Rating_needs_stack, f.required_rating_v});
    if (f.highest_gain_db > Ringing_gain_db) warnings.push_back({Warning_code::Ringing, f.highest_gain_db});
    // Only three or more phases are checked, and only when a peak list is supplied. The supply
    // frequency is tried before twice it, so at most one resonance warning results.
    if (f.phases >= 3 && f.peaks) {
        const Peak* near = Peak_near(*f.peaks, f.frequency_hz);
        if (!near) near = Peak_near(*f.peaks, 2 * f.frequency_hz);
        if (near) warnings.push_back({Warning_code::Mains_resonance, near->frequency_hz});
    }
    // Below two phases counts as single-phase half-wave, matching No_load_voltage and
    // Bleeder_resistance.
    if (f.phases < 2) warnings.push_back({Warning_code::Single_phase_half_wave, f.phases});
    warnings.push_back({Warning_code::No_load_rise, f.no_load_voltage_v});
    return warnings;
}

std::string_view Rating_basis_name(Rating_basis basis) {
    // Any basis other than Power_on is named "steady".
    return basis == Rating_basis::Power_on ? "switch_on" : "steady";
}

std::string_view Warning_code_name(Warning_code code) {
    // These names are the codes' fixed text forms, one per enumerator.
    switch (code) {
        case Warning_code::Capacitance_impractical: return "capacitance_impractical";
        case Warning_code::Current_impractical: return "current_impractical";
        case Warning_code::Rating_needs_stack: return "rating_needs_stack";
        case Warning_code::Ringing: return "ringing";
        case Warning_code::Mains_resonance: return "mains_resonance";
        case Warning_code::Single_phase_half_wave: return "single_phase_half_wave";
        case Warning_code::No_load_rise: return "no_load_rise";
    }
    return "no_load_rise";
}

std::string Warning_text(const Warning& w) {
    // Formatted once for the messages that quote the value as given. The capacitance message
    // instead rescales farads to µF before formatting.
    const std::string v = Figure(w.value);
    switch (w.code) {
        case Warning_code::Capacitance_impractical:
            return "a capacitor of " + Figure(w.value * 1e6) +
                   " µF: over 100 000 µF is no part one can buy; take more links or a larger ripple target";
        case Warning_code::Current_impractical:
            return "a capacitor ripple current or choke peak of " + v +
                   " A, over 10 times the load current: the parts would be impractical";
        case Warning_code::Rating_needs_stack:
            return "capacitors for " + v +
                   " V: above 450 V no single electrolytic does it; electrolytics in series with balancing "
                   "resistors, or film capacitors";
        case Warning_code::Ringing:
            return "the response peaks at +" + v +
                   " dB: the filter rings when switched on and amplifies disturbances there; fit the damping";
        case Warning_code::Mains_resonance:
            return "a resonance at " + v +
                   " Hz, within 20 % of the supply frequency or twice it: unbalanced phases put ripple there";
        // This message quotes no figure, so the stored phase count is not shown.
        case Warning_code::Single_phase_half_wave:
            return "one phase, half-wave: the ripple is at the supply frequency itself and the transformer "
                   "carries the DC current";
        case Warning_code::No_load_rise:
            return "choke input: at a load lighter than the bleeder the output rises toward " + v +
                   " V; fit the bleeder or rate the capacitors for it";
    }
    return {};
}

}  // namespace quimbrell::analysis
