// SPDX-License-Identifier: MIT
// What `quimbrell-calc --simulate … --format json --waveforms` answers, read
// into the figures the tab shows and the two curves it plots.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace quimbrell::analysis_window {

struct Power_on_result {
    double supply_v = 0;
    double output_peak_v = 0;
    double output_peak_time_s = 0;
    double output_peak_percent = 0;
    double capacitor_peak_v = 0;
    QString capacitor_peak_name;
    double inrush_current_a = 0;
    double inrush_time_s = 0;
    std::optional<double> settling_time_s;  // none: not settled within the simulated time
    double simulated_time_s = 0;
    std::optional<double> ripple_out_v;     // none: less than one ripple period simulated
    int ripple_periods = 0;
    double steady_ripple_out_v = 0;
    std::optional<bool> ripple_agrees;      // none: not settled, so not comparable
    double capacitor_steady_peak_v = 0;
    std::optional<double> capacitor_rating_v;  // none: above 1000 V
    bool rating_by_power_on = false;        // the power-on peak decided the rating, not 1.2 x the steady peak
    bool peak_not_reached = false;          // the run ended before the switch-on peak: no rating
    bool rating_by_exact_peak = false;      // it ended before the peak: rated by the analysis' exact switch-on peak
};

struct Load_step_result {
    double supply_v = 0;
    double load_resistance_ohm = 0;
    double step_down_time_s = 0;
    double step_up_time_s = 0;
    double output_max_v = 0;
    double output_max_time_s = 0;
    double output_min_v = 0;
    double output_min_time_s = 0;
    std::array<std::optional<double>, 2> settling_times_s;  // after the step down, after the step up
    double simulated_time_s = 0;
};

struct Simulation_result {
    std::variant<Power_on_result, Load_step_result> figures;
    QString first_choke;                // "L1"
    QList<QPointF> output_v;            // time in seconds, volts
    QList<QPointF> first_choke_current_a;  // time in seconds, amperes
};

// The result, or nothing when the text is not such an answer.
std::optional<Simulation_result> Read_simulation_result(const QByteArray& json);

// The message of an answer {"message": "..."}, empty for any other text.
QString Read_simulation_message(const QByteArray& json);

}  // namespace quimbrell::analysis_window
