// SPDX-License-Identifier: MIT
// One link is a second-order circuit: its step response and its answer to a
// step of the load have closed forms, which the simulation must reproduce.
#include "simulation_support.h"
#include "support/test_ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace quimbrell::test {
namespace {

using std::numbers::pi;

// The underdamped step response of one link fed from U through Rs:
// v(t) = V∞ (1 − e^(−σt) (cos ωd t + σ/ωd sin ωd t)), the choke current C dv/dt + v/R.
struct Second_order_step {
    double Final, Sigma, Omega_0, Omega_d, Capacitance, Load;

    Second_order_step(const Ladder& ladder, double source_resistance) {
        const double l = ladder.Inductance, c = ladder.Capacitance, r = ladder.Load_resistance;
        Final = ladder.Supply_voltage * r / (r + source_resistance);
        Omega_0 = std::sqrt((r + source_resistance) / (r * l * c));
        Sigma = (l + source_resistance * r * c) / (2 * r * l * c);
        Omega_d = std::sqrt(Omega_0 * Omega_0 - Sigma * Sigma);
        Capacitance = c;
        Load = r;
    }
    double Voltage(double t) const {
        return Final * (1 - std::exp(-Sigma * t) * (std::cos(Omega_d * t) + Sigma / Omega_d * std::sin(Omega_d * t)));
    }
    double Choke_current(double t) const {
        const double slope = Final * std::exp(-Sigma * t) * Omega_0 * Omega_0 / Omega_d * std::sin(Omega_d * t);
        return Capacitance * slope + Voltage(t) / Load;
    }
    double Peak_time() const { return pi / Omega_d; }
    double Peak() const { return Final * (1 + std::exp(-Sigma * Peak_time())); }
    // The largest choke current and its time, and when the output last comes
    // into ±1 %, read off the closed form on a fine grid.
    std::pair<double, double> Largest_choke_current() const {
        std::pair<double, double> largest{0, 0};
        for (double t = 0; t < 2 * Peak_time(); t += Peak_time() / 20000)
            if (Choke_current(t) > largest.first) largest = {Choke_current(t), t};
        return largest;
    }
    double Settling_time() const {
        const double envelope_end = std::log(100 * Omega_0 / Omega_d) / Sigma;  // beyond it |v − V∞| < 1 %
        double last_outside = 0;
        for (double t = 0; t < envelope_end; t += envelope_end / 2e6)
            if (std::abs(Voltage(t) - Final) > 0.01 * Final) last_outside = t;
        return last_outside;
    }
};

struct Link_case {
    const char* name;
    double inductance, capacitance, load, source_resistance;
};

// Damping ratios from about 0.05 to 0.5; f_r well above the resonance.
const Link_case Link_cases[] = {
    {"light damping", 10e-3, 1e-3, 31.6, 0},
    {"the one-link example's ratio", 33.78e-6, 149.4e-6, 5.094, 0},
    {"moderate damping", 10e-3, 1e-3, 5, 0},
    {"damped by the source resistance", 10e-3, 1e-3, 31.6, 0.5},
    {"strong damping", 10e-3, 100e-6, 20, 2},
};

Ladder One_link(const Link_case& c) {
    Ladder ladder;
    ladder.Inductance = c.inductance;
    ladder.Capacitance = c.capacitance;
    ladder.Load_resistance = c.load;
    ladder.Supply_voltage = 24;
    ladder.Ripple_frequency = 4 / (2 * pi * std::sqrt(c.inductance * c.capacitance));
    return ladder;
}

TEST(Simulation_power_on, One_link_follows_the_closed_form_step_response) {
    for (const auto& c : Link_cases) {
        SCOPED_TRACE(c.name);
        const Ladder ladder = One_link(c);
        const Second_order_step expected(ladder, c.source_resistance);
        const auto figures = Power_on_of(Simulated(Ladder_netlist(ladder), Simulation_scenario::Power_on,
                                                   c.source_resistance));
        EXPECT_NEAR(figures.Output_peak_v, expected.Peak(), 0.01 * expected.Peak());
        EXPECT_NEAR(figures.Output_peak_time_s, expected.Peak_time(), 0.01 * expected.Peak_time());
        EXPECT_NEAR(figures.Final_output_voltage, expected.Final, 1e-6 * expected.Final);
        EXPECT_NEAR(figures.Capacitor_peak_v, expected.Peak(), 0.01 * expected.Peak());
        const auto [inrush, inrush_time] = expected.Largest_choke_current();
        EXPECT_NEAR(figures.Inrush_current_a, inrush, 0.01 * inrush);
        EXPECT_NEAR(figures.Inrush_time_s, inrush_time, 0.02 * expected.Peak_time());
        ASSERT_TRUE(figures.Settling_time_s.has_value());
        const double period = 2 * pi / expected.Omega_d;
        EXPECT_NEAR(*figures.Settling_time_s, expected.Settling_time(), 0.01 * period);
        // It ran on for five periods of the resonance (the peak of |H|) after
        // settling, no longer.
        const double zeta = expected.Sigma / expected.Omega_0;
        const double resonance = expected.Omega_0 * std::sqrt(1 - 2 * zeta * zeta) / (2 * pi);
        EXPECT_NEAR(figures.Lowest_resonance_hz, resonance, 0.005 * resonance);
        EXPECT_NEAR(figures.Simulated_time_s - *figures.Settling_time_s, 5 / figures.Lowest_resonance_hz,
                    0.01 * period);
    }
}

// Overdamped, |H| has no peak: the output creeps up to U without overshoot,
// v = U (1 − (s2 e^(s1 t) − s1 e^(s2 t)) / (s2 − s1)), and the simulation
// still ends once it has stayed within 1 % long enough.
TEST(Simulation_power_on, An_overdamped_link_rises_without_overshoot_as_the_closed_form_says) {
    Ladder ladder = One_link({"overdamped", 10e-3, 1e-3, 1, 0});
    const double l = ladder.Inductance, c = ladder.Capacitance, r = ladder.Load_resistance;
    const double sigma = 1 / (2 * r * c), omega_0 = 1 / std::sqrt(l * c);
    const double s1 = -sigma + std::sqrt(sigma * sigma - omega_0 * omega_0);
    const double s2 = -sigma - std::sqrt(sigma * sigma - omega_0 * omega_0);
    const auto rise = [&](double t) { return 1 - (s2 * std::exp(s1 * t) - s1 * std::exp(s2 * t)) / (s2 - s1); };
    double low = 0, high = 100 / -s1;  // rise(t) = 0.99, by bisection
    for (int i = 0; i < 200; ++i) (rise((low + high) / 2) < 0.99 ? low : high) = (low + high) / 2;

    const auto figures = Power_on_of(Simulated(Ladder_netlist(ladder), Simulation_scenario::Power_on));
    EXPECT_LE(figures.Output_peak_v, ladder.Supply_voltage * (1 + 1e-4));
    ASSERT_TRUE(figures.Settling_time_s.has_value());
    EXPECT_NEAR(*figures.Settling_time_s, low, 0.01 * low);
    // No peak: the lowest resonance stands for the −3 dB frequency of
    // |H|² = 1 / ((1 − ω²LC)² + (ωL/R)²), the first point of the sweep (a
    // hundred a decade) at or past it.
    const double a = l * l * c * c, b = l * l / (r * r) - 2 * l * c;
    const double minus_3_db = std::sqrt((-b + std::sqrt(b * b + 4 * a)) / (2 * a)) / (2 * pi);
    EXPECT_GE(figures.Lowest_resonance_hz, minus_3_db * (1 - 1e-6));
    EXPECT_LT(figures.Lowest_resonance_hz, minus_3_db * std::pow(10, 0.01));
    EXPECT_NEAR(figures.Simulated_time_s - *figures.Settling_time_s, 5 / figures.Lowest_resonance_hz, 1e-3);
}

// A step of the load from R to 2R and back leaves U in place (no resistance
// in the path) and swings the output by x(t) = x'(0)/ωd e^(−σt) sin ωd t,
// x'(0) = ±U/(2RC), σ = 1/(2 R_new C): its extreme comes at tan ωd t = ωd/σ.
double Load_step_swing(const Ladder& ladder, double new_load) {
    const double c = ladder.Capacitance;
    const double omega_0 = 1 / std::sqrt(ladder.Inductance * c);
    const double sigma = 1 / (2 * new_load * c);
    const double omega_d = std::sqrt(omega_0 * omega_0 - sigma * sigma);
    const double t = std::atan2(omega_d, sigma) / omega_d;
    return ladder.Supply_voltage / (2 * ladder.Load_resistance * c) / omega_0 * std::exp(-sigma * t);
}

// The peak of |H| = 1 / |1 − ω²LC + jωL/R| at the full load: ω0·√(1 − 2ζ²).
double Full_load_resonance(const Ladder& ladder) {
    const double omega_0 = 1 / std::sqrt(ladder.Inductance * ladder.Capacitance);
    const double zeta = std::sqrt(ladder.Inductance / ladder.Capacitance) / (2 * ladder.Load_resistance);
    return omega_0 * std::sqrt(1 - 2 * zeta * zeta) / (2 * pi);
}

TEST(Simulation_load_step, One_link_swings_as_the_closed_form_says) {
    for (const auto& c : Link_cases) {
        if (c.source_resistance != 0) continue;
        SCOPED_TRACE(c.name);
        const Ladder ladder = One_link(c);
        const auto figures = Load_step_of(Simulated(Ladder_netlist(ladder), Simulation_scenario::Load_step));
        const double u = ladder.Supply_voltage;
        const double rise = Load_step_swing(ladder, 2 * ladder.Load_resistance);
        const double fall = Load_step_swing(ladder, ladder.Load_resistance);
        EXPECT_NEAR(figures.Output_max_v - u, rise, 0.01 * rise);
        EXPECT_NEAR(u - figures.Output_min_v, fall, 0.01 * fall);
        EXPECT_LT(figures.Step_down_time_s, figures.Output_max_time_s);
        EXPECT_LT(figures.Output_max_time_s, figures.Step_up_time_s);
        EXPECT_LT(figures.Step_up_time_s, figures.Output_min_time_s);
        EXPECT_TRUE(figures.Settling_times_s[0].has_value());
        EXPECT_TRUE(figures.Settling_times_s[1].has_value());
        EXPECT_NEAR(figures.Lowest_resonance_hz, Full_load_resonance(ladder), 0.005 * Full_load_resonance(ladder));
    }
}

// With a ripple on the supply the load step must keep it whole: each stage
// continues the source's ripple where the one before left it, so that at
// rest before each step the output's ripple is the steady
// state's of that stage's load, in amplitude and in phase against the
// source, A·H with H = 1 / (1 − ω²LC + jωL/R). The extremes are those of
// the swing after the step, with the ripple on top, never the start of the
// ripple before it.
std::complex<double> Ripple_fit(const Simulation_waveforms& waves, double frequency, double end) {
    // Least squares of v = m + a·sin ωt + b·cos ωt over the last two periods before `end`.
    const double omega = 2 * pi * frequency;
    double normal[3][4] = {};
    for (std::size_t i = 0; i < waves.Time.size(); ++i) {
        const double t = waves.Time[i];
        if (t < end - 2 / frequency || t > end) continue;
        const double row[3] = {1, std::sin(omega * t), std::cos(omega * t)};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) normal[r][c] += row[r] * row[c];
            normal[r][3] += row[r] * waves.Output_voltage[i];
        }
    }
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 3; ++r)
            if (r != p) {
                const double factor = normal[r][p] / normal[p][p];
                for (int c = 0; c < 4; ++c) normal[r][c] -= factor * normal[p][c];
            }
    return {normal[1][3] / normal[1][1], normal[2][3] / normal[2][2]};
}

