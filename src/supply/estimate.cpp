// SPDX-License-Identifier: MIT
#include "supply/estimate.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace quimbrell::supply {

namespace {

constexpr double pi = std::numbers::pi;

// The circuit's constants as the relations use them.
struct Circuit {
    int m = 1;
    double omega = 0;       // of the mains, rad/s
    double peak = 0;        // of one pulse
    double mean = 0;        // of the lossless m-pulse waveform
    int path_diodes = 1, path_windings = 1;
    double path_resistance = 0;       // the windings in the path
    double commutation_per_amp = 0;   // V/A
    double loop_inductance = 0;       // first choke plus the path's leakage
    double path_inductance = 0;       // the path's leakage
    double first_choke_inductance = 0;
    double first_choke_resistance = 0;
    double other_chokes_resistance = 0;
    double load_resistance = 0;
    Diode_model diode;
};

Circuit Circuit_of(const Supply& s, const analysis::Ladder& ladder) {
    const Rectifier_traits& t = Traits(s.type);
    Circuit c;
    c.m = t.phases;
    c.omega = 2 * pi * s.mains_frequency_hz;
    c.peak = Pulse_peak(s.type, s.secondary_voltage_v);
    c.mean = Ideal_mean(s.type, s.secondary_voltage_v);
    c.path_diodes = t.diodes_per_path;
    c.path_windings = t.windings_per_path;
    c.path_resistance = t.windings_per_path * s.winding_resistance_ohm;
    c.commutation_per_amp = t.commutation_factor * s.mains_frequency_hz * s.leakage_inductance_h;
    c.path_inductance = t.windings_per_path * s.leakage_inductance_h;
    c.loop_inductance = ladder.inductance + c.path_inductance;
    c.first_choke_inductance = ladder.inductance;
    c.first_choke_resistance = ladder.choke_resistance;
    c.other_chokes_resistance = (ladder.links - 1) * ladder.choke_resistance;
    c.load_resistance = ladder.load_resistance;
    c.diode = s.diode;
    return c;
}

double Chokes_resistance(const Circuit& c) { return c.first_choke_resistance + c.other_chokes_resistance; }

Estimate Finish(const Circuit& c, double input_dc, double ripple, double current) {
    Estimate e;
    e.filter_input_dc_v = input_dc;
    e.filter_input_ripple_v = ripple;
    e.load_current_a = current;
    e.output_dc_v = input_dc - Chokes_resistance(c) * current;
    return e;
}

// Choke input with the current never stopping: the mean less the drops at
// the load current the DC level itself sets.
Estimate Continuous(const Circuit& c) {
    const double series = c.load_resistance + Chokes_resistance(c) + c.path_resistance + c.commutation_per_amp;
    double current = c.mean / series;
    for (int k = 0; k < 6; ++k)
        current = std::max(0.0, (c.mean - c.path_diodes * Forward_voltage(c.diode, std::max(current, 1e-12))) / series);
    const double input_dc = current * (c.load_resistance + Chokes_resistance(c));
    // The pulses' m·f harmonic, 2·V0/(m²−1), drives the first choke through
    // the leakage of the conducting path: the filter's input keeps its share.
    const double ripple = 2 * c.mean / (c.m * c.m - 1.0) * c.first_choke_inductance / c.loop_inductance;
    return Finish(c, input_dc, ripple, current);
}

// The least current the first choke carries in continuous conduction, below
// its mean: the swing of ∫(pulse − mean) over the loop's reactance.
double Critical_current(const Circuit& c) {
    const double alpha = std::acos(c.mean / c.peak);
    return (c.peak * std::sin(alpha) - c.mean * alpha) / (c.omega * c.loop_inductance);
}

// One current pulse against a constant voltage v (0 < v < peak), in the
// phase angle θ of the pulse that starts it (the pulse is peak·cos θ for
// |θ| ≤ π/m, the next one takes over after π/m). X·i(θ) is `Drive`.
class Current_pulse {
public:
    Current_pulse(double peak, int m, double v)
        : peak_(peak), half_(pi / m), v_(v), start_(-std::acos(v / peak)), sin_start_(std::sin(start_)) {
        drive_at_half_ = peak_ * (std::sin(half_) - sin_start_) - v_ * (half_ - start_);
        // The drive rises to its top where the pulse falls through v, then
        // falls; it ends within the next pulse's rise, or never.
        const double top = -start_, limit = start_ + 2 * half_;
        stops_ = Drive(limit) <= 0;
        end_ = limit;
        if (!stops_) return;
        double lo = top, hi = limit, t = 0.5 * (top + limit);
        for (int k = 0; k < 60 && hi - lo > 1e-13; ++k) {
            const double d = Drive(t);
            (d > 0 ? lo : hi) = t;
            const double slope = Slope(t);
            const double next = slope < 0 ? t - d / slope : 0.5 * (lo + hi);
            t = next > lo && next < hi ? next : 0.5 * (lo + hi);
            if (std::abs(d) < 1e-14 * peak_) break;
        }
        end_ = t;
    }

