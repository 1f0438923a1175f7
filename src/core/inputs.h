// SPDX-License-Identifier: MIT
// Reading the seven input texts: each parsed by the number text rules,
// narrowed to single precision and checked, with the cross-field checks.
#pragma once

#include "core/messages.h"
#include "core/number_text.h"

#include <array>
#include <string_view>
#include <variant>

namespace quimbrell {

// The seven inputs, in the order they are read (Edit1..Edit7).
struct Input_set {
    float Ripple_in = 0;         // V
    float Ripple_out = 0;        // V
    float Dc_voltage = 0;        // V
    float Load_current = 0;      // A
    float Ripple_frequency = 0;  // Hz
    float Phase_count = 0;
    float Link_count = 0;
};

// The field texts Edit1..Edit7 as typed.
using Input_texts = std::array<std::string_view, 7>;

using Read_outcome = std::variant<Input_set, Message>;

// Reads and checks the seven texts in their fixed order; the first failure wins.
Read_outcome Read_inputs(const Input_texts& texts, Decimal_separator separator);

}  // namespace quimbrell
