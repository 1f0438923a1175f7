// SPDX-License-Identifier: MIT
// The estimate against closed forms it must reduce to.
#include "supply/estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quimbrell::supply {
namespace {

using std::numbers::pi;

Supply Ideal(Rectifier_type type, double v) {
    Supply s;
    s.type = type;
    s.secondary_voltage_v = v;
    s.mains_frequency_hz = 50;
    s.diode = {1e-30, 1e-6, 1e-30, {}, {}, {}};  // no drop to speak of
    return s;
}

// A first choke far above the critical one: the current never stops.
analysis::Ladder Heavy_choke(double load) {
    analysis::Ladder ladder;
    ladder.links = 2;
    ladder.inductance = 10;
    ladder.capacitance = 1e-3;
    ladder.load_resistance = load;
    return ladder;
}

TEST(Supply_estimate, Continuous_current_gives_the_pulses_mean_and_harmonic) {
    const double sqrt2 = std::numbers::sqrt2, sqrt6 = std::sqrt(6.0);
    struct Case {
        Rectifier_type type;
        int m;
        double mean_per_volt;
    };
    const Case cases[] = {
        {Rectifier_type::Centre_tap, 2, 2 * sqrt2 / pi},
        {Rectifier_type::Bridge, 2, 2 * sqrt2 / pi},
        {Rectifier_type::Star, 3, 3 * sqrt2 * std::sin(pi / 3) / pi},
        {Rectifier_type::Bridge6, 6, 3 * sqrt6 / pi},
        {Rectifier_type::Twelve_pulse, 12, 6 * sqrt6 / pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Traits(c.type).name);
        const Estimate e = Estimate_supply(Ideal(c.type, 100), Heavy_choke(10));
        const double v0 = c.mean_per_volt * 100;
        EXPECT_NEAR(e.filter_input_dc_v, v0, 1e-7 * v0);
        EXPECT_NEAR(e.output_dc_v, v0, 1e-7 * v0);
        EXPECT_NEAR(e.filter_input_ripple_v, 2 * v0 / (c.m * c.m - 1), 1e-9 * v0);
        EXPECT_EQ(e.continuous_conduction, true);
    }
}

// The drops of a continuous current: diodes, windings, commutation, chokes.
TEST(Supply_estimate, Continuous_current_loses_every_drop_in_its_path) {
    Supply s = Ideal(Rectifier_type::Bridge6, 100);
    s.diode = Silicon_diode();
    s.winding_resistance_ohm = 0.1;
    s.leakage_inductance_h = 1e-4;
    analysis::Ladder ladder = Heavy_choke(10);
    ladder.choke_resistance = 0.2;
    const Estimate e = Estimate_supply(s, ladder);
    const double i = e.output_dc_v / 10;
    EXPECT_NEAR(e.load_current_a, i, 1e-12);
    const double v0 = 3 * std::sqrt(6.0) / pi * 100;
    // Two diodes and two windings in the path; 6·f·L·I of commutation.
    EXPECT_NEAR(e.filter_input_dc_v, v0 - 2 * Forward_voltage(s.diode, i) - 2 * 0.1 * i - 6 * 50 * 1e-4 * i, 1e-9);
    EXPECT_NEAR(e.output_dc_v, e.filter_input_dc_v - 2 * 0.2 * i, 1e-9);
}

// Below the critical inductance the current stops between pulses and the DC
// climbs from the mean towards the peak; a lighter load climbs further.
TEST(Supply_estimate, Stopping_current_is_noticed_and_raises_the_dc) {
    Supply s = Ideal(Rectifier_type::Bridge, 100);
    analysis::Ladder ladder = Heavy_choke(10);
    ladder.inductance = 1e-3;
    const Estimate heavy = Estimate_supply(s, ladder);
    ladder.load_resistance = 1000;
    const Estimate light = Estimate_supply(s, ladder);
    const double mean = 2 * std::numbers::sqrt2 / pi * 100, peak = std::numbers::sqrt2 * 100;
    for (const Estimate* e : {&heavy, &light}) {
        EXPECT_EQ(e->continuous_conduction, false);
        EXPECT_GT(e->filter_input_dc_v, mean);
        EXPECT_LT(e->filter_input_dc_v, peak);
        EXPECT_LT(e->conduction_share, 1);
    }
    EXPECT_GT(light.filter_input_dc_v, heavy.filter_input_dc_v);
    EXPECT_GT(light.filter_input_dc_v, 0.95 * peak);
}

// A reservoir without resistance charges to the peak and droops by its swing.
TEST(Supply_estimate, Reservoir_sits_below_the_peak_by_the_drops_and_the_swing) {
    Supply s = Ideal(Rectifier_type::Centre_tap, 100);
    s.reservoir_capacitance_f = 1.0;  // a swing of I / (m·f·C), 0.01 %
    s.winding_resistance_ohm = 1e-6;
    const Estimate e = Estimate_supply(s, Heavy_choke(100));
    EXPECT_NEAR(e.filter_input_dc_v, std::numbers::sqrt2 * 100, 0.001 * 141.4);
    EXPECT_FALSE(e.continuous_conduction.has_value());
    // More winding resistance, a wider conduction angle and less DC.
    s.winding_resistance_ohm = 5;
    EXPECT_LT(Estimate_supply(s, Heavy_choke(100)).filter_input_dc_v, 0.9 * e.filter_input_dc_v);
}

TEST(Supply_estimate, The_winding_voltage_for_a_dc_gives_that_dc) {
    for (const Rectifier_type type : {Rectifier_type::Half_wave, Rectifier_type::Bridge, Rectifier_type::Twelve_pulse}) {
        Supply s = Ideal(type, 1);
        s.diode = Silicon_diode();
        s.winding_resistance_ohm = 0.05;
        if (type == Rectifier_type::Half_wave) s.reservoir_capacitance_f = 0.01;
        const auto v = Secondary_voltage_for(s, Heavy_choke(5), 24);
        ASSERT_TRUE(v.has_value());
        s.secondary_voltage_v = *v;
        EXPECT_NEAR(Estimate_supply(s, Heavy_choke(5)).output_dc_v, 24, 1e-6);
    }
    EXPECT_FALSE(Secondary_voltage_for(Ideal(Rectifier_type::Bridge, 1), Heavy_choke(5), -1).has_value());
}

}  // namespace
}  // namespace quimbrell::supply