    bool Stops() const { return stops_; }
    double Start() const { return start_; }
    double End() const { return end_; }

    double Drive(double t) const {
        if (t <= half_) return peak_ * (std::sin(t) - sin_start_) - v_ * (t - start_);
        return drive_at_half_ + peak_ * (std::sin(t - 2 * half_) + std::sin(half_)) - v_ * (t - half_);
    }
    double Slope(double t) const { return peak_ * std::cos(t <= half_ ? t : t - 2 * half_) - v_; }

    // ∫ Drive dθ from the start to the end.
    double Area() const {
        const auto first = [&](double t) {
            const double s = t - start_;
            return peak_ * (std::cos(start_) - std::cos(t)) - peak_ * sin_start_ * s - 0.5 * v_ * s * s;
        };
        if (end_ <= half_) return first(end_);
        const double s = end_ - half_;
        return first(half_) + drive_at_half_ * s + peak_ * (std::cos(half_) - std::cos(end_ - 2 * half_)) +
               peak_ * std::sin(half_) * s - 0.5 * v_ * s * s;
    }

private:
    double peak_, half_, v_, start_, sin_start_, drive_at_half_ = 0, end_ = 0;
    bool stops_ = false;
};

// The drop in the conducting path while a pulse of mean `current` flows.
double Path_drop(const Circuit& c, double current) {
    return c.path_diodes * Forward_voltage(c.diode, std::max(current, 1e-12)) +
           (c.first_choke_resistance + c.path_resistance) * current;
}

// Choke input with the current stopping between pulses: the voltage v the
// pulse works against is the first capacitor's DC plus the path's drops,
// and the mean of the pulses is the load current.
Estimate Discontinuous(const Circuit& c) {
    const double x = c.omega * c.loop_inductance;
    const double share_of_period = c.m / (2 * pi);
    struct Balance {
        double excess = 0;  // pulse mean − load current
        double capacitor = 0, current = 0;
    };
    const auto balance = [&](double v) {
        const Current_pulse pulse(c.peak, c.m, v);
        Balance b;
        if (!pulse.Stops()) {
            b.excess = 1;  // continuous: more than any load current here
            return b;
        }
        b.current = share_of_period * pulse.Area() / x;
        const double during = pulse.Area() / (x * (pulse.End() - pulse.Start()));
        b.capacitor = v - Path_drop(c, during);
        b.excess = b.current - std::max(b.capacitor, 0.0) / (c.load_resistance + c.other_chokes_resistance);
        return b;
    };
    double lo = c.m == 1 ? 0 : c.peak * std::cos(pi / c.m), hi = c.peak;
    for (int k = 0; k < 48 && hi - lo > 1e-12 * c.peak; ++k) {
        const double v = 0.5 * (lo + hi);
        (balance(v).excess > 0 ? lo : hi) = v;
    }
    const double v = 0.5 * (lo + hi);
    const Balance b = balance(v);
    const Current_pulse pulse(c.peak, c.m, v);

    // The choke's voltage L1·di/dt carries the input's ripple: m times the
    // m-th harmonic of the drive, scaled from the loop to the choke.
    std::complex<double> harmonic = 0;
    constexpr int steps = 64;  // Simpson over the conduction
    const double h = (pulse.End() - pulse.Start()) / steps;
    for (int k = 0; k <= steps; ++k) {
        const double t = pulse.Start() + k * h;
        const double weight = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2);
        harmonic += weight * pulse.Drive(t) * std::polar(1.0, -c.m * t);
    }
    harmonic *= h / 3 * c.m / pi;
    const double ripple = c.m * std::abs(harmonic) * c.first_choke_inductance / c.loop_inductance;

    Estimate e = Finish(c, b.capacitor + c.first_choke_resistance * b.current, ripple, b.current);
    e.conduction_share = std::min(1.0, (pulse.End() - pulse.Start()) * share_of_period);
    return e;
}

