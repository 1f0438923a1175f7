// SPDX-License-Identifier: MIT
// Filter netlists for the simulation tests, written by hand in the shape the
// analysis writes, and an independent steady-state model of the same ladder.
#pragma once

#include "core/calculation.h"

#include <string>

namespace quimbrell::test {

// n identical links: a series choke L (with its resistance), then a shunt
// capacitor C (with its ESR); the load across the last capacitor.
struct Ladder {
    int Links = 1;
    double Inductance = 0;       // H
    double Capacitance = 0;      // F
    double Load_resistance = 0;  // Ohm
    double Supply_voltage = 0;   // V
    double Ripple_in = 0;        // V, amplitude
    double Ripple_frequency = 0; // Hz, f_r
    double Choke_resistance = 0; // Ohm
    double Esr = 0;              // Ohm
};

// Nodes in, n1..., out; "V1 in 0 DC U AC 1 SIN(U A f_r)"; "Rload out 0 R".
std::string Ladder_netlist(const Ladder& ladder);

// An example's design as the calculation stores it, f_r = m × f.
Ladder Example_ladder(Example example);

// An example's design circuit as the analysis writes it, with its parasitic
// resistances.
std::string Example_netlist(Example example, double choke_resistance = 0, double esr = 0);

// |V_out / V_source| at a frequency, the source behind a resistance, from
// the ladder's chain matrices.
double Ladder_gain(const Ladder& ladder, double frequency, double source_resistance = 0);

}  // namespace quimbrell::test
