// SPDX-License-Identifier: MIT
#include "analysis/stress.h"

#include "analysis/warnings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quimbrell::analysis {

namespace {

// Kept ascending because Capacitor_rating relies on std::lower_bound. A required 320 V gives 350
// V, and an exact 450 V stays 450 V.
constexpr double Ratings[] = {6.3, 10,  16,  25,  35,  50,  63,  80,  100, 160,
                              200, 250, 315, 350, 400, 450, 500, 630, 800, 1000};
// Applied to the steady peak only by Capacitor_rating_with_power_on. Rate_capacitors uses
// Mains_margin instead.
constexpr double Rating_margin = 1.2;

}  // namespace

std::optional<double> Capacitor_rating(double voltage) {
    const auto rating = std::lower_bound(std::begin(Ratings), std::end(Ratings), voltage);
    // Past the last entry, so the voltage is above 1000 V and no single standard rating covers it.
    if (rating == std::end(Ratings)) return std::nullopt;
    return *rating;
}

Power_on_rating Capacitor_rating_with_power_on(double steady_peak_v, double power_on_peak_v) {
    Power_on_rating rating;
    rating.required_v = Rating_margin * steady_peak_v;
    // The power-on peak takes over only when strictly larger. For a steady 300 V the requirement
    // is 360 V; a 400 V power-on peak raises it to 400 V, and the basis becomes Power_on.
    if (power_on_peak_v > rating.required_v) {
        rating.required_v = power_on_peak_v;
        rating.basis = Rating_basis::Power_on;
    }
    rating.rating_v = Capacitor_rating(rating.required_v);
    return rating;
}

Stress Ladder_stress(const Ladder& ladder, double dc_voltage, double amplitude, double frequency) {
    // The same DC current flows through every choke in series and then through the load.
    const double dc_current = dc_voltage / (ladder.load_resistance + ladder.links * ladder.choke_resistance);
    Stress stress;
    int link = 0;
    for (const Link_state& state : Link_states(ladder, frequency)) {
        ++link;
        // Link counts from 1, so node i has dropped across i choke resistances.
        const double node_dc = dc_voltage - link * dc_current * ladder.choke_resistance;
        // The state values are scaled by `amplitude`, and the peak is kept as the largest over all
        // nodes.
        stress.capacitor_voltage_peak_v =
            std::max(stress.capacitor_voltage_peak_v, node_dc + amplitude * std::abs(state.node_voltage));
        // Dividing by √2 turns the sinusoidal peak into its rms value.
        stress.capacitor_ripple_current_a_rms.push_back(amplitude * std::abs(state.capacitor_current) /
                                                        std::numbers::sqrt2);
        stress.choke_current_peak_a.push_back(dc_current + amplitude * std::abs(state.choke_current));
    }
    return stress;
}

void Rate_capacitors(Stress& stress) {
    // A tie stays Steady. Required_rating_v takes the larger of both peaks either way.
    const bool switch_on = stress.switch_on_peak_v > stress.capacitor_voltage_peak_v;
    stress.capacitor_rating_basis = switch_on ? Rating_basis::Power_on : Rating_basis::Steady;
    stress.capacitor_rating_v = Capacitor_rating(Required_rating_v(stress));
    stress.capacitor_rating_no_load_v = Capacitor_rating(Mains_margin * stress.no_load_voltage_v);
}

double No_load_voltage(double dc_voltage, double phases) {
    // For m = 2 the formula gives π/2·U ≈ 1.571·U. For m = 3 it gives π/(3·0.866)·U ≈ 1.209·U.
    if (phases < 2) return std::numbers::pi * dc_voltage;
    return std::numbers::pi / (phases * std::sin(std::numbers::pi / phases)) * dc_voltage;
}

std::optional<double> Bleeder_resistance(double inductance, double phases, double frequency) {
    if (phases < 2) return std::nullopt;
    // For m = 2 this is L·2·3·ω/2 = 3·ω·L.
    return inductance * phases * (phases * phases - 1) * (2 * std::numbers::pi * frequency) / 2;
}

}  // namespace quimbrell::analysis
