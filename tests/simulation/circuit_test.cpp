// SPDX-License-Identifier: MIT
// The circuit the simulation runs, taken from the analysis' ladder as data,
// against the netlist the analysis exports for the same variant read back:
// the decks ngspice is given must be the same, line for line, so that the
// command line's simulation and a user's run of the exported netlist agree.
#include "analysis/analysis.h"
#include "analysis/netlist.h"
#include "simulation/filter_netlist.h"
#include "simulation/supply_deck.h"
#include "support/supply_examples.h"

#include <gtest/gtest.h>

namespace quimbrell::test {
namespace {

using simulation::Deck_settings;
using simulation::Filter_netlist;

// Parses the exported text back into a circuit. On a parse error it records a failure with the
// reader's message, and std::get then throws std::bad_variant_access, which ends the test.
Filter_netlist Read(const std::string& netlist) {
    auto read = simulation::Read_filter_netlist(netlist);
    if (const auto* message = std::get_if<std::string>(&read)) ADD_FAILURE() << *message;
    return std::get<Filter_netlist>(std::move(read));
}

TEST(Simulation_circuit, The_ladder_as_data_gives_the_decks_of_its_exported_netlist) {
    // Every pair of decks is compared under three deck settings: the defaults, and two others that
    // set the source form, the numbers, the lists and the last flag differently.
    const Deck_settings settings[] = {
        {},  // switched on, no source resistance
        {simulation::Source_form::Switched_on, 0.1, 12.5, 0, {}, {}, true},
        {simulation::Source_form::Steady, 0, 25, 37.5, {1.5, 2.5, 3.5}, {10, 20, 30, 40, 50, 60}, false},
    };
    // Each example is analysed twice: once lossless, and once with a choke resistance of 0.05 and
    // an ESR of 0.02.
    const struct {
        double choke_resistance, esr;
    } resistances[] = {{0, 0}, {0.05, 0.02}};
    // Counts the variant ladders that were actually compared.
    int compared = 0;
    for (const Example example : {Example::One_link, Example::Two_links, Example::Three_links})
        for (const auto& r : resistances) {
            const auto texts = Example_texts(example, Decimal_separator::dot());
            // The analysis takes seven text views, which point into `texts`. So `texts` must
            // outlive the call to Analyse.
            const Input_texts views{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
            analysis::Options options;
            options.choke_resistance = r.choke_resistance;
            options.esr = r.esr;
            const auto outcome = analysis::Analyse(views, Decimal_separator::dot(), options);
            ASSERT_TRUE(std::holds_alternative<analysis::Analysis>(outcome));
            const auto& a = std::get<analysis::Analysis>(outcome);
            for (const analysis::Variant variant : {analysis::Variant::Design, analysis::Variant::Corrected,
                                                    analysis::Variant::Standard, analysis::Variant::Damped}) {
                const auto ladder = analysis::Variant_ladder(a, variant);
                // A variant that has no ladder is skipped and not counted.
                if (!ladder) continue;
                SCOPED_TRACE(std::string(analysis::Variant_name(variant)) + " of example " +
                             std::to_string(static_cast<int>(example)) + ", R_L " + std::to_string(r.choke_resistance));
                const Input_set& in = a.filter.Inputs;
                // Builds the circuit straight from the analysis' numbers, without any text in
                // between.
                const Filter_netlist data =
                    simulation::Ladder_circuit(*ladder, in.Dc_voltage, in.Ripple_in, a.design.ripple_frequency_hz);
                // Uses Exact values, so the numbers read back can be compared with plain equality.
                const Filter_netlist text = Read(*analysis::Netlist(a, variant, analysis::Netlist_values::Exact));
                EXPECT_EQ(data.Supply_voltage, text.Supply_voltage);
                EXPECT_EQ(data.Ripple_amplitude, text.Ripple_amplitude);
                EXPECT_EQ(data.Ripple_frequency, text.Ripple_frequency);
                EXPECT_EQ(data.Load_resistance, text.Load_resistance);
                for (const Deck_settings& s : settings)
                    EXPECT_EQ(simulation::Deck_lines(data, s), simulation::Deck_lines(text, s));
                for (const auto& supply : Supply_examples())
                    EXPECT_EQ(simulation::Build_supply_deck(supply.supply, data).Lines,
                              simulation::Build_supply_deck(supply.supply, text).Lines);
                ++compared;
            }
        }
    // Three examples times two resistance sets gives six analyses. Reaching 18 means at least
    // three of the four variants had a ladder on average.
    EXPECT_GE(compared, 18);
}

}  // namespace
}  // namespace quimbrell::test
