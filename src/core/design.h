// SPDX-License-Identifier: MIT
// The filter design: from the inputs read to the seven results, with the
// resonance test, and the whole Calculate command without the window.
#pragma once

#include "core/inputs.h"
#include "core/messages.h"
#include "core/result_text.h"
#include "core/results.h"

#include <variant>

namespace quimbrell {

using Compute_outcome = std::variant<Result_set, Message>;

// Designs the filter; the resonance warning or the calculation fault as a message.
Compute_outcome Compute_results(const Input_set& inputs);

// One designed filter: the inputs read, the values the design steps store
// (in henries, farads, ohms and hertz) and, unless the resonance test warned,
// the seven results with their label texts.
struct Filter_design {
    Input_set Inputs;
    float Inductance = 0;          // H, one link's choke
    float Capacitance = 0;         // F, one link's capacitor
    float Load_resistance = 0;     // Ohm
    float Resonant_frequency = 0;  // Hz
    bool Resonance_warning = false;
    Result_set Results;             // all zero when Resonance_warning
    Label_texts Label_texts_shown;  // empty when Resonance_warning
};

// A design, or a reading message or the calculation fault. The resonance
// warning is not a message here: the design that caused it is kept.
using Design_outcome = std::variant<Filter_design, Message>;

// Read, compute and round, keeping the design behind the results.
Design_outcome Design_filter(const Input_texts& texts, Decimal_separator separator);
// The same from inputs already read and checked.
Design_outcome Design_filter(const Input_set& inputs, Decimal_separator separator);

// The whole Calculate command without the window: read, compute, round.
Display_outcome Calculate(const Input_texts& texts, Decimal_separator separator);

}  // namespace quimbrell
