// SPDX-License-Identifier: MIT
// The rectifiers that feed the filter, and the supply in front of it: the
// transformer's windings, the diodes and an optional reservoir capacitor.
#pragma once

#include "supply/diode_model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quimbrell::supply {

enum class Rectifier_type { Half_wave, Centre_tap, Bridge, Star, Bridge6, Twelve_pulse };

// What the relations need of a type. A conducting path is the way the
// output current takes from the output's minus to its plus terminal while
// one pulse lasts.
struct Rectifier_traits {
    Rectifier_type type;
    std::string_view name;     // as --rectifier takes it
    int phases;                // m: pulses per mains period, the calculator's phase count
    int windings;              // sources in the circuit (half-windings for centre-tap)
    int diodes_per_path;
    int windings_per_path;
    // Commutation drop = factor × f × L_leakage × I (per winding's leakage).
    double commutation_factor;
};

const Rectifier_traits& Traits(Rectifier_type type);
const std::vector<Rectifier_traits>& All_rectifiers();
std::optional<Rectifier_type> Rectifier_named(std::string_view name);
// The names of the types with this phase count, "a or b"; empty for none.
std::string Rectifier_names_for(int phases);

// The pulse the rectifier puts out without losses: a cap of a sine of this
// peak, 2π/m wide, repeated m times a mains period (a whole sine for m = 1,
// of which only the positive half reaches a resistive load).
double Pulse_peak(Rectifier_type type, double winding_rms_v);
// The mean of the m-pulse waveform, (m/π)·sin(π/m)·peak (peak/π for m = 1).
double Ideal_mean(Rectifier_type type, double winding_rms_v);

struct Supply {
    Rectifier_type type = Rectifier_type::Bridge;
    double secondary_voltage_v = 0;  // RMS of one winding (line-to-neutral for three-phase)
    double mains_frequency_hz = 50;
    double winding_resistance_ohm = 0;  // of each winding, referred to the secondary
    double leakage_inductance_h = 0;    // of each winding, referred to the secondary
    std::optional<double> reservoir_capacitance_f;  // across the rectifier's output
    Diode_model diode = Silicon_diode();
    std::string diode_name = "silicon";  // "silicon", "schottky" or "custom"
};

}  // namespace quimbrell::supply
