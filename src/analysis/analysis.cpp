// SPDX-License-Identifier: MIT
#include "analysis/analysis.h"

#include "analysis/correction.h"
#include "analysis/filter_ladder.h"
#include "analysis/stress.h"
#include "analysis/switch_on.h"
#include "analysis/table.h"
#include "analysis/tolerance.h"
#include "analysis/warnings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quimbrell::analysis {

namespace {

constexpr double Range_below_resonance = 100;  // the response from f0 / 100 ...
constexpr double Range_above_ripple = 100;     // ... to 100 × f_r
constexpr double Damping_ratios[] = {1, 2, 4};  // Cd / C; the last one unless a smaller does nearly as well
// How many dB a smaller ratio's highest peak may exceed the largest ratio's and still be chosen.
constexpr double Damping_near_db = 1;
// The damping resistor is always rounded in E24, while the capacitors follow the series given in
// the options.
constexpr Series Damping_resistor_series = Series::E24;

// Zero is allowed; negative values, infinity and NaN (for which >= 0 is false) are refused.
bool Usable_resistance(double ohms) { return ohms >= 0 && std::isfinite(ohms); }

// The capacitance the later steps build on: corrected when there is a correction.
double Working_capacitance(const Analysis& a) {
    return a.corrected ? a.corrected->capacitance_f : a.design.capacitance_f;
}

// Attenuation is the reciprocal of the gain at the ripple frequency: a gain of 0.01 gives 100. The
// target counts as met when the output ripple equals it exactly.
void Check_design(Analysis& a, const Ladder& ladder) {
    const Input_set& in = a.filter.Inputs;
    const double gain = std::sqrt(Gain_squared(ladder, a.design.ripple_frequency_hz));
    a.check.ripple_out_v = Ripple_out(ladder, in);
    a.check.attenuation = 1 / gain;
    a.check.meets_target = a.check.ripple_out_v <= in.Ripple_out;
    // Only for more than one phase is the ripple also recorded at the frequency as entered.
    if (in.Phase_count > 1)
        a.check_at_entered_frequency = Entered_frequency_check{
            in.Ripple_frequency, Ripple(ladder, in.Ripple_frequency, in.Ripple_in)};
}

Worst_case Worst_of(const Analysis& a, const Ladder& ladder) {
    const Input_set& in = a.filter.Inputs;
    return Worst_ripple(ladder, a.design.ripple_frequency_hz, in.Ripple_in, in.Ripple_out, a.options);
}

// With no factor, a.corrected stays empty, and later steps fall back to the design capacitance.
// The corrected ripple and worst case are computed on the scaled ladder.
void Correct(Analysis& a, const Ladder& ladder) {
    const Input_set& in = a.filter.Inputs;
    const auto factor = Correction_factor(ladder, a.design.ripple_frequency_hz, in.Ripple_in, in.Ripple_out);
    if (!factor) return;
    Ladder corrected = ladder;
    corrected.capacitance *= *factor;
    a.corrected = Correction{*factor, corrected.capacitance, Ripple_out(corrected, in), Worst_of(a, corrected)};
}

// Must run after Correct, since it starts from the working capacitance. The stepped inductance and
// capacitance then replace the ladder's values before the resulting ripple is checked against the
// target.
void Choose_standard_values(Analysis& a) {
    const Input_set& in = a.filter.Inputs;
    Standard_values& s = a.standard;
    s.series = a.options.series;
    Ladder ladder = Design_ladder(a.filter, a.options);
    ladder.capacitance = Working_capacitance(a);
    const Stepped_values stepped =
        Step_standard_values(ladder, a.design.ripple_frequency_hz, in.Ripple_in, in.Ripple_out, a.options);
    ladder.inductance = s.inductance_h = stepped.inductance_h;
    ladder.capacitance = s.capacitance_f = stepped.capacitance_f;
    s.inductance_steps = stepped.inductance_steps;
    s.capacitance_steps = stepped.capacitance_steps;
    s.worst = stepped.worst;
    s.ripple_out_v = Ripple_out(ladder, in);
    s.meets_target = s.ripple_out_v <= in.Ripple_out;
}

// The hottest damping resistor's dissipation at the ripple: ½·|I_d|²·Rd.
double Damping_resistor_power(const Ladder& damped, const Input_set& in) {
    const double omega = 2 * std::numbers::pi * Ripple_frequency(in);
    // Admittance of the series Rd–Cd branch, jωCd / (1 + jωCd·Rd); each link's node voltage times
    // the input ripple gives the branch current amplitude, and ½·I²·Rd turns that amplitude into
    // mean power.
    const std::complex<double> jwc(0, omega * damped.damping_capacitance);
    const std::complex<double> admittance = jwc / (1.0 + jwc * damped.damping_resistance);
    double power = 0;
    for (const Link_state& state : Link_states(damped, Ripple_frequency(in))) {
        const double current = in.Ripple_in * std::abs(state.node_voltage * admittance);
        power = std::max(power, 0.5 * current * current * damped.damping_resistance);
    }
    return power;
}

// Damping on the working ladder (its capacitance corrected where there is a
// correction): the best Rd for each ratio Cd / C, the largest ratio unless a
// smaller one comes within 1 dB of it, and the parts to buy.
void Damp(Analysis& a, const Ladder& working) {
    const Input_set& in = a.filter.Inputs;
    std::vector<std::pair<Damping_choice, double>> choices;  // with their Cd
    // The search runs ratios 1, 2 and 4 in order, so choices and a.damping.options line up index
    // by index with Damping_ratios.
    for (const double ratio : Damping_ratios) {
        Ladder ladder = working;
        ladder.damping_capacitance = ratio * working.capacitance;
        // The largest ratio, the one usually kept, is searched finely; the others finely once chosen.
        const bool last = ratio == std::end(Damping_ratios)[-1];
        choices.emplace_back(Choose_damping(ladder, a.range_from_hz, a.range_to_hz,
                                            last ? Damping_precision::Fine : Damping_precision::Coarse),
                             ladder.damping_capacitance);
        a.damping.options.push_back({ratio, choices.back().first.resistance, choices.back().first.highest.gain_db});
    }
    const double largest_ratio_db = choices.back().first.highest.gain_db;
    std::size_t chosen = 0;
    while (choices[chosen].first.highest.gain_db > largest_ratio_db + Damping_near_db) ++chosen;
    if (chosen + 1 < choices.size()) {  // a smaller ratio kept: its damping found as finely as the largest
        Ladder ladder = working;
        ladder.damping_capacitance = choices[chosen].second;
        // Called without a precision, so the default precision applies; the stored option row is
        // updated to match.
        choices[chosen].first = Choose_damping(ladder, a.range_from_hz, a.range_to_hz);
        a.damping.options[chosen].resistance_ohm = choices[chosen].first.resistance;
        a.damping.options[chosen].peak_gain_db = choices[chosen].first.highest.gain_db;
    }
    // References into choices: the refined entry is read if one was made above.
    const auto& [choice, capacitance] = choices[chosen];
    Ladder damped = working;
    damped.damping_resistance = choice.resistance, damped.damping_capacitance = capacitance;
    a.damping.resistance_ohm = choice.resistance;
    a.damping.capacitance_f = capacitance;
    a.damping.peak_gain_db = choice.highest.gain_db;
    a.damping.peak_frequency_hz = choice.highest.frequency_hz;
    a.damping.ripple_out_v = Ripple_out(damped, in);
    a.damping.resistor_power_w = Damping_resistor_power(damped, in);

    // The standard parts get their own peak and dissipation, recomputed on the ladder with the
    // rounded Rd and Cd.
    damped.damping_resistance = Nearest_standard_value(choice.resistance, Damping_resistor_series);
    damped.damping_capacitance = Standard_value(capacitance, a.options.series);
    a.damping.standard = {damped.damping_resistance, damped.damping_capacitance,
                          Find_peaks(damped, a.range_from_hz, a.range_to_hz).highest.gain_db,
                          Damping_resistor_power(damped, in)};
}

// The switch-on peak, the no-load voltage, the bleeder and the ratings.
void Rate(Analysis& a, const Ladder& working) {
    const Input_set& in = a.filter.Inputs;
    Stress& s = a.stress;
    s.switch_on_peak_v = Switch_on_peak(working, in.Dc_voltage);
    s.no_load_voltage_v = No_load_voltage(in.Dc_voltage, in.Phase_count);
    // The bleeder is sized from the design inductance, not the standard one.
    s.bleeder_resistance_ohm = Bleeder_resistance(a.design.inductance_h, in.Phase_count, in.Ripple_frequency);
    // Computed only when a bleeder resistance was returned; the voltage is widened to double
    // before squaring.
    if (s.bleeder_resistance_ohm) s.bleeder_power_w = double(in.Dc_voltage) * in.Dc_voltage / *s.bleeder_resistance_ohm;
    Rate_capacitors(s);
}

void Warn(Analysis& a) {
    const Input_set& in = a.filter.Inputs;
    // The warnings see the largest of the five capacitances that any variant uses.
    const double capacitors[] = {a.design.capacitance_f, Working_capacitance(a), a.standard.capacitance_f,
                                 a.damping.capacitance_f, a.damping.standard.capacitance_f};
    a.warnings = Warnings({in.Phase_count, in.Ripple_frequency, in.Load_current,
                           *std::max_element(std::begin(capacitors), std::end(capacitors)),
                           Largest_current(a.stress), Required_rating_v(a.stress), a.highest.gain_db, &a.peaks,
                           a.stress.no_load_voltage_v});
}

}  // namespace

