// SPDX-License-Identifier: MIT
#include "supply/rectifier.h"

#include <cmath>
#include <numbers>

namespace quimbrell::supply {

// Traits indexes this table by the enumerator's value, so each row must sit at its type's position
// in Rectifier_type. The columns are type, name, phases (m), windings, diodes per path, windings
// per path and commutation factor. For example, the bridge row gives 2 pulses, one winding, two
// diodes and one winding in each path, and a factor of 4.
const std::vector<Rectifier_traits>& All_rectifiers() {
    static const std::vector<Rectifier_traits> table = {
        {Rectifier_type::Half_wave, "half-wave", 1, 1, 1, 1, 1},
        {Rectifier_type::Centre_tap, "centre-tap", 2, 2, 1, 1, 2},
        {Rectifier_type::Bridge, "bridge", 2, 1, 2, 1, 4},
        {Rectifier_type::Star, "star", 3, 3, 1, 1, 3},
        {Rectifier_type::Bridge6, "bridge6", 6, 3, 2, 2, 6},
        {Rectifier_type::Twelve_pulse, "twelve-pulse", 12, 6, 4, 4, 12},
    };
    return table;
}

// There is no bounds check: the cast value is used directly as the row index. A new enumerator
// therefore needs a row at the same position in All_rectifiers.
const Rectifier_traits& Traits(Rectifier_type type) { return All_rectifiers()[static_cast<std::size_t>(type)]; }

// A linear search for an exact, case-sensitive match of the whole name, so "Bridge" finds nothing.
// An unknown name gives nullopt.
std::optional<Rectifier_type> Rectifier_named(std::string_view name) {
    for (const auto& traits : All_rectifiers())
        if (traits.name == name) return traits.type;
    return std::nullopt;
}

// Rows are joined in table order. For example, phases 2 gives "centre-tap or bridge", and phases 4
// matches no row and gives an empty string.
std::string Rectifier_names_for(int phases) {
    std::string names;
    for (const auto& traits : All_rectifiers())
        if (traits.phases == phases) names += (names.empty() ? "" : " or ") + std::string(traits.name);
    return names;
}

double Pulse_peak(Rectifier_type type, double v) {
    const double amplitude = std::numbers::sqrt2 * v;
    // The default case covers half-wave, centre-tap, bridge and star, whose pulse is one winding's
    // amplitude √2·v. For example, 10 V RMS gives 14.14 V.
    switch (type) {
        case Rectifier_type::Bridge6: return std::numbers::sqrt3 * amplitude;  // line to line
        // Two line-to-line caps 30° apart add to one cap 30° wide.
        case Rectifier_type::Twelve_pulse: return 2 * std::cos(std::numbers::pi / 12) * std::numbers::sqrt3 * amplitude;
        default: return amplitude;
    }
}

double Ideal_mean(Rectifier_type type, double v) {
    const int m = Traits(type).phases;
    const double peak = Pulse_peak(type, v);
    // The general formula is skipped for m = 1 because sin(π/1) is zero and would give a mean of
    // 0. For example, a bridge (m = 2) fed with 10 V has mean (2/π)·1·14.14 = 9.00 V.
    if (m == 1) return peak / std::numbers::pi;
    return m / std::numbers::pi * std::sin(std::numbers::pi / m) * peak;
}

}  // namespace quimbrell::supply
