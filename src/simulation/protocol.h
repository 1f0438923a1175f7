// SPDX-License-Identifier: MIT
// The simulation's answer in JSON, as quimbrell-calc writes it (--simulate,
// --supply) and the analysis window reads it back: the key names, the fixed
// texts and the figures of each scenario, each key bound to its figure once
// (Each_figure). Plain C++: the window includes it without linking ngspice.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quimbrell::protocol {

// --- the key names --------------------------------------------------------

// Of every answer.
inline constexpr char Scenario[] = "scenario";
inline constexpr char Variant[] = "variant";
inline constexpr char Source_resistance_ohm[] = "source_resistance_ohm";
inline constexpr char Message[] = "message";  // an answer that is only a message
inline constexpr char Waveforms[] = "waveforms";

// The figures (--simulate power-on and load-step; some also in --supply).
inline constexpr char Supply_voltage_v[] = "supply_voltage_v";
inline constexpr char Final_output_v[] = "final_output_v";
inline constexpr char Output_peak_v[] = "output_peak_v";
inline constexpr char Output_peak_time_s[] = "output_peak_time_s";
inline constexpr char Output_peak_percent[] = "output_peak_percent";
inline constexpr char Capacitor_peak_v[] = "capacitor_peak_v";
inline constexpr char Capacitor_peak_name[] = "capacitor_peak_name";
inline constexpr char Inrush_current_a[] = "inrush_current_a";
inline constexpr char Inrush_time_s[] = "inrush_time_s";
inline constexpr char Settling_time_s[] = "settling_time_s";
inline constexpr char Simulated_time_s[] = "simulated_time_s";
inline constexpr char Ripple_frequency_hz[] = "ripple_frequency_hz";
inline constexpr char Ripple_out_v[] = "ripple_out_v";
inline constexpr char Ripple_periods[] = "ripple_periods";
inline constexpr char Steady_ripple_out_v[] = "steady_ripple_out_v";
inline constexpr char Ripple_agrees[] = "ripple_agrees";
inline constexpr char Lowest_resonance_hz[] = "lowest_resonance_hz";
inline constexpr char Capacitor_steady_peak_v[] = "capacitor_steady_peak_v";
inline constexpr char Capacitor_rating_v[] = "capacitor_rating_v";
inline constexpr char Capacitor_rating_basis[] = "capacitor_rating_basis";
inline constexpr char Load_resistance_ohm[] = "load_resistance_ohm";
inline constexpr char Step_down_time_s[] = "step_down_time_s";
inline constexpr char Step_up_time_s[] = "step_up_time_s";
inline constexpr char Output_max_v[] = "output_max_v";
inline constexpr char Output_max_time_s[] = "output_max_time_s";
inline constexpr char Output_min_v[] = "output_min_v";
inline constexpr char Output_min_time_s[] = "output_min_time_s";
inline constexpr char Settling_times_s[] = "settling_times_s";

// The members of "waveforms" (also the CSV columns' names where they agree).
inline constexpr char Time_s[] = "time_s";
inline constexpr char Output_v[] = "output_v";
inline constexpr char Capacitors[] = "capacitors";
inline constexpr char Name[] = "name";
inline constexpr char Voltage_v[] = "voltage_v";
inline constexpr char First_choke[] = "first_choke";
inline constexpr char First_choke_current_a[] = "first_choke_current_a";

// `"name": `, as an answer writes a member's key.
inline std::string Quoted_key(std::string_view name) { return "\"" + std::string(name) + "\": "; }

// --- the fixed texts ------------------------------------------------------

// The values of "scenario".
inline constexpr char Power_on_scenario[] = "power-on";
inline constexpr char Load_step_scenario[] = "load-step";

// What decided the capacitors' rating at power-on ("capacitor_rating_basis").
enum class Rating_basis {
    Power_on,          // the power-on peak, above 1.2 × the steady peak
    Steady,            // 1.2 × the steady peak
    Exact_switch_on,   // the run ended before the peak: the analysis' exact switch-on peak
    Peak_not_reached,  // the run ended before the peak: no rating
};
inline constexpr std::array<std::string_view, 4> Rating_basis_names = {"power-on", "steady", "exact-switch-on",
                                                                       "peak-not-reached"};
inline std::string_view Name_of(Rating_basis basis) { return Rating_basis_names[static_cast<int>(basis)]; }
// The basis of a name; a name not of the list reads as Steady.
inline Rating_basis Rating_basis_named(std::string_view name) {
    for (std::size_t i = 0; i < Rating_basis_names.size(); ++i)
        if (Rating_basis_names[i] == name) return static_cast<Rating_basis>(i);
    return Rating_basis::Steady;
}

