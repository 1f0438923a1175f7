// SPDX-License-Identifier: MIT
// The filter's circuit as the simulation holds it, and the decks ngspice runs
// for a scenario: the same elements, with the source and the load replaced.
// The circuit comes from the analysis' ladder as data (Ladder_circuit); a
// netlist written by hand, as the tests write them, is read into it by
// Read_filter_netlist.
#pragma once

#include "analysis/ladder.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quimbrell::simulation {

// An inductor or a capacitor, kept apart so that a deck can give it an
// initial condition.
struct Reactive_element {
    std::string Name;   // as written
    std::string Node_plus, Node_minus;  // lower case, as ngspice names them
    std::string Value;  // the value token as written
    std::string Rest;   // further parameters as written, without IC=
};

struct Filter_netlist {
    double Supply_voltage = 0;    // V1's DC value
    double Ripple_amplitude = 0;  // V1's SIN amplitude
    double Ripple_frequency = 0;  // V1's SIN frequency
    double Load_resistance = 0;   // Rload
    std::string Load_plus, Load_minus;  // Rload's nodes
    std::vector<std::string> Kept_lines;  // every other line the decks repeat
    std::vector<Reactive_element> Inductors, Capacitors;  // in netlist order
    std::vector<std::string> Nodes;  // every node name used, lower case
    std::vector<std::string> Names;  // every element name used, lower case
};

using Netlist_outcome = std::variant<Filter_netlist, std::string>;

// The ladder's circuit, element for element as the analysis' netlist writes
// it with every value exact (analysis::Ladder_elements), behind a source of
// `supply_voltage` with a ripple of `ripple_amplitude` at `ripple_frequency`
// and before the load: nothing is written as text and read back.
Filter_netlist Ladder_circuit(const analysis::Ladder& ladder, double supply_voltage, double ripple_amplitude,
                              double ripple_frequency);

// Reads a netlist; a Russian message when it is not a filter of the expected
// shape. The first line is the title, as in every SPICE file.
Netlist_outcome Read_filter_netlist(std::string_view text);

// A SPICE number: digits, optional exponent and scale suffix (T G MEG K M MIL
// U N P F, any case); letters after it are units and ignored.
std::optional<double> Parse_spice_number(std::string_view text);

// The source of a deck.
enum class Source_form {
    Switched_on,  // 0 → U in 1 µs at t = 0 (its DC value U is the final state)
    Steady,       // U throughout
};

struct Deck_settings {
    Source_form Source = Source_form::Switched_on;
    double Source_resistance = 0;  // Ohm
    double Load_resistance = 0;    // Ohm
    double Ripple_phase_deg = 0;   // of the ripple at the deck's t = 0
    // Initial conditions, one per inductor (A) and capacitor (V) in netlist
    // order; empty for none.
    std::vector<double> Inductor_currents, Capacitor_voltages;
    // Save every inductor's current (for initial conditions of a following
    // deck), or only the first one's.
    bool Save_all_inductors = false;
};

// The vectors a deck saves and the simulation reads back.
struct Deck_vectors {
    std::vector<std::string> Saved_nodes;        // output and capacitor nodes
    std::vector<std::string> Inductor_currents;  // "l1#branch"...
};

// The deck's lines, title first and ".end" last, without analysis lines.
std::vector<std::string> Deck_lines(const Filter_netlist& netlist, const Deck_settings& settings);
Deck_vectors Saved_vectors(const Filter_netlist& netlist, bool all_inductors);

}  // namespace quimbrell::simulation
