// SPDX-License-Identifier: MIT
// The smoothing filter as a circuit: n identical links after an ideal voltage
// source, each a series choke (with its winding resistance) followed by a
// shunt capacitor (with its ESR, and optionally a damping branch Rd + Cd
// across it); the load across the last capacitor.
#pragma once

#include <complex>
#include <vector>

namespace quimbrell::analysis {

struct Ladder {
    int links = 1;
    double inductance = 0;        // H per choke
    double capacitance = 0;       // F per capacitor
    double load_resistance = 0;   // Ohm
    double choke_resistance = 0;  // Ohm per choke
    double esr = 0;               // Ohm per capacitor
    double damping_resistance = 0;   // Ohm, the damping branch across each capacitor ...
    double damping_capacitance = 0;  // F, ... present only when this is above zero

    bool Damped() const { return damping_capacitance > 0; }
};

// The output over the source voltage, V_out / V_source, at the frequency (Hz).
// Its magnitude may underflow to zero far above the resonances; Gain_db does not.
std::complex<double> Transfer(const Ladder& ladder, double frequency);

// 20·log10 |V_out / V_source|, finite however strong the attenuation.
double Gain_db(const Ladder& ladder, double frequency);

// The gain in dB and the phase of V_out / V_source in degrees, in (−180, 180].
struct Gain_phase {
    double gain_db = 0;
    double phase_deg = 0;
};
Gain_phase Response_at(const Ladder& ladder, double frequency);

// |V_out / V_source|² (the searches compare this; it needs no square root).
double Gain_squared(const Ladder& ladder, double frequency);

// The ripple amplitude at the output for this amplitude at the input:
// amplitude·|V_out / V_source|. Every check of a ripple target uses this.
double Ripple(const Ladder& ladder, double frequency, double amplitude);

// Per volt of source voltage at the frequency, link by link from the source
// side: the voltage of each capacitor's node (over the capacitor with its ESR
// and damping branch), the current through each choke and through each
// capacitor (without its damping branch).
struct Link_state {
    std::complex<double> node_voltage;
    std::complex<double> choke_current;
    std::complex<double> capacitor_current;
};
std::vector<Link_state> Link_states(const Ladder& ladder, double frequency);

}  // namespace quimbrell::analysis
