// SPDX-License-Identifier: MIT
#include "analysis/filter_ladder.h"

namespace quimbrell::analysis {

// The link count is cast to int from the inputs; the choke resistance and ESR come only from the
// options, so the default options give a ladder with both at zero.
Ladder Design_ladder(const Filter_design& filter, const Options& options) {
    Ladder ladder;
    ladder.links = static_cast<int>(filter.Inputs.Link_count);
    ladder.inductance = filter.Inductance;
    ladder.capacitance = filter.Capacitance;
    ladder.load_resistance = filter.Load_resistance;
    ladder.choke_resistance = options.choke_resistance;
    ladder.esr = options.esr;
    return ladder;
}

// For example, 6 phases at 50 Hz give 300 Hz.
double Ripple_frequency(const Input_set& inputs) {
    return static_cast<double>(inputs.Phase_count) * inputs.Ripple_frequency;
}

double Ripple_out(const Ladder& ladder, const Input_set& inputs) {
    return Ripple(ladder, Ripple_frequency(inputs), inputs.Ripple_in);
}

}  // namespace quimbrell::analysis
