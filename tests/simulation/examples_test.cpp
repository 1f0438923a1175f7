// SPDX-License-Identifier: MIT
// The three example designs switched on, and the same circuits run through
// the ngspice program in batch mode as an independent check.
#include "simulation_support.h"
#include "support/process.h"
#include "support/test_ladder.h"

#include <gtest/gtest.h>

#include <regex>

namespace quimbrell::test {
namespace {

using testing_support::Run_process;
using testing_support::Temporary_folder;
using testing_support::Write_file;

// Each row holds one example design's expected switch-on output peak and the time it occurs. The
// simulated figures must match within 0.2 % and 1 %.
struct Example_case {
    Example example;
    double peak_v;       // measured with ngspice; the three-link one is 89 V, +78 %
    double peak_time_s;
};

const Example_case Example_cases[] = {
    {Example::One_link, 50.36, 0.224e-3},
    {Example::Two_links, 26.95, 10.29e-3},
    {Example::Three_links, 89.00, 11.11e-3},
};

TEST(Simulation_power_on, Each_example_overshoots_as_measured_and_settles_to_the_steady_ripple) {
    for (const auto& c : Example_cases) {
        SCOPED_TRACE(testing::Message() << "example " << static_cast<int>(c.example));
        const Ladder ladder = Example_ladder(c.example);
        const auto figures = Power_on_of(Simulated(Example_netlist(c.example), Simulation_scenario::Power_on));
        // For the three-link row the 0.2 % band is 89 × 0.002 = ±0.178 V. Its time band is 11.11
        // ms × 0.01 = ±0.11 ms.
        EXPECT_NEAR(figures.Output_peak_v, c.peak_v, 0.002 * c.peak_v);
        EXPECT_NEAR(figures.Output_peak_time_s, c.peak_time_s, 0.01 * c.peak_time_s);
        EXPECT_GE(figures.Capacitor_peak_v, figures.Output_peak_v);
        // ASSERT stops the whole test, and not just this example, if an example never settles.
        ASSERT_TRUE(figures.Settling_time_s.has_value());
        // Settled, the ripple is the steady state's: ngspice's AC analysis
        // and the ladder's chain matrices, within 5 % (it comes to 0.2 %).
        const double steady = ladder.Ripple_in * Ladder_gain(ladder, ladder.Ripple_frequency);
        // The AC figure and the chain-matrix gain must agree almost exactly. The transient ripple
        // measured from the curve gets 5 %.
        EXPECT_NEAR(figures.Ac_ripple_out_v, steady, 1e-6 * steady);
        ASSERT_TRUE(figures.Ripple_out_v.has_value());
        EXPECT_NEAR(*figures.Ripple_out_v, steady, 0.05 * steady);
        EXPECT_GE(figures.Ripple_periods, 20);
    }
}

// The power-on deck written by hand for the ngspice program: the same
// elements, the step and the ripple in series, the peaks measured by ngspice.
struct Batch_peaks {
    double output_v = 0, output_time_s = 0, choke_a = 0;
};

// Rewrites the netlist into a deck of its own, runs ngspice on it in batch mode and reads the
// output's peak, its time and the L1 current peak from the printed measurements. A peak that is
// not found stays 0.
Batch_peaks Run_batch(const std::string& netlist, const Ladder& ladder, double source_resistance, double stop_time) {
    std::string deck = netlist;
    const std::string u = std::to_string(ladder.Supply_voltage);
    // The PWL raises the supply from 0 to its full value in 1 µs: the switch-on step.
    std::string source = "V1 s 0 DC " + u + " PWL(0 0 1u " + u + ")\n";
    // With a positive resistance, the node x sits between the ripple source and Rs. Zero or less
    // joins the ripple source straight to in, with no resistor.
    if (source_resistance > 0) {
        source += "Vr x s SIN(0 " + std::to_string(ladder.Ripple_in) + " " + std::to_string(ladder.Ripple_frequency) + ")\n";
        source += "Rs x in " + std::to_string(source_resistance) + "\n";
    } else {
        source += "Vr in s SIN(0 " + std::to_string(ladder.Ripple_in) + " " + std::to_string(ladder.Ripple_frequency) + ")\n";
    }
    // One hundredth of a ripple period, for example 50 µs at 200 Hz. It is used both as the print
    // step and as the largest time step.
    const double step = 1 / (100 * ladder.Ripple_frequency);
    // Only a source line starting "V1 in 0" is replaced. Otherwise the deck keeps its own source.
    deck = std::regex_replace(deck, std::regex("V1 in 0 [^\n]*\n"), source);
    // Everything from .save up to .end becomes the transient run. The control block measures the
    // peaks and then quits with status 0.
    deck = std::regex_replace(deck, std::regex("\\.save [^\n]*\n(\\.[^\n]*\n)*\\.end\n"),
                              ".tran " + std::to_string(step) + " " + std::to_string(stop_time) + " 0 " +
                                  std::to_string(step) + "\n.control\nrun\nmeas tran vpk MAX v(out)\n"
                                  "meas tran ipk MAX i(L1)\nquit 0\n.endc\n.end\n");
    Temporary_folder folder;
    Write_file(folder / "power-on.cir", deck);
    const auto run = Run_process(NGSPICE_PROGRAM, {"-b", folder / "power-on.cir"});
    EXPECT_EQ(run.status, 0) << run.err;
    Batch_peaks peaks;
    std::smatch match;
    const std::string number = "([-+0-9.eE]+)";
    // ngspice prints the measurement as "vpk = value at= time": the value goes to group 1 and its
    // time to group 2.
    if (std::regex_search(run.out, match, std::regex("vpk\\s*=\\s*" + number + "\\s+at=\\s*" + number))) {
        peaks.output_v = std::stod(match[1]);
        peaks.output_time_s = std::stod(match[2]);
    }
    if (std::regex_search(run.out, match, std::regex("ipk\\s*=\\s*" + number))) peaks.choke_a = std::stod(match[1]);
    // A value still at 0 means the vpk line was not found in the output.
    EXPECT_GT(peaks.output_v, 0) << "no peak in ngspice's output:\n" << run.out << run.err;
    return peaks;
}

// The in-process simulation and ngspice's own batch run must give the same peaks. The cases
// include a source resistance and lossy chokes and capacitors.
TEST(Simulation_power_on, The_ngspice_program_in_batch_mode_finds_the_same_peaks) {
    struct Case {
        const char* name;
        Example example;
        double source_resistance;
        // The choke resistance and ESR are zero unless a case sets them.
        double choke_resistance = 0, esr = 0;
    };
    const Case cases[] = {
        {"one link", Example::One_link, 0},
        {"two links", Example::Two_links, 0},
        {"three links", Example::Three_links, 0},
        {"three links behind 1 ohm", Example::Three_links, 1},
        {"three lossy links", Example::Three_links, 0, 0.3, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string netlist = Example_netlist(c.example, c.choke_resistance, c.esr);
        const auto figures = Power_on_of(Simulated(netlist, Simulation_scenario::Power_on, c.source_resistance));
        // The batch run stops at the simulated time of the in-process run, so both cover the same
        // span.
        const auto batch = Run_batch(netlist, Example_ladder(c.example), c.source_resistance, figures.Simulated_time_s);
        EXPECT_NEAR(figures.Output_peak_v, batch.output_v, 0.01 * batch.output_v);
        EXPECT_NEAR(figures.Output_peak_time_s, batch.output_time_s, 0.01 * batch.output_time_s);
        // The inrush current is compared with the largest L1 current ngspice found.
        EXPECT_NEAR(figures.Inrush_current_a, batch.choke_a, 0.01 * batch.choke_a);
    }
}

}  // namespace
}  // namespace quimbrell::test
