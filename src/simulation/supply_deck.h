// SPDX-License-Identifier: MIT
// The deck of the whole supply: the transformer's windings, the rectifier's
// diodes, an optional reservoir and the filter with its load, switched on
// at t = 0 with phase A at its positive peak and everything at rest.
//
// Every number in it is written from a double: nothing of a user's text
// reaches ngspice.
#pragma once

#include "simulation/filter_netlist.h"
#include "supply/rectifier.h"

#include <string>
#include <vector>

namespace quimbrell::simulation {

// The names of the vectors the deck saves, as ngspice calls them, in the
// shape the figures read them.
struct Supply_vector_names {
    std::string Input = "in", Output = "out";
    std::string Diode_current;              // phase A's positive half-wave diode, anode to cathode
    std::string Diode_anode, Diode_cathode;
    std::vector<std::string> Winding_currents;  // every winding, phase A's first
    std::vector<std::string> Capacitor_names;   // as written, the reservoir first
    std::vector<std::string> Capacitor_plus, Capacitor_minus;  // node voltages ("0" for ground)
    std::vector<std::string> Capacitor_currents;
    std::vector<std::string> Choke_names;       // as written, from the rectifier on
    std::vector<std::string> Choke_currents;
};

struct Supply_deck {
    std::vector<std::string> Lines;  // title first, ".end" last, no analysis
    Supply_vector_names Vectors;
};

// The winding phases, degrees, as the sources are written: phase A at 90°,
// the others lagging it (three-phase by 120°, the second set of the
// twelve-pulse rectifier 30° behind the first, the centre-tap's second half
// in antiphase).
std::vector<double> Winding_phases(supply::Rectifier_type type);

Supply_deck Build_supply_deck(const supply::Supply& supply, const Filter_netlist& filter);

// The transient command that runs the deck for `stop` seconds with the
// supply's largest time step, from rest ("uic").
std::string Supply_transient_command(const supply::Supply& supply, double stop, long max_points);
double Supply_largest_step(const supply::Supply& supply);

}  // namespace quimbrell::simulation