Analysis_outcome Analyse(const Input_texts& texts, Decimal_separator separator, const Options& options) {
    const Read_outcome read = Read_inputs(texts, separator);
    if (const auto* message = std::get_if<Message>(&read)) return *message;
    const Input_set& inputs = std::get<Input_set>(read);
    const float links = inputs.Link_count;
    // The link count must be a whole number from 1 to Largest_link_count, so 2.5 stops here with a
    // message. The negated form also rejects NaN.
    if (!(links >= 1 && links <= Largest_link_count && links == std::floor(links))) return Message{Link_count_message};
    if (!Usable_resistance(options.choke_resistance) || !Usable_resistance(options.esr))
        return Message{Parasitic_resistance_message};

    Design_outcome outcome = Design_filter(inputs, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) return *message;
    Analysis a;
    a.filter = std::move(std::get<Filter_design>(outcome));
    a.options = options;
    const Ladder ladder = Design_ladder(a.filter, options);
    a.design = {ladder.links,
                ladder.inductance,
                ladder.capacitance,
                ladder.load_resistance,
                a.filter.Resonant_frequency,
                Ripple_frequency(a.filter.Inputs),
                a.filter.Resonance_warning};
    // With f0 = 10 Hz and a ripple of 100 Hz, the plotted range runs from 0.1 Hz to 10 kHz.
    a.range_from_hz = a.design.resonant_frequency_hz / Range_below_resonance;
    a.range_to_hz = a.design.ripple_frequency_hz * Range_above_ripple;

    Check_design(a, ladder);
    a.worst = Worst_of(a, ladder);
    Peak_search search = Find_peaks(ladder, a.range_from_hz, a.range_to_hz);
    a.peaks = std::move(search.peaks);
    a.highest = search.highest;
    // The order matters: correction first, because standard values, stress, damping and the
    // warnings all build on the working capacitance that it may set.
    Correct(a, ladder);
    Choose_standard_values(a);
    Ladder working = ladder;
    working.capacitance = Working_capacitance(a);
    const Input_set& in = a.filter.Inputs;
    a.stress = Ladder_stress(working, in.Dc_voltage, in.Ripple_in, a.design.ripple_frequency_hz);
    Rate(a, working);
    // Each link's choke resistance is in series with the load. With 300 V, 600 Ω and three 0.5 Ω
    // chokes, the current is 300 / 601.5 ≈ 0.499 A, the output is about 299.3 V, and the loss is
    // I²·R for one choke, about 0.124 W.
    a.load_current_a = in.Dc_voltage / (ladder.load_resistance + ladder.links * ladder.choke_resistance);
    a.output_dc_v = a.load_current_a * ladder.load_resistance;
    a.choke_loss_w = a.load_current_a * a.load_current_a * ladder.choke_resistance;
    Damp(a, working);
    Warn(a);
    // The link-count table redoes the design from the same inputs for each row, independent of
    // this analysis.
    a.links_table = Link_count_table(inputs, separator, options);
    a.recommended_links = Recommended_links(a.links_table);
    return a;
}

