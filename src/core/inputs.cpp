// SPDX-License-Identifier: MIT
#include "core/inputs.h"

#include "core/messages.h"

namespace quimbrell {

namespace {

// One field: parse, narrow, and check sign, zero and limit.
std::variant<float, Message> Read_field(std::string_view text, const messages::Field_rule& rule,
                                        Decimal_separator separator) {
    // A text the number rules reject, or one whose value leaves the extended range, gets
    // not_a_number; a value beyond single range gets too_long.
    const auto parsed = Parse_number_text(text, separator);
    if (!parsed) return Message{rule.not_a_number};
    const auto narrowed = Narrow_to_single(*parsed);
    if (!narrowed) return Message{rule.too_long};
    const float value = *narrowed;
    // A "-0" text, or one like "1e-50" that narrows to zero, passes the sign test and gets the
    // zero message.
    if (!(value >= 0)) return Message{rule.negative};
    if (value == 0) return Message{rule.zero};
    if (value > rule.limit) return Message{rule.above_limit};
    return value;
}

// The comparisons are exact: "6" and "6.0" both read as 6 and pass, while "4" and "6.5" get the
// phase set message.
bool Is_phase_count(float m) { return m == 1 || m == 2 || m == 3 || m == 6 || m == 12; }

Read_outcome Read_checked_inputs(const Input_texts& texts, Decimal_separator separator) {
    Input_set inputs;
    // Index i of targets, of texts and of Field_rules all name the same field, so each value lands
    // in its own member.
    float* const targets[7] = {&inputs.Ripple_in,        &inputs.Ripple_out,  &inputs.Dc_voltage,
                               &inputs.Load_current,     &inputs.Ripple_frequency,
                               &inputs.Phase_count,      &inputs.Link_count};
    for (std::size_t field = 0; field < 7; ++field) {
        auto value = Read_field(texts[field], messages::Field_rules[field], separator);
        if (auto* message = std::get_if<Message>(&value)) return *message;
        *targets[field] = std::get<float>(value);

        // The cross-checks stand right after the fields they need.
        if (field == 1 && !(inputs.Ripple_in > inputs.Ripple_out)) return Message{messages::Ripple_order_message};
        if (field == 2 && !(inputs.Ripple_in < inputs.Dc_voltage)) return Message{messages::Ripple_below_dc_message};
        if (field == 5 && !Is_phase_count(inputs.Phase_count)) return Message{messages::Phase_set_message};
    }
    return inputs;
}

}  // namespace

Read_outcome Read_inputs(const Input_texts& texts, Decimal_separator separator) {
    try {
        // Any exception thrown while reading, not only bad_alloc, becomes the checking fault
        // message, so callers only ever see the Message alternative.
        return Read_checked_inputs(texts, separator);
    } catch (...) {
        return Message{Checking_fault_message};
    }
}

}  // namespace quimbrell
