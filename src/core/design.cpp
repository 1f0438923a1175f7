// SPDX-License-Identifier: MIT
#include "core/design.h"

#include "core/extended_precision.h"
#include "core/messages.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <optional>

namespace quimbrell {

namespace {

// The two constants taken as the double nearest to their decimal meaning.
constexpr long double Point_six = 0.6;
constexpr long double Two_pi = 6.283185307179586232;

// Extended-precision arithmetic with the faults of the calculation made
// explicit: a store to single precision that overflows, a division by zero
// (nonzero or zero dividend) and an exponential beyond the double range.
// Each is detected before the operation runs, so no floating-point flag is
// raised; after the first fault every operation yields a harmless 1 and the
// run ends with the fault.
class Checked_arithmetic {
public:
    float Store(long double value) {
        if (faulted_ || !(std::fabs(value) < Single_overflow_threshold)) return Fault();
        return static_cast<float>(value);
    }
    long double Divide(long double dividend, long double divisor) {
        if (faulted_ || divisor == 0) return Fault();
        return dividend / divisor;
    }
    // Square root, logarithm and exponential take a double argument and give an extended result.
    long double Sqrt(double argument) { return faulted_ ? 1 : sqrtl(argument); }
    long double Log(double argument) { return faulted_ ? 1 : logl(argument); }
    long double Exp(double argument) {
        constexpr double Largest_argument = 709.782712893383973096;  // ln of the largest double
        if (faulted_ || !(argument <= Largest_argument)) return Fault();
        const long double value = expl(argument);
        if (!(value <= DBL_MAX)) return Fault();
        return value;
    }
    bool Faulted() const { return faulted_; }

private:
    float Fault() {
        faulted_ = true;
        return 1;
    }
    bool faulted_ = false;
};

}  // namespace

namespace {

// The design steps up to the resonance test, with the values the steps store.
struct Design_steps {
    Result_set results;  // Min_inductance and Min_capacitance are set only after the test
    float inductance = 0;
    float capacitance = 0;
    bool resonance_warning = false;
};

std::optional<Design_steps> Run_design_steps(const Input_set& in) {
    Checked_arithmetic a;
    const long double m = in.Phase_count;
    Design_steps steps;
    Result_set& out = steps.results;

    out.Wire_diameter = a.Store(Point_six * a.Sqrt(in.Load_current));
    const float omega = a.Store(Two_pi * in.Ripple_frequency);
    out.Total_smoothing = a.Store(a.Divide(in.Ripple_in, in.Ripple_out));
    const double exponent = static_cast<double>(a.Log(out.Total_smoothing) * (1.0L / in.Link_count));
    const float q = out.Link_smoothing = a.Store(a.Exp(exponent));
    const float resistance = out.Load_resistance = a.Store(a.Divide(in.Dc_voltage, in.Load_current));

    // The inductance: the phase candidate (or, single-phase, the smoothing one) ...
    const long double twice_r = 2.0L * resistance;
    const long double smoothing_candidate = a.Divide(twice_r, ((long double)q * q - 1) * omega);
    float inductance = m > 1 ? a.Store(a.Divide(twice_r, ((m * m - 1) * m) * omega)) : a.Store(smoothing_candidate);
    // ... replaced by the smoothing candidate when that one is strictly larger.
    if (smoothing_candidate > inductance) inductance = a.Store(smoothing_candidate);

    const float capacitance = a.Store(a.Divide((long double)q + 1, (((m * m) * omega) * omega) * inductance));
    const long double root_lc = a.Sqrt(static_cast<double>((long double)inductance * capacitance));
    out.Resonant_frequency = a.Store(a.Divide(1.0L, root_lc * Two_pi));
    if (a.Faulted()) return std::nullopt;
    steps.inductance = inductance;
    steps.capacitance = capacitance;

    if (q <= 3) {
        const long double natural = a.Divide(1.0L, root_lc);
        const long double half_ripple = (0.5L * m) * omega;
        if (!(half_ripple >= natural)) {
            steps.resonance_warning = true;
            return steps;
        }
    }

    out.Min_inductance = a.Store((long double)inductance * 1000);
    out.Min_capacitance = a.Store((long double)capacitance * 1000000);
    if (a.Faulted()) return std::nullopt;
    return steps;
}

}  // namespace

Compute_outcome Compute_results(const Input_set& in) {
    const auto steps = Run_design_steps(in);
    if (!steps) return Message{Calculation_fault_message};
    if (steps->resonance_warning) return Message{Resonance_message};
    return steps->results;
}

Design_outcome Design_filter(const Input_texts& texts, Decimal_separator separator) {
    const Read_outcome inputs = Read_inputs(texts, separator);
    if (const auto* message = std::get_if<Message>(&inputs)) return *message;
    return Design_filter(std::get<Input_set>(inputs), separator);
}

Design_outcome Design_filter(const Input_set& inputs, Decimal_separator separator) {
    try {
        Filter_design design;
        design.Inputs = inputs;
        const auto steps = Run_design_steps(design.Inputs);
        if (!steps) return Message{Calculation_fault_message};
        design.Inductance = steps->inductance;
        design.Capacitance = steps->capacitance;
        design.Load_resistance = steps->results.Load_resistance;
        design.Resonant_frequency = steps->results.Resonant_frequency;
        design.Resonance_warning = steps->resonance_warning;
        if (design.Resonance_warning) return design;
        Display_outcome texts_outcome = Result_texts(steps->results, separator);
        if (const auto* message = std::get_if<Message>(&texts_outcome)) return *message;
        design.Results = steps->results;
        design.Label_texts_shown = std::move(std::get<Label_texts>(texts_outcome));
        return design;
    } catch (const std::bad_alloc&) {
        return Message{Calculation_fault_message};
    }
}

Display_outcome Calculate(const Input_texts& texts, Decimal_separator separator) {
    Design_outcome outcome = Design_filter(texts, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) return *message;
    Filter_design& design = std::get<Filter_design>(outcome);
    if (design.Resonance_warning) return Message{Resonance_message};
    return std::move(design.Label_texts_shown);
}

}  // namespace quimbrell