std::string_view Variant_name(Variant variant) {
    switch (variant) {
        case Variant::Design: return "design";
        case Variant::Corrected: return "corrected";
        case Variant::Standard: return "standard";
        case Variant::Damped: return "damped";
    }
    // Reached only for a value outside the four enumerators.
    return "design";
}

// The inverse of Variant_name; an unknown name gives nullopt.
std::optional<Variant> Variant_named(std::string_view name) {
    for (Variant variant : {Variant::Design, Variant::Corrected, Variant::Standard, Variant::Damped})
        if (Variant_name(variant) == name) return variant;
    return std::nullopt;
}

// Each variant starts from a fresh design ladder. Corrected has no ladder without a correction,
// and Damped uses the working capacitance with the chosen Rd and Cd.
std::optional<Ladder> Variant_ladder(const Analysis& a, Variant variant) {
    Ladder ladder = Design_ladder(a.filter, a.options);
    switch (variant) {
        case Variant::Design: break;
        case Variant::Corrected:
            if (!a.corrected) return std::nullopt;
            ladder.capacitance = a.corrected->capacitance_f;
            break;
        case Variant::Standard:
            ladder.inductance = a.standard.inductance_h;
            ladder.capacitance = a.standard.capacitance_f;
            break;
        case Variant::Damped:
            ladder.capacitance = Working_capacitance(a);
            ladder.damping_resistance = a.damping.resistance_ohm;
            ladder.damping_capacitance = a.damping.capacitance_f;
            break;
    }
    return ladder;
}

std::vector<Response_point> Response_curve(const Analysis& a, Variant variant, int points) {
    std::vector<Response_point> curve;
    const auto ladder = Variant_ladder(a, variant);
    // Empty when the variant has no ladder or fewer than one point is asked for.
    if (!ladder || points < 1) return curve;
    const double ratio = a.range_to_hz / a.range_from_hz;
    for (int i = 0; i < points; ++i) {
        // Points are spaced evenly on a log scale, with both ends set exactly. For example, 5
        // points from 0.1 Hz to 10 kHz put point 2 at 0.1·(10⁵)^0.5 ≈ 31.6 Hz. With a single
        // point, only the lower end is produced.
        const double frequency = i == 0 ? a.range_from_hz
                                 : i == points - 1 ? a.range_to_hz
                                                   : a.range_from_hz * std::pow(ratio, double(i) / (points - 1));
        const Gain_phase response = Response_at(*ladder, frequency);
        curve.push_back({frequency, response.gain_db, response.phase_deg});
    }
    return curve;
}

}  // namespace quimbrell::analysis
