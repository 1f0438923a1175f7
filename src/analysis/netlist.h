// SPDX-License-Identifier: MIT
// A SPICE netlist of one of the analysed circuits.
#pragma once

#include "analysis/analysis.h"

#include <optional>
#include <string>
#include <vector>

namespace quimbrell::analysis {

// How the element values are written.
enum class Netlist_values {
    // For a reader: a value the design holds in single precision as the
    // shortest text that reads back to that float, others as the shortest
    // text of their double.
    As_held,
    // For a simulation of exactly the circuit the analysis solved: every
    // value as the shortest text of its double.
    Exact,
};

// Plain element lines with numbers (no parameters), nodes in, n1 ... out and
// ground 0, the source V1 with the DC voltage, AC 1 and the ripple as a sine
// at f_r, then an AC sweep over the response range and a transient run long
// enough to settle, each with a .print line, and .end; nothing in it that
// ngspice -b warns about. ASCII, LF line ends. Nothing for a variant without
// a circuit (Corrected when there is no correction).
std::optional<std::string> Netlist(const Analysis& analysis, Variant variant,
                                   Netlist_values values = Netlist_values::As_held);

// One element of the ladder as a netlist line names it: "L1 in n1 0.01".
struct Netlist_element {
    std::string name;
    std::string node_plus, node_minus;
    std::string value;
};

// The ladder's elements in the netlist's order, from node "in" to node "out"
// (ground "0"), link by link: the choke (and its resistance RL through node
// l<k>), the capacitor (and its ESR through node c<k>), the damping branch
// (RD, CD through node d<k>). The chokes' and capacitors' values are the
// texts given, every other value the shortest text of its double. The
// netlist writes these; the simulation builds its decks from them.
std::vector<Netlist_element> Ladder_elements(const Ladder& ladder, const std::string& inductance,
                                             const std::string& capacitance);

}  // namespace quimbrell::analysis
