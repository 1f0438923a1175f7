// SPDX-License-Identifier: MIT
// The supply's figures read off its simulated curves: the steady window
// (the last 10 mains periods), the switch-on, and whether the output has
// settled. Plain arithmetic on the points ngspice accepted, the curve taken
// as straight between them.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace quimbrell::simulation {

// The curves of one run, every vector as long as Time.
struct Supply_traces {
    std::vector<double> Time, Input, Output;
    std::vector<double> Diode_current, Diode_anode, Diode_cathode;
    std::vector<std::vector<double>> Winding_currents;   // phase A's first
    std::vector<std::vector<double>> Capacitor_voltages; // the reservoir first
    std::vector<std::vector<double>> Capacitor_currents;
    std::vector<std::vector<double>> Choke_currents;     // from the rectifier on
};

struct Supply_steady_figures {
    double Filter_input_dc_v = 0, Filter_input_ripple_v = 0;
    double Output_dc_v = 0, Output_ripple_v = 0, Output_ripple_pp_v = 0;
    double Diode_current_peak_a = 0, Diode_current_rms_a = 0, Diode_current_mean_a = 0;
    double Diode_reverse_voltage_peak_v = 0;
    double Winding_current_rms_a = 0;
    double Transformer_va = 0;
    std::optional<bool> Continuous_conduction;  // nothing with a reservoir
    std::vector<double> Capacitor_ripple_current_a_rms;
    std::vector<double> Choke_current_peak_a;
};

struct Supply_switch_on_figures {
    double Output_peak_v = 0, Output_peak_time_s = 0;
    double Capacitor_peak_v = 0;       // the largest |voltage| on any capacitor
    double Diode_current_peak_a = 0;   // the surge through phase A's diode
    std::optional<double> Settling_time_s;
};

inline constexpr int Steady_periods = 10;
// Settled: the output stays within ±1 % of its steady DC around its steady swing.
inline constexpr double Supply_settle_band = 0.01;

// The steady figures over the last Steady_periods mains periods; `m` the
// pulse count (the ripple is the m·f component), `winding_v` the RMS of
// each winding.
Supply_steady_figures Steady_figures(const Supply_traces& traces, double mains_frequency_hz, int m,
                                     double winding_v, bool reservoir);
Supply_switch_on_figures Switch_on_figures(const Supply_traces& traces, const Supply_steady_figures& steady,
                                           double mains_frequency_hz, bool settled);

// Over [from, to] of a curve straight between its points.
double Window_mean(const std::vector<double>& time, const std::vector<double>& values, double from, double to);
double Window_rms(const std::vector<double>& time, const std::vector<double>& values, double from, double to);
// The amplitude of the component at `frequency`: 2/T·|∫ v·e^(−jωt) dt|.
double Window_amplitude(const std::vector<double>& time, const std::vector<double>& values, double frequency,
                        double from, double to);
double Window_max(const std::vector<double>& time, const std::vector<double>& values, double from, double to);
double Window_min(const std::vector<double>& time, const std::vector<double>& values, double from, double to);

// Follows the output's mean over each mains period while the run goes on.
// Settled once the means over the last three windows of Steady_periods
// periods each lie within Settled_spread of each other (relative to their
// size), and at least `least_periods` have passed: a curve still moving, or
// ringing slower than a window, is not.
class Period_mean_tracker {
public:
    static constexpr double Settled_spread = 5e-4;
    Period_mean_tracker(double mains_frequency_hz, int least_periods);
    bool Add(double time, double value);  // true once settled
    bool Settled() const { return settled_; }

private:
    bool Windows_agree() const;
    double period_;
    int least_periods_;
    std::vector<double> means_;
    double sum_ = 0, previous_time_ = 0, previous_value_ = 0;
    bool any_ = false, settled_ = false;
};

}  // namespace quimbrell::simulation
