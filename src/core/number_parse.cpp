// SPDX-License-Identifier: MIT
// Reading number texts: the decimal separator and the one conversion from
// text to number, at extended precision.
#include "core/number_text.h"

#include "core/extended_precision.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quimbrell {

Decimal_separator::Decimal_separator(std::string_view text) {
    if (text.empty()) return;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length > text.size()) length = 1;
    for (std::size_t i = 0; i < length; ++i) bytes_[i] = text[i];
    size_ = static_cast<unsigned char>(length);
}

namespace {

// Largest decimal exponent whose power of ten the extended format holds.
constexpr long long Largest_extended_power = 4932;

// 10^k for 0 <= k <= 27 is exact in the extended format.
constexpr int Exact_powers = 28;
constexpr auto Exact_powers_of_ten = [] {
    std::array<long double, Exact_powers> powers{};
    long double p = 1;
    for (auto& value : powers) {
        value = p;
        p *= 10;
    }
    return powers;
}();

// 10^k rounded to the extended format; infinity beyond its range.
long double Power_of_ten(long long k) {
    if (k < Exact_powers) return Exact_powers_of_ten[static_cast<std::size_t>(k)];
    if (k > Largest_extended_power) return HUGE_VALL;
    char text[16];
    std::snprintf(text, sizeof text, "1e%lld", k);
    return std::strtold(text, nullptr);  // correctly rounded; no decimal point, so no locale involved
}

// value / 10^k, in steps where the power alone would leave the extended range.
long double Divide_by_power_of_ten(long double value, long long k) {
    while (k > Largest_extended_power && value != 0) {
        value /= Power_of_ten(Largest_extended_power);
        k -= Largest_extended_power;
    }
    return value / Power_of_ten(k);
}

bool Is_digit(char c) { return c >= '0' && c <= '9'; }

// A text whose value leaves the extended range is rejected; the overflow it
// raised on the way must not stay behind for later arithmetic.
std::optional<long double> Beyond_extended_range() {
    std::feclearexcept(FE_OVERFLOW);
    return std::nullopt;
}

}  // namespace

std::optional<long double> Parse_number_text(std::string_view text, Decimal_separator separator) {
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    long double mantissa = 0;
    long long fraction_digits = 0;
    bool consumed = false;
    for (; i < end && Is_digit(text[i]); ++i, consumed = true) mantissa = mantissa * 10 + (text[i] - '0');
    if (text.substr(i).starts_with(separator.text())) {
        i += separator.text().size();
        consumed = true;
        for (; i < end && Is_digit(text[i]); ++i, ++fraction_digits) mantissa = mantissa * 10 + (text[i] - '0');
    }
    if (!consumed) return std::nullopt;

    long long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
        // Digits are taken while the exponent is below 500; a digit left over rejects the text below.
        for (; i < end && Is_digit(text[i]) && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - '0');
        if (exponent_negative) exponent = -exponent;
    }

    while (i < end && text[i] == ' ') ++i;
    if (i != end) return std::nullopt;
    if (!std::isfinite(mantissa)) return Beyond_extended_range();

    long double value = 0;
    if (mantissa != 0) {
        const long long scale = exponent - fraction_digits;
        if (scale >= 0) {
            value = mantissa * Power_of_ten(scale);
            if (!std::isfinite(value)) return Beyond_extended_range();
        } else {
            value = Divide_by_power_of_ten(mantissa, -scale);
        }
    }
    return negative ? -value : value;
}

std::optional<float> Narrow_to_single(long double value) {
    if (!(std::fabs(value) < Single_overflow_threshold) && !std::isnan(value)) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace quimbrell
