// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the number text reader with both separators and
// checks each outcome against the grammar of a number text.
#include "core/calculation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using quimbrell::Decimal_separator;

struct Shape {
    bool accepted = false;
    bool negative = false;
    int digits = 0;             // mantissa digits, integer and fraction part
    long exponent = 0;          // as written, sign included
    std::string plain;          // the number with "." and without spaces, for strtold
};

bool Is_digit(char c) { return c >= '0' && c <= '9'; }

// spaces, sign, digits [separator digits], [e [sign] digits], spaces, end;
// the exponent's digits stop once it reaches 500.
Shape Grammar(std::string_view t, std::string_view separator) {
    Shape shape;
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        shape.negative = t[i] == '-';
        shape.plain += t[i];
        ++i;
    }
    const std::size_t mantissa_start = i;
    while (i < t.size() && Is_digit(t[i])) shape.plain += t[i++], ++shape.digits;
    if (t.substr(i).starts_with(separator)) {
        i += separator.size();
        shape.plain += '.';
        while (i < t.size() && Is_digit(t[i])) shape.plain += t[i++], ++shape.digits;
    }
    if (i == mantissa_start) return shape;
    if (shape.digits == 0) shape.plain += '0';
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponent_negative = t[i++] == '-';
        while (i < t.size() && Is_digit(t[i]) && shape.exponent < 500)
            shape.exponent = shape.exponent * 10 + (t[i++] - '0');
        if (i < t.size() && Is_digit(t[i])) return shape;
        if (exponent_negative) shape.exponent = -shape.exponent;
        shape.plain += 'e' + std::to_string(shape.exponent);
    }
    while (i < t.size() && t[i] == ' ') ++i;
    shape.accepted = i == t.size();
    return shape;
}

void Check(std::string_view text, std::string_view separator_text) {
    const Decimal_separator separator(separator_text);
    const std::optional<long double> value = quimbrell::Parse_number_text(text, separator);
    const Shape shape = Grammar(text, separator.text());
    if (!shape.accepted) {
        if (value) std::abort();  // read a text outside the grammar
        return;
    }
    // Within the grammar, a short mantissa and an exponent far from the
    // extended range's top always give a value.
    const bool tame = shape.digits <= 30 && shape.exponent <= 4800;
    if (!value) {
        if (tame) std::abort();
        return;
    }
    if (!std::isfinite(*value)) std::abort();
    if (std::signbit(*value) != shape.negative) std::abort();
    if (tame) {
        const long double reference = std::strtold(shape.plain.c_str(), nullptr);
        if (std::fabs(*value - reference) > std::fabs(reference) * 1e-15L + 1e-4900L) std::abort();
    }
    // Narrowing: nothing from 2^128 - 2^103 up, otherwise one rounding to nearest.
    const std::optional<float> narrowed = quimbrell::Narrow_to_single(*value);
    const long double threshold = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
    if (std::fabs(*value) >= threshold) {
        if (narrowed) std::abort();
    } else {
        if (!narrowed) std::abort();
        const float expected = static_cast<float>(*value);
        if (*narrowed != expected || std::signbit(*narrowed) != std::signbit(expected)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, ",");
    Check(text, ".");
    return 0;
}
