// SPDX-License-Identifier: MIT
#include "analysis/tolerance.h"

namespace quimbrell::analysis {

double Tolerance_factor(const Tolerance_range& range, int i) {
    return 1 + (range.low_pct + (range.high_pct - range.low_pct) * i / Tolerance_grid_steps) / 100;
}

namespace {

// The ladder at grid point (i, j): every capacitor (and damping capacitor) ×
// the i-th capacitance factor, every choke × the j-th inductance factor.
Ladder Off_value(Ladder ladder, const Options& options, int i, int j) {
    const double c = Tolerance_factor(options.capacitor_tolerance, i);
    ladder.capacitance *= c;
    ladder.damping_capacitance *= c;
    ladder.inductance *= Tolerance_factor(options.inductor_tolerance, j);
    return ladder;
}

// Whether every grid point meets the target: stops at the first that misses,
// starting from the low corner, where the parts' resonances come nearest.
bool Meets_in_worst_case(const Ladder& ladder, double frequency, double amplitude, double target,
                         const Options& options) {
    for (int i = 0; i <= Tolerance_grid_steps; ++i)
        for (int j = 0; j <= Tolerance_grid_steps; ++j)
            if (!(Ripple(Off_value(ladder, options, i, j), frequency, amplitude) <= target)) return false;
    return true;
}

}  // namespace

Worst_case Worst_ripple(const Ladder& ladder, double frequency, double amplitude, double target,
                        const Options& options) {
    Worst_case worst;
    worst.ripple_out_v = -1;
    for (int i = 0; i <= Tolerance_grid_steps; ++i)
        for (int j = 0; j <= Tolerance_grid_steps; ++j) {
            const double ripple = Ripple(Off_value(ladder, options, i, j), frequency, amplitude);
            if (ripple > worst.ripple_out_v)
                worst = {ripple, Tolerance_factor(options.capacitor_tolerance, i),
                         Tolerance_factor(options.inductor_tolerance, j), false};
        }
    worst.meets_target = worst.ripple_out_v <= target;
    return worst;
}

Stepped_values Step_standard_values(Ladder ladder, double frequency, double amplitude, double target,
                                    const Options& options) {
    const double inductance = Standard_value(ladder.inductance, options.series);
    const double capacitance = Standard_value(ladder.capacitance, options.series);
    const auto values = [&](int inductance_steps, int capacitance_steps) {
        ladder.inductance = Standard_value_up(inductance, options.series, inductance_steps);
        ladder.capacitance = Standard_value_up(capacitance, options.series, capacitance_steps);
        return Stepped_values{ladder.inductance, ladder.capacitance, inductance_steps, capacitance_steps, {}};
    };
    Stepped_values chosen = values(0, 0);  // when no step does it: the smallest values, as they miss
    [&] {
        for (int l = 0; l <= Largest_standard_steps; ++l)
            for (int c = 0; c <= Largest_standard_steps; ++c) {
                const Stepped_values tried = values(l, c);
                if (Meets_in_worst_case(ladder, frequency, amplitude, target, options)) {
                    chosen = tried;
                    return;
                }
            }
    }();
    ladder.inductance = chosen.inductance_h, ladder.capacitance = chosen.capacitance_f;
    chosen.worst = Worst_ripple(ladder, frequency, amplitude, target, options);
    return chosen;
}

}  // namespace quimbrell::analysis
