// SPDX-License-Identifier: MIT
// The supply's answer in JSON, as quimbrell-calc --supply writes it and the
// analysis window's tab "Выпрямитель" reads it back: the key names beyond
// those it shares with --simulate (protocol.h). Plain C++, like protocol.h.
#pragma once

#include "simulation/protocol.h"

namespace quimbrell::protocol {

// The members of the answer, in its order; then Simulated_time_s, the
// winding voltage found and, with --waveforms, Waveforms.
inline constexpr char Rectifier[] = "rectifier";
inline constexpr char Estimate[] = "estimate";
inline constexpr char Steady[] = "steady";
inline constexpr char Switch_on[] = "switch_on";
inline constexpr char Fields[] = "fields";
inline constexpr char Secondary_voltage_solved_v[] = "secondary_voltage_solved_v";  // null: given

// The members of "rectifier".
inline constexpr char Type[] = "type";
inline constexpr char Phases[] = "phases";
inline constexpr char Secondary_voltage_v[] = "secondary_voltage_v";
inline constexpr char Mains_frequency_hz[] = "mains_frequency_hz";
inline constexpr char Winding_resistance_ohm[] = "winding_resistance_ohm";
inline constexpr char Leakage_inductance_h[] = "leakage_inductance_h";
inline constexpr char Reservoir_capacitance_f[] = "reservoir_capacitance_f";  // null: choke input
inline constexpr char Diode[] = "diode";

// The members of "steady" ("estimate" has the first two and Output_dc_v).
inline constexpr char Filter_input_dc_v[] = "filter_input_dc_v";
inline constexpr char Filter_input_ripple_v[] = "filter_input_ripple_v";
inline constexpr char Output_dc_v[] = "output_dc_v";
inline constexpr char Output_ripple_v[] = "output_ripple_v";
inline constexpr char Output_ripple_pp_v[] = "output_ripple_pp_v";
inline constexpr char Diode_current_peak_a[] = "diode_current_peak_a";  // also of "switch_on": the surge
inline constexpr char Diode_current_rms_a[] = "diode_current_rms_a";
inline constexpr char Diode_current_mean_a[] = "diode_current_mean_a";
inline constexpr char Diode_reverse_voltage_peak_v[] = "diode_reverse_voltage_peak_v";
inline constexpr char Winding_current_rms_a[] = "winding_current_rms_a";
inline constexpr char Transformer_va[] = "transformer_va";
inline constexpr char Continuous_conduction[] = "continuous_conduction";  // null: capacitor input
inline constexpr char Capacitor_ripple_current_a_rms[] = "capacitor_ripple_current_a_rms";  // by capacitor
inline constexpr char Choke_current_peak_a[] = "choke_current_peak_a";                      // by choke

// "switch_on" has Output_peak_v, Output_peak_time_s, Capacitor_peak_v,
// Diode_current_peak_a and Settling_time_s (null: not settled).

// The members of "fields": the texts for the first and third input fields.
inline constexpr char Ripple_in[] = "ripple_in";
inline constexpr char Dc[] = "dc";

// The members of "waveforms" beyond Time_s, Output_v, Capacitors (Name,
// Voltage_v and Current_a each) and Name (also the CSV column's name).
inline constexpr char Filter_input_v[] = "filter_input_v";
inline constexpr char Diode_current_a[] = "diode_current_a";
inline constexpr char Winding_current_a[] = "winding_current_a";
inline constexpr char Current_a[] = "current_a";
inline constexpr char Chokes[] = "chokes";  // Name and Current_a each

}  // namespace quimbrell::protocol
