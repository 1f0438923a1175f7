// SPDX-License-Identifier: MIT
#include "analysis/series.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <span>
#include <string>

namespace quimbrell::analysis {

namespace {

constexpr int E6[] = {10, 15, 22, 33, 47, 68};
constexpr int E12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int E24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                       33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

std::span<const int> Mantissas(Series series) {
    switch (series) {
        case Series::E6: return E6;
        case Series::E12: return E12;
        case Series::E24: return E24;
    }
    return E12;
}

// The double nearest to mantissa·10^exponent, read from its decimal text
// (correctly rounded), so that no power of ten is ever computed in binary.
double Decimal_value(int mantissa, int exponent) {
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return exponent > 0 ? HUGE_VAL : 0;  // beyond the double range
    return value;
}

}  // namespace

std::string_view Series_name(Series series) {
    switch (series) {
        case Series::E6: return "E6";
        case Series::E12: return "E12";
        case Series::E24: return "E24";
    }
    return "E12";
}

std::optional<Series> Series_named(std::string_view name) {
    for (Series series : {Series::E6, Series::E12, Series::E24})
        if (Series_name(series) == name) return series;
    return std::nullopt;
}

double Standard_value(double value, Series series) {
    // The logarithm only says where to start: one decade below it, the
    // candidates ascend through the decades and the first one not below wins.
    // Rounding to the nearest double keeps their order, so the comparison
    // of the doubles is the comparison of the decimal values.
    if (!(value > 0 && value <= DBL_MAX)) return value;
    const int decade = static_cast<int>(std::floor(std::log10(value))) - 1;
    for (int exponent = decade - 1;; ++exponent)
        for (int mantissa : Mantissas(series)) {
            const double candidate = Decimal_value(mantissa, exponent);
            if (candidate >= value) return candidate;
        }
}

double Standard_value_up(double value, Series series, int steps) {
    double result = Standard_value(value, series);
    for (int i = 0; i < steps && result > 0 && result < DBL_MAX; ++i)
        result = Standard_value(std::nextafter(result, HUGE_VAL), series);
    return result;
}

double Nearest_standard_value(double value, Series series) {
    const double above = Standard_value(value, series);
    if (!(value > 0 && value <= DBL_MAX) || above == value) return above;
    // The series value below: the one above a tenth of the value, stepped up while it stays below.
    double below = Standard_value(value / 10, series);
    for (double next = Standard_value(std::nextafter(below, HUGE_VAL), series); next < value;
         next = Standard_value(std::nextafter(below, HUGE_VAL), series))
        below = next;
    return above / value < value / below ? above : below;
}

}  // namespace quimbrell::analysis
