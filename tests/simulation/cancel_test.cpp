// SPDX-License-Identifier: MIT
// Progress reports and cancelling a running simulation; the limits that end
// a simulation whose output never settles.
#include "simulation_support.h"
#include "support/test_ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

namespace quimbrell::test {
namespace {

// The three-link example fed at its lowest resonance: the output swings far
// beyond ±1 % for ever, so the simulation runs to its 2 s limit.
Ladder Never_settling() {
    Ladder ladder = Example_ladder(Example::Three_links);
    ladder.Ripple_frequency = 34.3;
    return ladder;
}

TEST(Simulation_limits, An_output_that_never_settles_stops_at_the_time_limit) {
    const Ladder ladder = Never_settling();
    const auto result = Simulated(Ladder_netlist(ladder), Simulation_scenario::Power_on);
    const auto figures = Power_on_of(result);
    EXPECT_FALSE(figures.Settling_time_s.has_value());
    EXPECT_DOUBLE_EQ(figures.Simulated_time_s, Max_circuit_time);
    // The ripple of the last five resonance periods is the steady state's.
    ASSERT_TRUE(figures.Ripple_out_v.has_value());
    const double steady = ladder.Ripple_in * Ladder_gain(ladder, ladder.Ripple_frequency);
    EXPECT_NEAR(*figures.Ripple_out_v, steady, 0.05 * steady);
    EXPECT_GT(*figures.Ripple_out_v, 0.01 * ladder.Supply_voltage);
}

// f_r of 1 MHz asks for 100 points a microsecond: the points run out
// after 4 ms, long before the 50 Hz resonance has settled.
Ladder Fine_time_step() {
    Ladder ladder;
    ladder.Inductance = 10e-3;
    ladder.Capacitance = 1e-3;
    ladder.Load_resistance = 20;
    ladder.Supply_voltage = 12;
    ladder.Ripple_frequency = 1e6;
    return ladder;
}

TEST(Simulation_limits, A_fine_time_step_stops_at_the_point_limit) {
    const Ladder ladder = Fine_time_step();
    const auto result = Simulated(Ladder_netlist(ladder), Simulation_scenario::Power_on);
    EXPECT_EQ(result.Waveforms.Time.size(), std::size_t(Max_points));
    EXPECT_EQ(result.Waveforms.Output_voltage.size(), std::size_t(Max_points));
    EXPECT_EQ(result.Waveforms.First_choke_current.size(), std::size_t(Max_points));
    const auto figures = Power_on_of(result);
    EXPECT_FALSE(figures.Settling_time_s.has_value());
    EXPECT_NEAR(figures.Simulated_time_s, Max_points / (100 * 1e6), 1e-4);  // a hundred steps per ripple period
    // The resonance lies five decades below the ripple, still inside the AC
    // sweep: the peak of |H| = 1 / |1 − ω²LC + jωL/R|, at ω0·√(1 − 2ζ²).
    const double omega_0 = 1 / std::sqrt(ladder.Inductance * ladder.Capacitance);
    const double zeta = std::sqrt(ladder.Inductance / ladder.Capacitance) / (2 * ladder.Load_resistance);
    const double resonance = omega_0 * std::sqrt(1 - 2 * zeta * zeta) / (2 * std::numbers::pi);
    EXPECT_NEAR(figures.Lowest_resonance_hz, resonance, 0.005 * resonance);
}

TEST(Simulation_progress, Rises_from_0_to_1_and_the_waveforms_are_whole) {
    for (const auto scenario : {Simulation_scenario::Power_on, Simulation_scenario::Load_step}) {
        SCOPED_TRACE(static_cast<int>(scenario));
        std::vector<double> reports;
        const auto outcome = Simulate({Circuit(Example_netlist(Example::Three_links)), scenario, 0},
                                      [&](double fraction) { reports.push_back(fraction); });
        ASSERT_TRUE(std::holds_alternative<Simulation_result>(outcome));
        ASSERT_GE(reports.size(), 2u);
        EXPECT_EQ(reports.front(), 0);
        EXPECT_EQ(reports.back(), 1);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        const auto& waves = std::get<Simulation_result>(outcome).Waveforms;
        EXPECT_TRUE(std::is_sorted(waves.Time.begin(), waves.Time.end()));
        EXPECT_EQ(std::adjacent_find(waves.Time.begin(), waves.Time.end()), waves.Time.end());
        ASSERT_EQ(waves.Capacitors.size(), 3u);
        for (const auto& capacitor : waves.Capacitors) EXPECT_EQ(capacitor.Voltage.size(), waves.Time.size());
        EXPECT_EQ(waves.Capacitors[2].Name, "C3");
        EXPECT_EQ(waves.First_choke, "L1");
    }
}

// A load step runs three stages, each a third of the bar: a run that ends by
// its point limit reports each stage up to the end of its third, in order.
TEST(Simulation_progress, A_load_step_fills_each_third_in_turn) {
    std::vector<double> reports;
    const auto outcome = Simulate({Circuit(Ladder_netlist(Fine_time_step())), Simulation_scenario::Load_step, 0},
                                  [&](double fraction) { reports.push_back(fraction); });
    ASSERT_TRUE(std::holds_alternative<Simulation_result>(outcome));
    // A third of the points each; a stage after the first drops its first point, the last one's.
    EXPECT_EQ(std::get<Simulation_result>(outcome).Waveforms.Time.size(), std::size_t(3 * (Max_points / 3) - 2));
    for (const double end : {1 / 3.0, 2 / 3.0, 1.0}) {
        SCOPED_TRACE(end);
        const auto near_end = std::find_if(reports.begin(), reports.end(),
                                           [&](double r) { return r >= end - 0.08 && r < end; });
        EXPECT_NE(near_end, reports.end()) << testing::PrintToString(reports);
    }
    EXPECT_EQ(reports.back(), 1);
    EXPECT_LT(reports[reports.size() - 2], 1);
    // Each stage goes on from where the one before ended: the bar never
    // stands still while points come in.
    std::size_t same = 1, longest = 1;
    for (std::size_t i = 1; i < reports.size(); ++i) longest = std::max(longest, same = reports[i] == reports[i - 1] ? same + 1 : 1);
    EXPECT_LE(longest, 2u) << testing::PrintToString(reports);
}

// The run must outlast several progress reports (about ten a second), or
// it could end before a report lets the test cancel it: the longest one.
TEST(Simulation_cancel, Stops_a_running_simulation_and_ngspice_works_on) {
    const std::string netlist = Ladder_netlist(Fine_time_step());
    enum class When { Before_start, From_the_progress_report, From_another_thread };
    for (const When when : {When::Before_start, When::From_the_progress_report, When::From_another_thread}) {
        for (const auto scenario : {Simulation_scenario::Power_on, Simulation_scenario::Load_step}) {
            SCOPED_TRACE(testing::Message() << "when " << static_cast<int>(when) << ", scenario "
                                            << static_cast<int>(scenario));
            std::atomic<bool> cancel = when == When::Before_start;
            std::atomic<bool> running = false;
            std::jthread canceller;
            if (when == When::From_another_thread)
                canceller = std::jthread([&] {
                    while (!running) std::this_thread::yield();
                    cancel = true;
                });
            const auto outcome = Simulate(
                {Circuit(netlist), scenario, 0},
                [&](double fraction) {
                    if (fraction > 0) running = true;
                    if (fraction > 0 && when == When::From_the_progress_report) cancel = true;
                },
                &cancel);
            running = true;
            EXPECT_TRUE(std::holds_alternative<Simulation_cancelled>(outcome));
        }
    }
    const auto figures = Power_on_of(Simulated(Example_netlist(Example::Three_links),
                                               Simulation_scenario::Power_on));
    EXPECT_NEAR(figures.Output_peak_v, 89.0, 0.2);
}

}  // namespace
}  // namespace quimbrell::test