TEST(Simulation_load_step, The_ripple_runs_on_through_the_steps_as_the_steady_state_says) {
    Ladder ladder = One_link(Link_cases[0]);
    ladder.Ripple_in = 5;
    const auto result = Simulated(Ladder_netlist(ladder), Simulation_scenario::Load_step);
    const auto figures = Load_step_of(result);
    const double omega = 2 * pi * ladder.Ripple_frequency;
    const auto steady = [&](double load) {
        return ladder.Ripple_in /
               std::complex<double>(1 - omega * omega * ladder.Inductance * ladder.Capacitance, omega * ladder.Inductance / load);
    };
    const struct {
        const char* when;
        double end, load;
    } rests[] = {{"before the step down", figures.Step_down_time_s, ladder.Load_resistance},
                 {"before the step up", figures.Step_up_time_s, 2 * ladder.Load_resistance}};
    const auto& waves = result.Waveforms;
    for (const auto& rest : rests) {
        SCOPED_TRACE(rest.when);
        const std::complex<double> expected = steady(rest.load);
        const std::complex<double> measured = Ripple_fit(waves, ladder.Ripple_frequency, rest.end);
        EXPECT_LT(std::abs(measured - expected), 0.03 * std::abs(expected)) << measured << " against " << expected;
        // The next stage starts from this state: the capacitor's voltage, the
        // output, goes on without a jump (a step is at most a hundredth of a
        // ripple period: the ripple moves it by no more than 2π/100 of its amplitude).
        const auto at = std::find(waves.Time.begin(), waves.Time.end(), rest.end) - waves.Time.begin();
        ASSERT_LT(std::size_t(at + 1), waves.Time.size());
        EXPECT_LT(std::abs(waves.Output_voltage[at + 1] - waves.Output_voltage[at]), 0.1 * std::abs(expected));
    }
    const double u = ladder.Supply_voltage;
    const double rise = Load_step_swing(ladder, 2 * ladder.Load_resistance);
    const double fall = Load_step_swing(ladder, ladder.Load_resistance);
    const double ripple = std::abs(steady(2 * ladder.Load_resistance));
    EXPECT_GT(ripple, 0.1 * rise);  // the ripple is no rounding error beside the swing
    EXPECT_NEAR(figures.Output_max_v - u, rise, ripple + 0.01 * rise);
    EXPECT_NEAR(u - figures.Output_min_v, fall, ripple + 0.01 * fall);
    // With the ripple on top the lowest point may come in the swing after the
    // first step already, but never before it.
    EXPECT_LT(figures.Step_down_time_s, figures.Output_max_time_s);
    EXPECT_LT(figures.Output_max_time_s, figures.Step_up_time_s);
    EXPECT_LT(figures.Step_down_time_s, figures.Output_min_time_s);
}

}  // namespace
}  // namespace quimbrell::test