// --- the figures ----------------------------------------------------------

// A power-on answer's figures, after "scenario", "variant" and
// "source_resistance_ohm".
struct Power_on_answer {
    double supply_voltage_v = 0;
    double final_output_v = 0;
    double output_peak_v = 0;
    double output_peak_time_s = 0;
    double output_peak_percent = 0;  // above the supply's voltage
    double capacitor_peak_v = 0;
    std::string capacitor_peak_name;
    double inrush_current_a = 0;
    double inrush_time_s = 0;
    std::optional<double> settling_time_s;  // null: not settled within the simulated time
    double simulated_time_s = 0;
    double ripple_frequency_hz = 0;
    std::optional<double> ripple_out_v;  // null: less than one ripple period simulated
    int ripple_periods = 0;
    double steady_ripple_out_v = 0;
    std::optional<bool> ripple_agrees;  // null: not settled, so not comparable
    double lowest_resonance_hz = 0;
    double capacitor_steady_peak_v = 0;
    std::optional<double> capacitor_rating_v;  // null: above 1000 V, or no rating
    Rating_basis capacitor_rating_basis = Rating_basis::Steady;
};

// A load-step answer's figures, after the same three.
struct Load_step_answer {
    double supply_voltage_v = 0;
    double load_resistance_ohm = 0;
    double step_down_time_s = 0;
    double step_up_time_s = 0;
    double output_max_v = 0;
    double output_max_time_s = 0;
    double output_min_v = 0;
    double output_min_time_s = 0;
    std::array<std::optional<double>, 2> settling_times_s;  // after the step down, after the step up
    double simulated_time_s = 0;
    double lowest_resonance_hz = 0;
};

// Calls visit(key, figure) for every figure of the answer, in the answer's
// order: the writer and the reader both walk this one list (Each_figure).
template <class Answer, class Visit>  // Answer: Power_on_answer, const or not
void Each_power_on_figure(Answer& a, Visit&& visit) {
    visit(Supply_voltage_v, a.supply_voltage_v);
    visit(Final_output_v, a.final_output_v);
    visit(Output_peak_v, a.output_peak_v);
    visit(Output_peak_time_s, a.output_peak_time_s);
    visit(Output_peak_percent, a.output_peak_percent);
    visit(Capacitor_peak_v, a.capacitor_peak_v);
    visit(Capacitor_peak_name, a.capacitor_peak_name);
    visit(Inrush_current_a, a.inrush_current_a);
    visit(Inrush_time_s, a.inrush_time_s);
    visit(Settling_time_s, a.settling_time_s);
    visit(Simulated_time_s, a.simulated_time_s);
    visit(Ripple_frequency_hz, a.ripple_frequency_hz);
    visit(Ripple_out_v, a.ripple_out_v);
    visit(Ripple_periods, a.ripple_periods);
    visit(Steady_ripple_out_v, a.steady_ripple_out_v);
    visit(Ripple_agrees, a.ripple_agrees);
    visit(Lowest_resonance_hz, a.lowest_resonance_hz);
    visit(Capacitor_steady_peak_v, a.capacitor_steady_peak_v);
    visit(Capacitor_rating_v, a.capacitor_rating_v);
    visit(Capacitor_rating_basis, a.capacitor_rating_basis);
}

template <class Answer, class Visit>  // Answer: Load_step_answer, const or not
void Each_load_step_figure(Answer& a, Visit&& visit) {
    visit(Supply_voltage_v, a.supply_voltage_v);
    visit(Load_resistance_ohm, a.load_resistance_ohm);
    visit(Step_down_time_s, a.step_down_time_s);
    visit(Step_up_time_s, a.step_up_time_s);
    visit(Output_max_v, a.output_max_v);
    visit(Output_max_time_s, a.output_max_time_s);
    visit(Output_min_v, a.output_min_v);
    visit(Output_min_time_s, a.output_min_time_s);
    visit(Settling_times_s, a.settling_times_s);
    visit(Simulated_time_s, a.simulated_time_s);
    visit(Lowest_resonance_hz, a.lowest_resonance_hz);
}

template <class Visit>
void Each_figure(const Power_on_answer& a, Visit&& visit) {
    Each_power_on_figure(a, visit);
}
template <class Visit>
void Each_figure(Power_on_answer& a, Visit&& visit) {
    Each_power_on_figure(a, visit);
}
template <class Visit>
void Each_figure(const Load_step_answer& a, Visit&& visit) {
    Each_load_step_figure(a, visit);
}
template <class Visit>
void Each_figure(Load_step_answer& a, Visit&& visit) {
    Each_load_step_figure(a, visit);
}

}  // namespace quimbrell::protocol
