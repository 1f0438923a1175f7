// SPDX-License-Identifier: MIT
// Designs that survive real parts: the worst case over the tolerances, the
// switch-on peak, the no-load voltage and bleeder, the warnings, and the
// standard values stepped for the worst case.
#include "analysed.h"
#include "analysis/analysis.h"
#include "analysis/switch_on.h"
#include "analysis/tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quimbrell::analysis {
namespace {

using test_helpers::Analysed;

// A lightly loaded link whose resonance sits on the ripple frequency with the
// parts at their values: a point inside the grid (L·C within a few per mille
// of nominal) is the worst, far above every corner (where the resonance has
// moved away).
TEST(Tolerance, AnInteriorGridPointBeatsEveryCorner) {
    Ladder ladder;
    ladder.inductance = 0.01, ladder.load_resistance = 1000;
    const double frequency = 200;
    ladder.capacitance = 1 / (std::pow(2 * std::numbers::pi * frequency, 2) * ladder.inductance);
    const Options options;  // C −20…+20 %, L −10…+10 %
    const Worst_case worst = Worst_ripple(ladder, frequency, 1, 0.01, options);
    EXPECT_NE(0.8, worst.capacitance_factor);
    EXPECT_NE(1.2, worst.capacitance_factor);
    EXPECT_NE(0.9, worst.inductance_factor);
    EXPECT_NE(1.1, worst.inductance_factor);
    EXPECT_NEAR(1, worst.capacitance_factor * worst.inductance_factor, 0.005);
    EXPECT_GE(worst.ripple_out_v, Ripple(ladder, frequency, 1));
    EXPECT_FALSE(worst.meets_target);
    for (double c : {0.8, 1.2})
        for (double l : {0.9, 1.1}) {
            Ladder corner = ladder;
            corner.capacitance *= c, corner.inductance *= l;
            EXPECT_GT(worst.ripple_out_v, 5 * Ripple(corner, frequency, 1)) << c << " " << l;
        }
    // The grid's own factors, one-sided ranges included.
    EXPECT_EQ(0.8, Tolerance_factor({-20, 20}, 0));
    EXPECT_EQ(1.05, Tolerance_factor({-20, 20}, 5));
    EXPECT_EQ(1.2, Tolerance_factor({-20, 20}, 8));
    EXPECT_EQ(1.0, Tolerance_factor({0, 50}, 0));
    EXPECT_EQ(1.5, Tolerance_factor({0, 50}, 8));
}

// One lossless link switched on: a second-order step response damped by the
// load alone, overshooting to U·(1 + e^(−ζπ/√(1−ζ²))), ζ = √(L/C) / (2R);
// beyond critical damping no overshoot at all.
TEST(Switch_on, OneLosslessLinkByClosedForm) {
    for (const double zeta : {0.02, 0.1, 0.3, 0.6, 0.9, 1.5}) {
        Ladder ladder;
        ladder.inductance = 8.842e-3, ladder.capacitance = 472.2e-6;
        ladder.load_resistance = std::sqrt(ladder.inductance / ladder.capacitance) / (2 * zeta);
        const double u = 50;
        const double expected =
            zeta < 1 ? u * (1 + std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta))) : u;
        EXPECT_NEAR(expected, Switch_on_peak(ladder, u), 1e-4 * expected) << zeta;
    }
}

// With the choke's resistance the capacitor settles below U; with an ESR its
// terminals jump at once: the peak stays between the settled value and 2·U.
TEST(Switch_on, LossesAndManyLinksStayInBounds) {
    for (const int links : {1, 2, 3, 8, 20}) {
        Ladder ladder;
        ladder.links = links, ladder.inductance = 1e-2, ladder.capacitance = 1e-3, ladder.load_resistance = 10;
        ladder.choke_resistance = 0.2, ladder.esr = 0.05;
        const double settled = 100 * ladder.load_resistance / (ladder.load_resistance + links * 0.2);
        const double peak = Switch_on_peak(ladder, 100);
        EXPECT_GT(peak, settled) << links;
        EXPECT_LT(peak, 200) << links;
    }
}

// The method's L is the critical inductance of the entered load: the bleeder
// is the load itself. The no-load voltage is the peak of the m-pulse wave.
TEST(No_load, BleederIsTheLoadForTheMethodsOwnInductance) {
    struct Case {
        Input_texts texts;
        double no_load_per_volt;
    };
    const Case cases[] = {
        {{"7", "0.04", "50", "3", "100", "2", "3"}, std::numbers::pi / 2},
        {{"30.9", "1", "540", "20", "50", "6", "1"}, std::numbers::pi / 3},  // 6·sin(π/6) = 3
        {{"5", "0.5", "100", "2", "50", "3", "1"}, std::numbers::pi / (3 * std::sin(std::numbers::pi / 3))},
    };
    for (const Case& c : cases) {
        const Analysis a = Analysed(c.texts);
        const double u = a.filter.Inputs.Dc_voltage;
        ASSERT_TRUE(a.stress.bleeder_resistance_ohm) << c.texts[5];
        EXPECT_NEAR(a.design.load_resistance_ohm, *a.stress.bleeder_resistance_ohm, 1e-6 * a.design.load_resistance_ohm);
        EXPECT_NEAR(u * u / *a.stress.bleeder_resistance_ohm, *a.stress.bleeder_power_w, 1e-9 * u * u);
        EXPECT_NEAR(c.no_load_per_volt * u, a.stress.no_load_voltage_v, 1e-9 * u);
    }
    const Analysis half_wave = Analysed({"15", "0.2", "24", "0.5", "50", "1", "1"});
    EXPECT_FALSE(half_wave.stress.bleeder_resistance_ohm);
    EXPECT_FALSE(half_wave.stress.bleeder_power_w);
    EXPECT_NEAR(std::numbers::pi * 24, half_wave.stress.no_load_voltage_v, 1e-9);
}

