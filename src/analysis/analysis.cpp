// SPDX-License-Identifier: MIT
#include "analysis.h"

#include "correction.h"
#include "filter_ladder.h"
#include "stress.h"
#include "table.h"

#include <cmath>

namespace quimbrell::analysis {

namespace {

constexpr double Range_below_resonance = 100;  // the response from f0 / 100 ...
constexpr double Range_above_ripple = 100;     // ... to 100 × f_r
constexpr double Damping_capacitance_ratio = 4;

bool Usable_resistance(double ohms) { return ohms >= 0 && std::isfinite(ohms); }

// The capacitance the later steps build on: corrected when there is a correction.
double Working_capacitance(const Analysis& a) {
    return a.corrected ? a.corrected->capacitance_f : a.design.capacitance_f;
}

void Check_design(Analysis& a, const Ladder& ladder) {
    const Input_set& in = a.filter.Inputs;
    const double gain = std::sqrt(Gain_squared(ladder, a.design.ripple_frequency_hz));
    a.check.ripple_out_v = Ripple_out(ladder, in);
    a.check.attenuation = 1 / gain;
    a.check.meets_target = a.check.ripple_out_v <= in.Ripple_out;
    if (in.Phase_count > 1)
        a.check_at_entered_frequency = Entered_frequency_check{
            in.Ripple_frequency, Ripple(ladder, in.Ripple_frequency, in.Ripple_in)};
}

void Correct(Analysis& a, const Ladder& ladder) {
    const Input_set& in = a.filter.Inputs;
    const auto factor = Correction_factor(ladder, a.design.ripple_frequency_hz, in.Ripple_in, in.Ripple_out);
    if (!factor) return;
    Ladder corrected = ladder;
    corrected.capacitance *= *factor;
    a.corrected = Correction{*factor, corrected.capacitance, Ripple_out(corrected, in)};
}

void Choose_standard_values(Analysis& a) {
    const Input_set& in = a.filter.Inputs;
    a.standard.series = a.options.series;
    a.standard.inductance_h = Standard_value(a.design.inductance_h, a.options.series);
    a.standard.capacitance_f = Standard_value(Working_capacitance(a), a.options.series);
    a.standard.ripple_out_v = Ripple_out(*Variant_ladder(a, Variant::Standard), in);
    a.standard.meets_target = a.standard.ripple_out_v <= in.Ripple_out;
}

// Damping on the working ladder (its capacitance corrected where there is a correction).
void Damp(Analysis& a, Ladder ladder) {
    ladder.damping_capacitance = Damping_capacitance_ratio * ladder.capacitance;
    const Damping_choice choice = Choose_damping(ladder, a.range_from_hz, a.range_to_hz);
    ladder.damping_resistance = choice.resistance;
    a.damping = {choice.resistance, ladder.damping_capacitance, choice.highest.gain_db,
                 choice.highest.frequency_hz, Ripple_out(ladder, a.filter.Inputs)};
}

}  // namespace

Analysis_outcome Analyse(const Input_texts& texts, Decimal_separator separator, const Options& options) {
    const Read_outcome read = Read_inputs(texts, separator);
    if (const auto* message = std::get_if<Message>(&read)) return *message;
    const Input_set& inputs = std::get<Input_set>(read);
    const float links = inputs.Link_count;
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
    a.range_from_hz = a.design.resonant_frequency_hz / Range_below_resonance;
    a.range_to_hz = a.design.ripple_frequency_hz * Range_above_ripple;

    Check_design(a, ladder);
    Peak_search search = Find_peaks(ladder, a.range_from_hz, a.range_to_hz);
    a.peaks = std::move(search.peaks);
    a.highest = search.highest;
    Correct(a, ladder);
    Choose_standard_values(a);
    Ladder working = ladder;
    working.capacitance = Working_capacitance(a);
    a.stress = Ladder_stress(working, a.filter.Inputs.Dc_voltage, a.filter.Inputs.Ripple_in,
                             a.design.ripple_frequency_hz);
    Damp(a, working);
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
    return "design";
}

std::optional<Variant> Variant_named(std::string_view name) {
    for (Variant variant : {Variant::Design, Variant::Corrected, Variant::Standard, Variant::Damped})
        if (Variant_name(variant) == name) return variant;
    return std::nullopt;
}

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
    if (!ladder || points < 1) return curve;
    const double ratio = a.range_to_hz / a.range_from_hz;
    for (int i = 0; i < points; ++i) {
        const double frequency = i == 0 ? a.range_from_hz
                                 : i == points - 1 ? a.range_to_hz
                                                   : a.range_from_hz * std::pow(ratio, double(i) / (points - 1));
        const Gain_phase response = Response_at(*ladder, frequency);
        curve.push_back({frequency, response.gain_db, response.phase_deg});
    }
    return curve;
}

}  // namespace quimbrell::analysis
