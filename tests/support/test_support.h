// SPDX-License-Identifier: MIT
// Small helpers shared by the engine tests.
#pragma once

#include "core/calculation.h"

#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace quimbrell {

// Lets GoogleTest show a message as its text.
inline void PrintTo(const Message& message, std::ostream* out) {
    *out << "Message{\"" << message.text << "\"}";
}

}  // namespace quimbrell

namespace quimbrell::test {

// The message an outcome holds, or a marker that it holds a value, so that
// a comparison failure shows both texts.
template <class Outcome>
std::string Message_of(const Outcome& outcome) {
    if (const auto* message = std::get_if<Message>(&outcome)) return std::string(message->text);
    return "<a value, no message>";
}

// Cases are written with "," as the decimal separator; with "." the roles of
// the two marks swap.
inline std::string With_separator(std::string_view comma_text, char separator) {
    std::string text(comma_text);
    if (separator == '.') {
        for (char& c : text) {
            if (c == ',') c = '.';
            else if (c == '.') c = ',';
        }
    }
    return text;
}

inline Decimal_separator Separator(char separator) {
    return Decimal_separator(std::string_view(&separator, 1));
}

// The separators every number-text test runs with.
inline constexpr char Both_separators[] = {',', '.'};

}  // namespace quimbrell::test
