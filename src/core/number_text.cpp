// Number texts: fixed-point with a precision and a number of decimals, and
// general with 15 significant digits. Both start from the value's first 18
// significant decimal digits and round those half up.
#include "calculation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quimbrell {

namespace {

constexpr int Significant = 18;

// |value| = 0.d1 d2 ... × 10^exponent, with trailing zeros kept until stripped.
struct Digit_string {
    char digits[Significant + 1] = {};
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// The first 18 significant digits of a nonzero value, rounded to nearest (ties to even).
Digit_string Significant_digits(double value) {
    Digit_string d;
    d.negative = std::signbit(value);
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                   Significant - 1).ptr;
    // text reads "d.ddddddddddddddddde±x..."
    d.digits[d.count++] = text[0];
    const char* p = text + 2;
    for (; *p != 'e'; ++p) d.digits[d.count++] = *p;
    int power = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, power);
    d.exponent = power + 1;
    return d;
}

// Keeps the first n digits, rounding half up on digit n+1; a carry out of the
// first digit leaves the string "1" one decade higher.
void Round_half_up(Digit_string& d, int n) {
    if (n >= d.count) return;
    const bool up = d.digits[n] >= '5';
    d.count = n;
    if (!up) return;
    int i = n - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
        ++d.digits[i];
    } else {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
    }
}

void Strip_trailing_zeros(Digit_string& d) {
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) d.negative = false;
}

// d1[S rest]E[-]exponent, the exponent padded with zeros to `pad` digits.
std::string Scientific_text(const Digit_string& d, int pad, Decimal_separator s) {
    std::string text;
    if (d.negative) text += '-';
    text += d.count > 0 ? d.digits[0] : '0';
    if (d.count > 1) {
        text += s.text();
        text.append(d.digits + 1, d.count - 1);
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
        d = Significant_digits(value);
        const int n = d.exponent + decimals;
        if (n < 0) {
            d = Digit_string{};
        } else {
            Round_half_up(d, std::min(n, p));
            Strip_trailing_zeros(d);
        }
    }
    if (d.exponent > p) return Scientific_text(d, decimals <= 4 ? decimals : 0, s);

    std::string text;
    if (d.negative) text += '-';
    int written = 0;
    if (d.exponent <= 0) {
        text += '0';
    } else {
        for (; written < d.exponent; ++written) text += written < d.count ? d.digits[written] : '0';
    }
    const int places = std::min(decimals, Significant);
    if (places > 0) {
        text += s.text();
        int place = 0;
        for (; place < std::min(-d.exponent, places); ++place) text += '0';
        for (; place < places; ++place, ++written) text += written < d.count ? d.digits[written] : '0';
    }
    return text;
}

std::string General_number_text(double value, Decimal_separator s) {
    constexpr int precision = 15;
    if (value == 0) return "0";
    Digit_string d = Significant_digits(value);
    Round_half_up(d, precision);
    Strip_trailing_zeros(d);
    if (d.exponent > precision || d.exponent < -3) return Scientific_text(d, 0, s);

    std::string text;
    if (d.negative) text += '-';
    if (d.exponent <= 0) {
        text += '0';
        if (d.count > 0) {
            text += s.text();
            text.append(-d.exponent, '0');
            text.append(d.digits, d.count);
        }
        return text;
    }
    for (int i = 0; i < d.exponent; ++i) text += i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent) {
        text += s.text();
        text.append(d.digits + d.exponent, d.count - d.exponent);
    }
    return text;
}

}  // namespace quimbrell
