// SPDX-License-Identifier: MIT
// Number texts: fixed-point with a precision and a number of decimals, and
// general with 15 significant digits. Both start from the value's first 18
// significant decimal digits and round those half up.
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace quimbrell {

namespace {

constexpr int Significant = 18;

using U128 = unsigned __int128;

constexpr int Largest_power = 26;  // 10^26 times a 24-bit significand still fits 128 bits
constexpr auto Powers_of_ten = [] {
    std::array<U128, Largest_power + 1> powers{};
    U128 p = 1;
    for (auto& value : powers) {
        value = p;
        p *= 10;
    }
    return powers;
}();

std::uint64_t Power_of_ten(int k) { return static_cast<std::uint64_t>(Powers_of_ten[k]); }

// |value| = 0.d1 d2 ... d(count) × 10^exponent; the digits d1..d(count) are
// those of the integer `digits`, trailing zeros kept until stripped.
struct Digit_string {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
    bool negative = false;

    // The digits as characters, most significant first.
    int Write(char* out) const {
        if (count == 0) return 0;
        std::to_chars(out, out + count, digits);
        return count;
    }
};

// The first 18 significant digits of a nonzero value, rounded to nearest (ties to even).
Digit_string Significant_digits(double value) {
    Digit_string d;
    d.negative = std::signbit(value);
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                   Significant - 1).ptr;
    // text reads "d.ddddddddddddddddde±x..."
    d.digits = static_cast<std::uint64_t>(text[0] - '0');
    const char* p = text + 2;
    for (; *p != 'e'; ++p) d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    d.count = Significant;
    int power = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, power);
    d.exponent = power + 1;
    return d;
}

// The same digits for a single-precision value, computed exactly with 128-bit
// integers; false when the value lies outside the range this covers.
bool Significant_digits_of_single(float value, Digit_string& d) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased == 0 || biased == 0xFF) return false;  // zero, subnormal or not finite
    // |value| = mantissa × 2^shift, mantissa of 24 bits.
    const std::uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
    const int shift = biased - 150;

    constexpr std::uint64_t Lowest = 100000000000000000ULL;    // 10^17
    constexpr std::uint64_t Highest = 1000000000000000000ULL;  // 10^18
    // A first guess of the decade from the binary exponent (log10 2 ≈ 1233/4096), corrected below.
    int decimal_exponent = ((biased - 127) * 1233 >> 12) + 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = Significant - decimal_exponent;  // digits = |value| × 10^k
        if (k < -Largest_power || k > Largest_power || shift > 100) return false;
        U128 quotient;
        U128 remainder = 0;
        U128 divisor = 1;
        if (k >= 0) {
            const U128 scaled = mantissa * Powers_of_ten[k];
            if (shift >= 0) {
                quotient = scaled << shift;
            } else {
                divisor = U128{1} << -shift;
                quotient = scaled >> -shift;
                remainder = scaled & (divisor - 1);
            }
        } else {
            const U128 whole = U128{mantissa} << shift;
            divisor = Powers_of_ten[-k];
            quotient = whole / divisor;
            remainder = whole % divisor;
        }
        if (quotient < Lowest) {
            --decimal_exponent;
            continue;
        }
        if (quotient >= Highest) {
            ++decimal_exponent;
            continue;
        }
        // Round to nearest, ties to even.
        const U128 twice = remainder * 2;
        if (twice > divisor || (twice == divisor && (quotient & 1))) ++quotient;
        auto digits = static_cast<std::uint64_t>(quotient);
        if (digits == Highest) {  // rounding carried into a new decade
            digits = Lowest;
            ++decimal_exponent;
        }
        d.digits = digits;
        d.count = Significant;
        d.exponent = decimal_exponent;
        d.negative = std::signbit(value);
        return true;
    }
    return false;
}

// Keeps the first n digits, rounding half up on digit n+1; a carry out of the
// first digit leaves the string "1" one decade higher.
void Round_half_up(Digit_string& d, int n) {
    if (n >= d.count) return;
    const std::uint64_t dropped = Power_of_ten(d.count - n);
    const bool up = d.digits % dropped >= dropped / 2;
    d.digits /= dropped;
    d.count = n;
    if (!up) return;
    if (++d.digits == Power_of_ten(n)) {
        d.digits = 1;
        d.count = 1;
        ++d.exponent;
    }
}

void Strip_trailing_zeros(Digit_string& d) {
    while (d.count > 0 && d.digits % 10 == 0) {
        d.digits /= 10;
        --d.count;
    }
    if (d.count == 0) d.negative = false;
}

// d1[S rest]E[-]exponent, the exponent padded with zeros to `pad` digits.
std::string Scientific_text(const Digit_string& d, int pad, Decimal_separator s) {
    char digits[Significant];
    d.Write(digits);
    std::string text;
    if (d.negative) text += '-';
    text += d.count > 0 ? digits[0] : '0';
    if (d.count > 1) {
        text += s.text();
        text.append(digits + 1, d.count - 1);
    }
    text += 'E';
    const int power = d.exponent - 1;
    if (power < 0) text += '-';
    const std::string magnitude = std::to_string(power < 0 ? -power : power);
    if (static_cast<int>(magnitude.size()) < pad) text.append(pad - magnitude.size(), '0');
    text += magnitude;
    return text;
}

}  // namespace

std::string Fixed_number_text(float value, int precision, int decimals, Decimal_separator s) {
    const int p = std::clamp(precision, 2, Significant);
    Digit_string d;
    if (value != 0) {
        if (!Significant_digits_of_single(value, d)) d = Significant_digits(value);
        const int n = d.exponent + decimals;
        if (n < 0) {
            d = Digit_string{};
        } else {
            Round_half_up(d, std::min(n, p));
            Strip_trailing_zeros(d);
        }
    }
    if (d.exponent > p) return Scientific_text(d, decimals <= 4 ? decimals : 0, s);

    // At most a sign, 18 integer digits, the separator and 18 decimals.
    char digits[Significant];
    d.Write(digits);
    char text[48];
    char* out = text;
    if (d.negative) *out++ = '-';
    int written = 0;
    if (d.exponent <= 0) {
        *out++ = '0';
    } else {
        for (; written < d.exponent; ++written) *out++ = written < d.count ? digits[written] : '0';
    }
    const int places = std::min(decimals, Significant);
    if (places > 0) {
        out = std::copy(s.text().begin(), s.text().end(), out);
        int place = 0;
        for (; place < std::min(-d.exponent, places); ++place) *out++ = '0';
        for (; place < places; ++place, ++written) *out++ = written < d.count ? digits[written] : '0';
    }
    return std::string(text, out);
}

std::string General_number_text(double value, Decimal_separator s) {
    constexpr int precision = 15;
    if (value == 0) return "0";
    Digit_string d = Significant_digits(value);
    Round_half_up(d, precision);
    Strip_trailing_zeros(d);
    if (d.exponent > precision || d.exponent < -3) return Scientific_text(d, 0, s);

    char digits[Significant];
    d.Write(digits);
    std::string text;
    if (d.negative) text += '-';
    if (d.exponent <= 0) {
        text += '0';
        if (d.count > 0) {
            text += s.text();
            text.append(-d.exponent, '0');
            text.append(digits, d.count);
        }
        return text;
    }
    for (int i = 0; i < d.exponent; ++i) text += i < d.count ? digits[i] : '0';
    if (d.count > d.exponent) {
        text += s.text();
        text.append(digits + d.exponent, d.count - d.exponent);
    }
    return text;
}

}  // namespace quimbrell
