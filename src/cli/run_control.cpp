// SPDX-License-Identifier: MIT
#include "cli/run_control.h"

#include <cstdio>

namespace quimbrell::cli {

Progress_function Progress_lines(bool wanted) {
    if (!wanted) return {};
    // `last` starts at -1, so the first call (0 %) prints; the percentage is truncated, so 0.999
    // prints 99 and only 1.0 prints 100.
    return [last = -1](double fraction) mutable {
        const int percent = static_cast<int>(fraction * 100);
        if (percent == last) return;
        last = percent;
        std::fprintf(stderr, "progress %d\n", percent);
        std::fflush(stderr);
    };
}

simulation::Filter_netlist Filter_circuit(const analysis::Analysis& a, const analysis::Ladder& ladder) {
    const Input_set& in = a.filter.Inputs;
    // The source is the DC voltage with the input ripple on top, at the design's ripple frequency.
    return simulation::Ladder_circuit(ladder, in.Dc_voltage, in.Ripple_in, a.design.ripple_frequency_hz);
}

}  // namespace quimbrell::cli
