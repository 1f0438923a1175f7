// SPDX-License-Identifier: MIT
// The figures read off curves, against curves with closed forms; and SPICE
// number texts.
#include "simulation/filter_netlist.h"
#include "simulation/waveform_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quimbrell::simulation {
namespace {

using std::numbers::pi;

// Unevenly spaced points, as ngspice's accepted steps are.
std::vector<double> Uneven_times(double end, double step) {
    std::vector<double> times;
    for (double t = 0; t < end; t += step * (0.6 + 0.4 * std::sin(37 * t / step) * std::sin(37 * t / step)))
        times.push_back(t);
    times.push_back(end);
    return times;
}

TEST(Settle_tracker, Finds_where_a_decaying_swing_last_enters_the_band) {
    // v = 1 − e^(−t) cos(2π t): it last leaves ±1 % near the extreme before
    // ln(100) ≈ 4.6 s and is back inside where |e^(−t) cos 2πt| = 0.01.
    const auto v = [](double t) { return 1 - std::exp(-t) * std::cos(2 * pi * t); };
    double entry = 0;
    for (double t = 0; t < 6; t += 1e-6)
        if (std::abs(v(t) - 1) > 0.01) entry = t;
    for (const double window : {0.5, 10.0}) {
        SCOPED_TRACE(window);
        Settle_tracker tracker(1, 0.01, window);
        double settled_at = -1;
        for (const double t : Uneven_times(8, 0.005))
            if (tracker.Add(t, v(t)) && settled_at < 0) settled_at = t;
        EXPECT_NEAR(tracker.Entry_time(), entry, 1e-4);
        if (window < 8 - entry) {
            EXPECT_TRUE(tracker.Settled());
            EXPECT_NEAR(settled_at, entry + window, 0.01);
        } else {
            EXPECT_FALSE(tracker.Settled());
        }
    }
}

TEST(Ripple_amplitude, Measures_the_ripple_beside_a_constant_and_a_slower_decaying_swing) {
    // 50 V, a 35 Hz swing of 0.5 V decaying with 0.1 s, the 200 Hz ripple
    // of 0.064 V: the swing is eight times the ripple at the window's start.
    const double f = 200, ripple = 0.064;
    const auto v = [&](double t) {
        return 50 + 0.5 * std::exp(-t / 0.1) * std::cos(2 * pi * 35 * t) + ripple * std::sin(2 * pi * f * t + 1);
    };
    std::vector<double> times = Uneven_times(0.3, 1 / (100 * f)), values;
    for (double t : times) values.push_back(v(t));
    const auto measured = Ripple_amplitude(times, values, f, 0.146);
    ASSERT_TRUE(measured.has_value());
    EXPECT_EQ(measured->Periods, 29);
    EXPECT_NEAR(measured->Amplitude, ripple, 0.005 * ripple);
    // A span shorter than one ripple period gives nothing.
    EXPECT_FALSE(Ripple_amplitude(times, values, f, 0.9 / f).has_value());
}

TEST(Spice_number, Reads_scale_suffixes_and_ignores_units) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"50", 50},        {"+3", 3},          {"-2.5", -2.5},      {".5", 0.5},         {"8.84e-3", 8.84e-3},
        {"4.7u", 4.7e-6},  {"470uF", 470e-6},  {"1M", 1e-3},        {"1meg", 1e6},       {"2.2K", 2.2e3},
        {"10n", 10e-9},    {"3p", 3e-12},      {"1f", 1e-15},       {"1g", 1e9},         {"1t", 1e12},
        {"2mil", 50.8e-6}, {"5V", 5},          {"abc", std::nullopt}, {"", std::nullopt}, {"1e400", std::nullopt},
        {"nan", std::nullopt}, {"1.5.2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = Parse_spice_number(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

}  // namespace
}  // namespace quimbrell::simulation
