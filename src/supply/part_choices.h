// SPDX-License-Identifier: MIT
// The parts a simulated supply asks for: the diodes' repetitive reverse
// voltage (1.5 × 1.1 × the reverse peak: mains 10 % high, and a margin), their
// average forward current (twice the mean) and surge current (the switch-on
// peak), and the transformer's rating.
#pragma once

namespace quimbrell::supply {

struct Part_choices {
    double diode_reverse_v = 0;  // V_RRM at least
    double diode_average_a = 0;  // I_F(AV) at least
    double diode_surge_a = 0;    // I_FSM at least
    double transformer_va = 0;
};

inline Part_choices Choose_parts(double reverse_peak_v, double diode_mean_a, double switch_on_diode_peak_a,
                                 double transformer_va) {
    return {1.5 * 1.1 * reverse_peak_v, 2 * diode_mean_a, switch_on_diode_peak_a, transformer_va};
}

}  // namespace quimbrell::supply
