// SPDX-License-Identifier: MIT
// Number texts: the decimal separator, the one conversion from text to
// number, and the two from number to text (fixed-point and general).
// All texts are UTF-8; the separator is always a parameter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quimbrell {

// One character used as the decimal separator, kept as its UTF-8 bytes.
class Decimal_separator {
public:
    // Takes the first UTF-8 character of the text; "." when the text is empty.
    explicit Decimal_separator(std::string_view text);
    static Decimal_separator dot() { return Decimal_separator("."); }
    static Decimal_separator comma() { return Decimal_separator(","); }
    std::string_view text() const { return {bytes_, size_}; }

private:
    char bytes_[4] = {'.', 0, 0, 0};
    unsigned char size_ = 1;
};

// The number text rules: spaces, sign, digits with the separator, optional
// exponent, spaces. Returns the value at extended precision or nothing when
// the text is rejected.
std::optional<long double> Parse_number_text(std::string_view text, Decimal_separator separator);

// Rounds to single precision; nothing when the magnitude is beyond the
// single-precision range (2^128 - 2^103 and above). Small magnitudes become
// subnormal or zero.
std::optional<float> Narrow_to_single(long double value);

// Fixed-point text with precision P and D decimals (scientific when too large).
std::string Fixed_number_text(float value, int precision, int decimals, Decimal_separator separator);

// General text with 15 significant digits.
std::string General_number_text(double value, Decimal_separator separator);

}  // namespace quimbrell
