// SPDX-License-Identifier: MIT
// What `quimbrell-calc --supply … --format json --waveforms` answers, read
// into the figures the tab "Выпрямитель" shows and the curves it plots.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

namespace quimbrell::analysis_window {

struct Supply_answer {
    // The rectifier as simulated.
    QString rectifier;  // "centre-tap"
    int phases = 0;
    double secondary_voltage_v = 0;
    double mains_frequency_hz = 0;
    std::optional<double> reservoir_capacitance_f;
    // The estimate at that voltage.
    double estimate_input_dc_v = 0, estimate_input_ripple_v = 0, estimate_output_dc_v = 0;
    // The steady state.
    double input_dc_v = 0, input_ripple_v = 0;
    double output_dc_v = 0, output_ripple_v = 0, output_ripple_pp_v = 0;
    double diode_peak_a = 0, diode_rms_a = 0, diode_mean_a = 0, diode_reverse_v = 0;
    double winding_rms_a = 0, transformer_va = 0;
    std::optional<bool> continuous_conduction;  // none with a reservoir
    QList<double> capacitor_ripple_a;           // by capacitor_names
    QList<double> choke_peak_a;                 // by choke_names
    // The switch-on.
    double switch_on_peak_v = 0, switch_on_peak_time_s = 0, switch_on_capacitor_peak_v = 0, surge_a = 0;
    std::optional<double> settling_time_s;  // none: not settled
    // The texts for the first and third fields, the time simulated, the voltage found.
    QString ripple_in_text, dc_text;
    double simulated_time_s = 0;
    std::optional<double> solved_voltage_v;
    // The curves: time in seconds against volts and amperes.
    QStringList capacitor_names, choke_names;
    QList<QPointF> input_v, output_v, diode_a;
};

// The answer, or nothing when the text is not such an answer.
std::optional<Supply_answer> Read_supply_answer(const QByteArray& json);

}  // namespace quimbrell::analysis_window
