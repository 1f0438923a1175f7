// SPDX-License-Identifier: MIT
// Every message the calculation can show: the five of each input field, the
// cross-field checks, the resonance warning and the two faults.
#pragma once

#include <string_view>

namespace quimbrell {

// A text shown to the user as an information message.
struct Message {
    std::string_view text;
    friend bool operator==(const Message&, const Message&) = default;
};

// An unexpected failure while the inputs were read and checked, or while the
// results were computed and rounded.
inline constexpr std::string_view Checking_fault_message =
    "При выполнении проверок данных, записанных в поля ввода, произошла ошибка.";
inline constexpr std::string_view Calculation_fault_message =
    "При выполнении расчёта произошла ошибка.";

// A link may resonate at the ripple frequency.
extern const std::string_view Resonance_message;

}  // namespace quimbrell

namespace quimbrell::messages {

// The five messages of one input field, with the field's upper limit.
struct Field_rule {
    float limit;
    std::string_view not_a_number;
    std::string_view too_long;
    std::string_view negative;
    std::string_view zero;
    std::string_view above_limit;
};

// Rules of Edit1..Edit7 in reading order.
extern const Field_rule Field_rules[7];

extern const std::string_view Phase_set_message;
extern const std::string_view Ripple_order_message;
extern const std::string_view Ripple_below_dc_message;

}  // namespace quimbrell::messages
