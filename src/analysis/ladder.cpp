// SPDX-License-Identifier: MIT
#include "analysis/ladder.h"

#include <cmath>
#include <numbers>

namespace quimbrell::analysis {

namespace {

using Complex = std::complex<double>;

// Products of many links can overflow: the backward run rescales by 2^-Rescale_step
// whenever a value passes 2^Rescale_step and counts the steps.
constexpr int Rescale_step = 600;
constexpr double Rescale_limit = 0x1p600;

double Magnitude_bound(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

Complex Scale(Complex z, int exponent) {
    return {std::ldexp(z.real(), exponent), std::ldexp(z.imag(), exponent)};
}

struct Elements {
    Complex series_impedance;  // choke with its resistance
    Complex shunt_admittance;  // capacitor with ESR, and the damping branch
    Complex capacitor_admittance;
    double load_conductance;
};

Elements Elements_at(const Ladder& ladder, double frequency) {
    const double omega = 2 * std::numbers::pi * frequency;
    // Y = jωC / (1 + jωC·R): a capacitor in series with a resistor.
    auto rc_branch = [omega](double resistance, double capacitance) {
        const Complex jwc(0, omega * capacitance);
        return jwc / (1.0 + jwc * resistance);
    };
    Elements e;
    e.series_impedance = Complex(ladder.choke_resistance, omega * ladder.inductance);
    e.capacitor_admittance = rc_branch(ladder.esr, ladder.capacitance);
    e.shunt_admittance = e.capacitor_admittance;
    if (ladder.Damped()) e.shunt_admittance += rc_branch(ladder.damping_resistance, ladder.damping_capacitance);
    e.load_conductance = 1 / ladder.load_resistance;
    return e;
}

// V_source for V_out = 1, as value·2^exponent.
struct Scaled {
    Complex value;
    int exponent = 0;
};

// Walks from the output back to the source with V_out = 1. visit(link, node
// voltage, choke current, capacitor current, exponent) sees every link, the last first.
template <class Visit>
Scaled Walk_back(const Ladder& ladder, double frequency, Visit visit) {
    const Elements e = Elements_at(ladder, frequency);
    Complex voltage = 1;
    Complex current = e.load_conductance;  // into the load
    int exponent = 0;
    for (int link = ladder.links; link >= 1; --link) {
        current += voltage * e.shunt_admittance;  // the choke feeds the shunt and everything after it
        visit(link, voltage, current, voltage * e.capacitor_admittance, exponent);
        voltage += current * e.series_impedance;
        if (Magnitude_bound(voltage) > Rescale_limit || Magnitude_bound(current) > Rescale_limit) {
            voltage = Scale(voltage, -Rescale_step);
            current = Scale(current, -Rescale_step);
            exponent += Rescale_step;
        }
    }
    // Keep |value| near 1 so that its square neither overflows nor underflows.
    if (voltage == 0.0 || !std::isfinite(Magnitude_bound(voltage))) return {voltage, exponent};
    const int magnitude = std::ilogb(Magnitude_bound(voltage));
    return {Scale(voltage, -magnitude), exponent + magnitude};
}

auto No_visit = [](int, Complex, Complex, Complex, int) {};

}  // namespace

std::complex<double> Transfer(const Ladder& ladder, double frequency) {
    const Scaled source = Walk_back(ladder, frequency, No_visit);
    return Scale(1.0 / source.value, -source.exponent);
}

double Gain_db(const Ladder& ladder, double frequency) { return Response_at(ladder, frequency).gain_db; }

Gain_phase Response_at(const Ladder& ladder, double frequency) {
    const Scaled source = Walk_back(ladder, frequency, No_visit);
    Gain_phase response;
    response.gain_db = -20 * (std::log10(std::abs(source.value)) + source.exponent * std::log10(2.0));
    response.phase_deg = -std::arg(source.value) * (180 / std::numbers::pi);
    if (response.phase_deg <= -180) response.phase_deg += 360;
    return response;
}

double Gain_squared(const Ladder& ladder, double frequency) {
    const Scaled source = Walk_back(ladder, frequency, No_visit);
    return std::ldexp(1 / std::norm(source.value), -2 * source.exponent);
}

double Ripple(const Ladder& ladder, double frequency, double amplitude) {
    return amplitude * std::sqrt(Gain_squared(ladder, frequency));
}

std::vector<Link_state> Link_states(const Ladder& ladder, double frequency) {
    std::vector<Link_state> states(static_cast<std::size_t>(ladder.links));
    std::vector<int> exponents(states.size());
    const Scaled source = Walk_back(ladder, frequency, [&](int link, Complex v, Complex choke, Complex cap, int exp) {
        states[link - 1] = {v, choke, cap};
        exponents[link - 1] = exp;
    });
    const Complex per_source_volt = 1.0 / source.value;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const int shift = exponents[i] - source.exponent;
        states[i].node_voltage = Scale(states[i].node_voltage * per_source_volt, shift);
        states[i].choke_current = Scale(states[i].choke_current * per_source_volt, shift);
        states[i].capacitor_current = Scale(states[i].capacitor_current * per_source_volt, shift);
    }
    return states;
}

}  // namespace quimbrell::analysis