// tan θ − θ = a for θ in (0, π/2).
double Cutoff_angle(double a) {
    double t = std::min(std::cbrt(3 * a), 1.5);
    for (int k = 0; k < 50; ++k) {
        const double tan = std::tan(t);
        const double next = t - (tan - t - a) / (tan * tan);
        t = std::clamp(next, 0.5 * t, 0.5 * (t + pi / 2));
        if (std::abs(tan - t - a) <= 1e-14 * (1 + a)) break;
    }
    return t;
}

// Capacitor input: the reservoir relations, the diodes taken as a threshold
// and a slope at the peak current, the reservoir's discharge between pulses
// as a sawtooth-like swing.
Estimate Reservoir(const Circuit& c, double capacitance) {
    const double rectifier_load = c.load_resistance + Chokes_resistance(c);
    double current = c.mean / rectifier_load, peak_current = 4 * current, input_dc = c.mean, ripple = 0;
    for (int k = 0; k < 8; ++k) {
        const double slope = Slope_resistance(c.diode, peak_current);
        const double threshold = c.path_diodes * (Forward_voltage(c.diode, peak_current) - slope * peak_current);
        // The leakage inductance counts as half its reactance of resistance:
        // it widens the conduction angle much as a resistance would.
        const double r = c.path_resistance + c.path_diodes * slope + 0.5 * c.omega * c.path_inductance;
        const double theta = Cutoff_angle(pi * r / (c.m * rectifier_load));
        const double share = std::min(theta * c.m / pi, 0.999);  // of a pulse's period the diodes conduct
        const double swing = current * (1 - share) / (c.m * c.omega / (2 * pi) * capacitance);
        // The reservoir relations' level less a quarter of the swing (half of
        // it, the sawtooth's mean, put the DC up to 14 % low against
        // simulated supplies with a large swing; a quarter keeps them within
        // 9 %).
        input_dc = std::max(0.0, (c.peak - threshold) * std::cos(theta) - swing / 4);
        ripple = share > 1e-9 ? swing * std::sin(pi * share) / (pi * pi * share * (1 - share)) : swing / pi;
        current = input_dc / rectifier_load;
        const double shape = std::sin(theta) - theta * std::cos(theta);
        peak_current = shape > 1e-12 ? current * pi * (1 - std::cos(theta)) / (c.m * shape) : 1e3 * current;
        peak_current = std::max(peak_current, current);
    }
    Estimate e = Finish(c, input_dc, ripple, current);
    e.continuous_conduction.reset();
    e.conduction_share = 0;
    return e;
}

}  // namespace

Estimate Estimate_supply(const Supply& supply, const analysis::Ladder& ladder) {
    const Circuit c = Circuit_of(supply, ladder);
    if (supply.reservoir_capacitance_f) return Reservoir(c, *supply.reservoir_capacitance_f);
    if (c.m > 1) {
        Estimate e = Continuous(c);
        if (e.load_current_a > Critical_current(c)) {
            e.continuous_conduction = true;
            return e;
        }
    }
    Estimate e = Discontinuous(c);
    e.continuous_conduction = false;
    return e;
}

std::optional<double> Secondary_voltage_for(Supply supply, const analysis::Ladder& ladder, double output_dc_v) {
    if (!(output_dc_v > 0) || !std::isfinite(output_dc_v)) return std::nullopt;
    const auto excess = [&](double v) {
        supply.secondary_voltage_v = v;
        return Estimate_supply(supply, ladder).output_dc_v - output_dc_v;
    };
    double lo = 0, hi = output_dc_v / Ideal_mean(supply.type, 1.0);
    for (int k = 0; excess(hi) <= 0; ++k) {
        if (k == 60) return std::nullopt;
        lo = hi;
        hi *= 2;
    }
    for (int k = 0; k < 80 && hi - lo > 1e-12 * hi; ++k) {
        const double v = 0.5 * (lo + hi);
        (excess(v) > 0 ? hi : lo) = v;
    }
    return 0.5 * (lo + hi);
}

std::string Field_text(double value, Decimal_separator separator) {
    char buffer[64];
    const double magnitude = std::abs(value);
    if (magnitude >= 1e-3 && magnitude < 1e7) {
        const int digits = std::max(0, 3 - static_cast<int>(std::floor(std::log10(magnitude))));
        std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.3e", value);
    }
    std::string text = buffer;
    if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator.text());
    return text;
}

}  // namespace quimbrell::supply
