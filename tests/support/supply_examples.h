// SPDX-License-Identifier: MIT
// Six example supplies, one of each rectifier, as a user would enter them:
// the seven texts, the variant and the supply options, with the winding
// voltage `--secondary-voltage auto` finds for the DC text.
#pragma once

#include "analysis/analysis.h"
#include "analysis/netlist.h"
#include "supply/rectifier.h"

#include <array>
#include <string>

namespace quimbrell::test {

// The seven texts follow the order of Input_texts. Only the half-wave example overrides the Design
// variant, using Damped.
struct Supply_example {
    const char* name;
    supply::Supply supply;
    std::array<const char*, 7> texts;
    analysis::Variant variant = analysis::Variant::Design;
};

// The reservoir is assigned only when positive, so the default of zero leaves Supply's own
// default. The diode is never set, so each example keeps Supply's default diode.
inline supply::Supply Example_supply(supply::Rectifier_type type, double v, double r, double l,
                                     double reservoir = 0) {
    supply::Supply s;
    s.type = type;
    s.secondary_voltage_v = v;
    s.mains_frequency_hz = 50;
    s.winding_resistance_ohm = r;
    s.leakage_inductance_h = l;
    if (reservoir > 0) s.reservoir_capacitance_f = reservoir;
    return s;
}

inline const std::array<Supply_example, 6>& Supply_examples() {
    using supply::Rectifier_type;
    // The array is built once, on the first call, so the returned reference stays valid for the
    // whole run.
    static const std::array<Supply_example, 6> examples = {{
        {"half-wave, reservoir, damped filter", Example_supply(Rectifier_type::Half_wave, 18.65, 2, 0, 1e-3),
         {"4", "0.1", "24", "0.05", "50", "1", "2"}, analysis::Variant::Damped},
        {"centre-tap valve supply", Example_supply(Rectifier_type::Centre_tap, 452.1, 50, 0),
         {"280", "0.5", "400", "0.15", "50", "2", "1"}},
        {"bridge 12 V 5 A", Example_supply(Rectifier_type::Bridge, 15.02, 0, 0), {"8", "0.05", "12", "5", "50", "2", "2"}},
        {"star 48 V 10 A", Example_supply(Rectifier_type::Star, 42.74, 0.05, 0.2e-3),
         {"12", "0.1", "48", "10", "50", "3", "1"}},
        {"bridge6 110 V 20 A, reservoir", Example_supply(Rectifier_type::Bridge6, 48.2, 0.02, 0.1e-3, 4.7e-3),
         {"10", "0.1", "110", "20", "50", "6", "1"}},
        {"twelve-pulse 600 V 50 A", Example_supply(Rectifier_type::Twelve_pulse, 130.83, 0.01, 0.05e-3),
         {"10", "0.5", "600", "50", "50", "12", "1"}},
    }};
    return examples;
}

// std::get throws when Analyse returns an error instead of an Analysis, so a bad example text
// makes the test fail loudly rather than quietly.
inline analysis::Analysis Example_analysis(const Supply_example& example) {
    Input_texts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = example.texts[i];
    return std::get<analysis::Analysis>(analysis::Analyse(texts, Decimal_separator::dot()));
}

inline std::string Example_filter_netlist(const Supply_example& example) {
    // This relies on Netlist producing a deck for the example's variant, because the result is
    // dereferenced directly.
    return *analysis::Netlist(Example_analysis(example), example.variant);
}

}  // namespace quimbrell::test
