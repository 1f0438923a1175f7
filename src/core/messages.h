// The message texts of the input checks and of the calculation.
#pragma once

#include <string_view>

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