// The DC drop and the heat of the chokes: U·R/(R + n·R_L) and I²·R_L each.
TEST(Dc_drop, OutputVoltageAndChokeHeat) {
    Options options;
    options.choke_resistance = 0.5, options.esr = 0.05;
    const Analysis a = Analysed({"7", "0.04", "50", "3", "100", "2", "3"}, options);
    const double r = a.design.load_resistance_ohm, current = 50 / (r + 1.5);
    EXPECT_NEAR(50 * r / (r + 1.5), a.output_dc_v, 1e-9);
    EXPECT_NEAR(current, a.load_current_a, 1e-12);
    EXPECT_NEAR(current * current * 0.5, a.choke_loss_w, 1e-9);
    // The damping resistor's heat at the ripple, as built and with the parts bought.
    EXPECT_GT(a.damping.resistor_power_w, 0);
    EXPECT_GT(a.damping.standard.resistor_power_w, 0);
}

// The engineer-flagged designs, each with its warnings.
TEST(Warnings, EveryCodeOnTheDesignThatEarnsIt) {
    struct Case {
        Input_texts texts;
        std::vector<Warning_code> expected;
    };
    using enum Warning_code;
    const Case cases[] = {
        {{"15", "0.2", "24", "0.5", "50", "1", "1"},
         {Capacitance_impractical, Current_impractical, Ringing, Single_phase_half_wave, No_load_rise}},
        {{"0.68", "0.05", "12", "1000", "50", "6", "1"}, {Capacitance_impractical, Ringing, No_load_rise}},
        {{"267", "0.5", "400", "0.2", "50", "2", "1"}, {Rating_needs_stack, Ringing, No_load_rise}},
        {{"30.9", "1", "540", "20", "50", "6", "1"}, {Rating_needs_stack, Ringing, Mains_resonance, No_load_rise}},
        {{"7", "0.04", "50", "3", "100", "2", "3"}, {Ringing, No_load_rise}},
    };
    for (const Case& c : cases) {
        const Analysis a = Analysed(c.texts);
        std::vector<Warning_code> codes;
        for (const Warning& w : a.warnings) codes.push_back(w.code);
        EXPECT_EQ(c.expected, codes) << c.texts[0] << " " << c.texts[1] << " " << c.texts[2];
        for (const Warning& w : a.warnings) EXPECT_FALSE(Warning_text(w).empty());
    }
    // No ringing once the load damps the only resonance enough.
    const Analysis damped = Analysed({"2", "1", "15", "10", "100", "2", "1"});
    for (const Warning& w : damped.warnings) EXPECT_NE(Warning_code::Ringing, w.code) << damped.highest.gain_db;
}

// With the capacitors' ESR a floor under their impedance, more capacitance
// stops helping: the worst case needs chokes three steps up; with more ESR
// not even six steps of each do it, and the smallest values stay.
TEST(Standard_values, SteppedUpTheSeriesForTheWorstCase) {
    struct Case {
        double esr;
        int inductance_steps, capacitance_steps;
        bool meets;
    };
    for (const Case& c : {Case{0.1, 3, 1, true}, Case{0.5, 0, 0, false}}) {
        Options options;
        options.esr = c.esr;
        const Analysis a = Analysed({"5", "0.1", "27", "5.3", "8000", "2", "1"}, options);
        EXPECT_EQ(c.inductance_steps, a.standard.inductance_steps) << c.esr;
        EXPECT_EQ(c.capacitance_steps, a.standard.capacitance_steps) << c.esr;
        EXPECT_EQ(c.meets, a.standard.worst.meets_target) << c.esr;
        const double start = Standard_value(a.design.inductance_h, Series::E12);
        EXPECT_EQ(Standard_value_up(start, Series::E12, c.inductance_steps), a.standard.inductance_h);
        const Worst_case again = Worst_ripple(*Variant_ladder(a, Variant::Standard), a.design.ripple_frequency_hz,
                                              a.filter.Inputs.Ripple_in, a.filter.Inputs.Ripple_out, options);
        EXPECT_EQ(again.ripple_out_v, a.standard.worst.ripple_out_v);
    }
    EXPECT_EQ(0.018, Standard_value_up(0.01, Series::E12, 3));
    EXPECT_EQ(1.0, Standard_value_up(0.68, Series::E12, 2));
    EXPECT_EQ(10, Nearest_standard_value(10.36, Series::E24));
    EXPECT_EQ(11, Nearest_standard_value(10.6, Series::E24));
    EXPECT_EQ(91, Nearest_standard_value(95, Series::E24));
    EXPECT_EQ(100, Nearest_standard_value(96, Series::E24));
}

}  // namespace
}  // namespace quimbrell::analysis
