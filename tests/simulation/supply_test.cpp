// SPDX-License-Identifier: MIT
// The whole supply through ngspice: the output DC of each rectifier against
// its closed form, and the library's run of each example against the
// ngspice program running the same deck.
#include "simulation_support.h"
#include "simulation/supply_deck.h"
#include "simulation/supply_simulation.h"
#include "support/process.h"
#include "support/supply_examples.h"
#include "support/test_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace quimbrell::test {
namespace {

using supply::Rectifier_type;
using testing_support::Run_process;
using testing_support::Temporary_folder;
using testing_support::Write_file;

// Reports a failure; in any other case that is not a result, it returns an empty Supply_result,
// whose checks then fail.
Supply_result Simulated_supply(const Supply_request& request) {
    auto outcome = Simulate_supply(request);
    if (const auto* failure = std::get_if<Simulation_failure>(&outcome))
        ADD_FAILURE() << "simulation failed: " << failure->Message;
    if (auto* result = std::get_if<Supply_result>(&outcome)) return std::move(*result);
    return {};
}

// A diode whose drop is small: a Schottky with a large saturation current.
const supply::Diode_model Low_drop{1e-2, 1.05, 1e-3, {}, {}, {}};

// The drop comes from the diode equation solved for voltage: n·kT/q·ln(I/Is + 1) + I·Rs, taken at
// 300.15 K. There kT/q is about 25.9 mV.
double Drop(double current) {
    const double thermal = 1.380649e-23 * 300.15 / 1.602176634e-19;
    return Low_drop.n * thermal * std::log(current / Low_drop.is + 1) + current * Low_drop.rs;
}

// With a choke well above the critical one the current never stops, and the
// output DC is the m-pulse waveform's mean less the path's diode drops at
// the load current; the half-wave rectifier, which cannot conduct
// continuously through a choke, charges a large reservoir to its peak.
TEST(Supply_simulation, Output_dc_is_the_closed_form_for_each_rectifier) {
    using std::numbers::pi;
    const double v = 40, r = 10, sqrt6 = std::sqrt(6.0);
    struct Case {
        Rectifier_type type;
        double ideal;  // V, lossless
        int diodes;    // in the conducting path
    };
    // The lossless DC for v = 40 V RMS. Half-wave charges to the peak, √2·40 ≈ 56.57 V. Centre-tap
    // and bridge give 2√2/π·40 ≈ 36.01 V. The six-pulse bridge gives 3√6/π·40 ≈ 93.56 V, and
    // twelve-pulse twice that.
    const Case cases[] = {
        {Rectifier_type::Half_wave, std::numbers::sqrt2 * v, 1},
        {Rectifier_type::Centre_tap, 2 * std::numbers::sqrt2 / pi * v, 1},
        {Rectifier_type::Bridge, 2 * std::numbers::sqrt2 / pi * v, 2},
        {Rectifier_type::Star, 3 * std::sin(pi / 3) / pi * std::numbers::sqrt2 * v, 1},
        {Rectifier_type::Bridge6, 3 / pi * sqrt6 * v, 2},
        {Rectifier_type::Twelve_pulse, 6 / pi * sqrt6 * v, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(supply::Traits(c.type).name);
        const bool half_wave = c.type == Rectifier_type::Half_wave;
        Ladder ladder{1, 0.1, 2e-3, r, 1, 1, 50};
        Supply_request request;
        request.Supply = Example_supply(c.type, v, 0, 0, half_wave ? 0.5 : 0);
        request.Supply.diode = Low_drop;
        request.Supply.diode_name = "custom";
        request.Filter = Circuit(Ladder_netlist(ladder));
        const Supply_result result = Simulated_supply(request);
        EXPECT_TRUE(result.Settled);
        double expected = c.ideal;
        // A fixed-point iteration. The drop depends on the load current, which depends on the
        // output it lowers, so each pass recomputes the drop at the previous estimate. Because the
        // drop grows only logarithmically, five passes settle well within the 1 % tolerance.
        for (int k = 0; k < 5; ++k) expected = c.ideal - c.diodes * Drop(expected / ladder.Load_resistance);
        EXPECT_NEAR(result.Steady.Output_dc_v, expected, 0.01 * expected);
        // Skipped for half-wave, whose reservoir makes the current stop between charges.
        if (!half_wave) {
            EXPECT_EQ(result.Steady.Continuous_conduction, true);
        }
    }
}

// The ngspice program's run of the same deck, read back by wrdata.
simulation::Supply_traces Program_run(const supply::Supply& s, const simulation::Supply_deck& deck, double stop) {
    const auto& v = deck.Vectors;
    std::vector<std::string> names = {v.Input, v.Output, v.Diode_current, v.Diode_anode, v.Diode_cathode};
    // Maps each deck vector to what wrdata accepts: a name ending in "#branch" (7 characters)
    // becomes i(...), an @ device value stays as is, and any other name is a node, v(...).
    const auto vector_name = [](const std::string& name) {
        // Branch currents as i(...), nodes as v(...), device values as they are.
        if (name.ends_with("#branch")) return "i(" + name.substr(0, name.size() - 7) + ")";
        if (name.starts_with("@")) return name;
        return "v(" + name + ")";
    };
    for (const auto& n : v.Winding_currents) names.push_back(n);
    for (const auto& n : v.Choke_currents) names.push_back(n);
    Temporary_folder folder;
    std::string text;
    // Leaves out .end so the control block can follow the circuit, then adds .end again last.
    for (const auto& line : deck.Lines)
        if (line != ".end") text += line + "\n";
    // The same transient command as the library run, stopped at the given time. wr_singlescale
    // makes wrdata write one time column followed by the vectors in order.
    text += ".control\nset wr_singlescale\n" + simulation::Supply_transient_command(s, stop, Supply_max_points) +
            "\nwrdata " + folder / "out.dat";
    for (const auto& n : names) text += " " + vector_name(n);
    text += "\nquit 0\n.endc\n.end\n";
    Write_file(folder / "supply.cir", text);
    const auto run = Run_process(NGSPICE_PROGRAM, {"-b", folder / "supply.cir"});
    EXPECT_EQ(run.status, 0) << run.err;
    simulation::Supply_traces t;
    t.Winding_currents.resize(v.Winding_currents.size());
    t.Choke_currents.resize(v.Choke_currents.size());
    std::ifstream in(folder / "out.dat");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        double time = 0;
        std::vector<double> values(names.size());
        // Lines that do not begin with a number are skipped.
        if (!(words >> time)) continue;
        for (auto& x : values) words >> x;
        t.Time.push_back(time);
        std::size_t k = 0;
        // Values are taken in the order of names: the five fixed vectors, then the windings, then
        // the chokes. These three loops must keep that order.
        for (auto* series : {&t.Input, &t.Output, &t.Diode_current, &t.Diode_anode, &t.Diode_cathode})
            series->push_back(values[k++]);
        for (auto& series : t.Winding_currents) series.push_back(values[k++]);
        for (auto& series : t.Choke_currents) series.push_back(values[k++]);
    }
    return t;
}

TEST(Supply_simulation, The_ngspice_program_running_the_same_deck_agrees_for_every_example) {
    for (const auto& example : Supply_examples()) {
        SCOPED_TRACE(example.name);
        const std::string netlist = Example_filter_netlist(example);
        const Supply_result result = Simulated_supply({example.supply, Circuit(netlist), 0});
        ASSERT_GT(result.Traces.Time.size(), 100u);
        const auto filter = std::get<simulation::Filter_netlist>(simulation::Read_filter_netlist(netlist));
        const auto deck = simulation::Build_supply_deck(example.supply, filter);
        // Stopping at the library's simulated time makes both runs cover the same span.
        const auto program = Program_run(example.supply, deck, result.Simulated_time_s);
        ASSERT_GT(program.Time.size(), 100u);
        const int m = supply::Traits(example.supply.type).phases;
        // The same figure code runs on the program's traces at 50 Hz and m phases. Any difference
        // therefore comes from the traces alone.
        const auto theirs = simulation::Steady_figures(program, 50, m, example.supply.secondary_voltage_v,
                                                       example.supply.reservoir_capacitance_f.has_value());
        const auto& ours = result.Steady;
        // The tolerance is a share of the program's value, for example 2e-4 of 12 V, which is 2.4
        // mV.
        const auto near = [](double a, double b, double share) { EXPECT_NEAR(a, b, share * std::abs(b)); };
        near(ours.Output_dc_v, theirs.Output_dc_v, 2e-4);
        near(ours.Filter_input_dc_v, theirs.Filter_input_dc_v, 2e-4);
        near(ours.Filter_input_ripple_v, theirs.Filter_input_ripple_v, 0.01);
        near(ours.Output_ripple_v, theirs.Output_ripple_v, 0.02);
        near(ours.Diode_current_peak_a, theirs.Diode_current_peak_a, 0.01);
        near(ours.Diode_current_rms_a, theirs.Diode_current_rms_a, 0.005);
        near(ours.Diode_reverse_voltage_peak_v, theirs.Diode_reverse_voltage_peak_v, 0.002);
        near(ours.Winding_current_rms_a, theirs.Winding_current_rms_a, 0.005);
        near(ours.Transformer_va, theirs.Transformer_va, 0.005);
        EXPECT_EQ(ours.Continuous_conduction, theirs.Continuous_conduction);
        // The program's largest output over the whole run stands for the library's switch-on peak.
        const double program_peak = *std::max_element(program.Output.begin(), program.Output.end());
        near(result.Switch_on.Output_peak_v, program_peak, 0.002);
    }
}

}  // namespace
}  // namespace quimbrell::test
