// SPDX-License-Identifier: MIT
// Transient simulation of a designed filter with ngspice (its shared library):
// switching the supply on, and a step of the load current.
//
// The input is the filter's circuit (filter_netlist.h): the analysis' ladder
// as data (Ladder_circuit), its elements between nodes "in" and "out" and
// ground "0", the source's U, A_in and f_r and the load. The simulation
// writes its own decks with the source and the load for the scenario and
// runs ngspice until the output has settled.
//
// ngspice keeps process-wide state and may abort the process on a fatal
// error, so only a program that can afford that (quimbrell-calc, run as a
// child process by the window) should call this. Calls are serialised; its
// printed output is captured, never written to the terminal. All texts are
// UTF-8; messages are Russian, for the user.
#pragma once

#include "simulation/filter_netlist.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quimbrell {

enum class Simulation_scenario {
    Power_on,   // the source steps from 0 to U at t = 0 (1 µs rise), ripple on top
    Load_step,  // from the settled state the load current falls to half, then comes back
};

struct Simulation_request {
    simulation::Filter_netlist Circuit;
    Simulation_scenario Scenario = Simulation_scenario::Power_on;
    double Source_resistance = 0;  // Ohm, between the source and node "in"
};

// Stop criteria: the output has settled when it has stayed within
// ±Settle_band of its final DC value (ngspice's operating point) for
// Settle_periods periods of the lowest resonance (the lowest peak of |H| in
// ngspice's AC sweep, or the −3 dB frequency when there is none). A run ends
// then, or at Max_circuit_time, or at Max_points. The load step runs three
// stages, each with up to Max_circuit_time and a third of Max_points; the
// first two run on until the output is at rest (within its steady ripple
// and 0.01 % of its value), so that the next step starts from the steady
// state.
inline constexpr double Settle_band = 0.01;
inline constexpr double Settle_periods = 5;
inline constexpr double Max_circuit_time = 2;  // s
inline constexpr long Max_points = 400'000;
// The time step never exceeds 1 / (Steps_per_ripple_period × f_r).
inline constexpr double Steps_per_ripple_period = 100;

// A result is impossible, and the simulation a failure, when a voltage
// exceeds this many times U + A_in, or a current this many times the
// largest the circuit allows (see Simulate).
inline constexpr double Implausible_factor = 1e3;

// The smallest resistance (Ohm) other than none that a circuit given to
// ngspice should have. ngspice takes a resistor's current from the
// difference of its node voltages, which are rounded to about 2e-16 of
// their size; with a resistance of R the current is off by about
// 2e-16 × U / R. For the choke resistance of a designed filter (50 V,
// 12.8 A of inrush) that moved the output peak by 4e-4 at 1e-12 Ohm and
// 1 % at 1e-14 Ohm, and at 1e-15 Ohm the run diverged; at 1e-6 Ohm the
// error is below 1e-7, under the effect of the resistance itself.
inline constexpr double Min_resistance = 1e-6;

struct Capacitor_waveform {
    std::string Name;             // the element's name as written, e.g. "C1"
    std::vector<double> Voltage;  // V, first node minus second
};

// One value per accepted time point of ngspice, all vectors of equal length.
struct Simulation_waveforms {
    std::vector<double> Time;            // s, from switch-on
    std::vector<double> Output_voltage;  // V, node "out"
    std::vector<Capacitor_waveform> Capacitors;  // in netlist order
    std::string First_choke;                     // the netlist's first inductor
    std::vector<double> First_choke_current;     // A, from its first node to its second
};

struct Power_on_figures {
    double Supply_voltage = 0;       // U, V (the source's DC value)
    double Final_output_voltage = 0; // V, the DC operating point the output settles to
    double Output_peak_v = 0;
    double Output_peak_time_s = 0;
    double Capacitor_peak_v = 0;     // largest |voltage| on any capacitor
    std::string Capacitor_peak_name;
    double Inrush_current_a = 0;     // largest |current| through the first choke
    double Inrush_time_s = 0;
    std::optional<double> Settling_time_s;  // nothing: not settled by Simulated_time_s
    double Simulated_time_s = 0;
    // The amplitude of the output ripple at f_r over the last whole ripple
    // periods (those of the final settling window), from a Hann-windowed
    // Fourier sum, so a slowly decaying transient does not count as ripple;
    // nothing when less than one ripple period was simulated.
    std::optional<double> Ripple_out_v;
    int Ripple_periods = 0;
    // A_in × |H(f_r)| of the same circuit from ngspice's AC analysis.
    double Ac_ripple_out_v = 0;
    double Ripple_frequency_hz = 0;  // f_r
    double Lowest_resonance_hz = 0;  // sets the settling window
    // Whether the run went past the switch-on peak: it settled, or it ran a
    // period of the lowest resonance and the output's highest point is not
    // its last. When not, the peaks above are only the highest so far.
    bool Peak_passed = false;
};

struct Load_step_figures {
    double Supply_voltage = 0;          // V
    double Load_resistance_ohm = 0;     // the full load, Rload
    double Step_down_time_s = 0;        // the load current falls to half
    double Step_up_time_s = 0;          // and comes back
    double Output_max_v = 0;            // over the time from the first step on
    double Output_max_time_s = 0;
    double Output_min_v = 0;
    double Output_min_time_s = 0;
    // From each step (down, then up) until the output stays within the band
    // around that stage's final DC value; nothing when it did not settle.
    std::optional<double> Settling_times_s[2];
    double Simulated_time_s = 0;
    double Lowest_resonance_hz = 0;     // of the full load
};

struct Simulation_result {
    Simulation_waveforms Waveforms;
    std::variant<Power_on_figures, Load_step_figures> Figures;
};

struct Simulation_failure {
    std::string Message;  // Russian, quotes ngspice's own line where it has one
};

struct Simulation_cancelled {};

using Simulation_outcome = std::variant<Simulation_result, Simulation_failure, Simulation_cancelled>;

// Called on the caller's thread with the finished fraction (0 to 1, never
// falling): at the start, about ten times a second while ngspice runs, and
// with 1 at a successful end.
using Progress_function = std::function<void(double fraction)>;

// Runs the scenario. Setting *cancel (from any thread or a signal handler)
// stops the simulation within about 50 ms and gives Simulation_cancelled.
// A run that ended before its time or gave an impossible result (a value
// that is not finite, a voltage beyond Implausible_factor × (U + A_in), a
// current beyond Implausible_factor × the larger of (U + A_in) / R_source
// and (U + A_in)·√(ΣC / L_min)) is a Simulation_failure that says so.
Simulation_outcome Simulate(const Simulation_request& request, const Progress_function& progress = {},
                            const std::atomic<bool>* cancel = nullptr);

}  // namespace quimbrell
