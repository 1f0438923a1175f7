// SPDX-License-Identifier: MIT
#include "simulation/plausibility.h"

#include "analysis/number_format.h"
#include "simulation/waveform_figures.h"

#include <algorithm>
#include <cmath>

namespace quimbrell {

namespace {

using namespace simulation;

std::string Volts(double value) { return analysis::Shortest_text(value) + " В"; }
std::string Amperes(double value) { return analysis::Shortest_text(value) + " А"; }

bool Not_finite(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return !std::isfinite(v); });
}

// Returns the Extreme's Value only when it exceeds the limit; a value equal to the limit passes.
std::optional<double> Too_large(const std::vector<double>& values, double limit) {
    const Extreme largest = Largest_magnitude(values);
    if (largest.Value > limit) return largest.Value;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Implausible_curves(const std::vector<const std::vector<double>*>& others,
                                              const std::vector<Checked_curve>& voltages, double voltage_limit,
                                              const std::vector<Checked_curve>& currents, double current_limit) {
    const auto checked_not_finite = [](const std::vector<Checked_curve>& curves) {
        return std::any_of(curves.begin(), curves.end(), [](const Checked_curve& c) { return Not_finite(*c.Values); });
    };
    // The finiteness test runs over every curve before any size test, so a non-finite value is
    // reported first. `others` are only checked for finiteness.
    if (std::any_of(others.begin(), others.end(), [](const auto* values) { return Not_finite(*values); }) ||
        checked_not_finite(voltages) || checked_not_finite(currents))
        return std::string("в кривых есть значения, не являющиеся конечными числами");
    // Voltages are tested before currents, and the first curve over its limit gives the message.
    for (const auto& c : voltages)
        if (const auto v = Too_large(*c.Values, voltage_limit))
            return "напряжение " + c.What + " достигло " + Volts(*v) + ", а больше " + Volts(voltage_limit) +
                   " в этой схеме быть не может";
    for (const auto& c : currents)
        if (const auto a = Too_large(*c.Values, current_limit))
            return "ток " + c.What + " достиг " + Amperes(*a) + ", а больше " + Amperes(current_limit) +
                   " в этой схеме быть не может";
    return std::nullopt;
}

std::string Impossible_result_message(const std::string& reason) {
    return "Результат моделирования невозможен: " + reason + ". ngspice не справился со схемой.";
}

double Surge_current_bound(const simulation::Filter_netlist& filter, double volts, double extra_capacitance,
                           double extra_inductance) {
    // When no positive extra inductance is given, the minimum starts at HUGE_VAL.
    double capacitance = extra_capacitance, inductance = extra_inductance > 0 ? extra_inductance : HUGE_VAL;
    // A capacitor whose value does not parse adds 0, and an inductor whose value does not parse
    // counts as HUGE_VAL.
    for (const auto& c : filter.Capacitors) capacitance += simulation::Parse_spice_number(c.Value).value_or(0);
    for (const auto& l : filter.Inductors)
        inductance = std::min(inductance, simulation::Parse_spice_number(l.Value).value_or(HUGE_VAL));
    // For example, 50 V with ΣC 100 µF and L_min 1 mH gives 50·√0.1 ≈ 15.8 A. With no finite
    // inductance, the square root is 0 and so is the bound.
    return volts * std::sqrt(capacitance / inductance);
}

}  // namespace quimbrell
