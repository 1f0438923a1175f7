// SPDX-License-Identifier: MIT
#include "core/result_text.h"

#include "core/extended_precision.h"

#include <cmath>

namespace quimbrell {

// Multiplies in long double so x*k is exact, narrows that to float, rounds half upward to a whole
// number and scales back by the double nearest 1/k. For x = 0.12345 and k = 1000: scaled is about
// 123.45, floor(123.95) gives 123, and 123 × 0.001 gives 0.123. A NaN fails the negated comparison
// and yields nothing, like an overflow.
std::optional<float> Round_result(float x, long long k) {
    const long double scaled = (long double)x * k;  // exact: 24 + 30 bits
    if (!(std::fabs(scaled) < Single_overflow_threshold)) return std::nullopt;
    const float s = static_cast<float>(scaled);
    const double whole = std::floor(static_cast<double>(s) + 0.5);
    const double step = 1.0 / static_cast<double>(k);  // the double nearest to 1/k
    return static_cast<float>((long double)whole * step);
}

namespace {

struct Band {
    double lower_limit;
    long long k;
    int precision;
    int decimals;
};

// Each band holds the lowest value it covers, the k for Round_result, and the precision and
// decimals for Fixed_number_text. The first band whose limit x reaches wins, so limits run
// downward: a capacitance of 0.05 passes neither 10 nor 0.1 and takes the 0.01 band, four
// decimals.
constexpr Band Wire_bands[] = {{0.005, 1000, 9, 3}};
constexpr Band Reactance_bands[] = {{10, 10, 9, 1},         {0.1, 1000, 7, 3},      {0.01, 10000, 6, 4},
                                    {0.001, 100000, 5, 5},  {0.0001, 1000000, 4, 6}, {0.000001, 10000000, 3, 7}};
constexpr Band Resistance_bands[] = {
    {10, 10, 9, 1}, {0.01, 10000, 6, 4}, {0.0001, 1000000, 4, 6}, {0.000001, 1000000000, 1, 9}};
constexpr Band Smoothing_bands[] = {{-HUGE_VAL, 100, 9, 2}};

constexpr std::string_view Below_wire_text = "менее 0,005";
constexpr std::string_view Below_micro_text = "менее 0,000001";

template <std::size_t N>
std::optional<std::string> Banded_text(float x, const Band (&bands)[N], std::string_view below, Decimal_separator s) {
    for (const Band& band : bands) {
        // The negated test lets a NaN match no band, not even the -HUGE_VAL one, so it falls
        // through to the below text.
        if (!(static_cast<double>(x) >= band.lower_limit)) continue;
        const auto rounded = Round_result(x, band.k);
        if (!rounded) return std::nullopt;
        return Fixed_number_text(*rounded, band.precision, band.decimals, s);
    }
    return std::string(below);
}

}  // namespace

std::optional<std::string> Result_text(Result_kind kind, float x, Decimal_separator s) {
    switch (kind) {
        case Result_kind::Wire_diameter: return Banded_text(x, Wire_bands, Below_wire_text, s);
        case Result_kind::Total_smoothing:
        case Result_kind::Link_smoothing: return Banded_text(x, Smoothing_bands, {}, s);
        case Result_kind::Min_capacitance:
        case Result_kind::Min_inductance: return Banded_text(x, Reactance_bands, Below_micro_text, s);
        case Result_kind::Load_resistance: return Banded_text(x, Resistance_bands, Below_micro_text, s);
        case Result_kind::Resonant_frequency:
            // Whole hertz, rounded half up, with no band and no overflow test, so this kind never
            // yields nothing.
            return Fixed_number_text(static_cast<float>(std::floor(static_cast<double>(x) + 0.5)), 9, 0, s);
    }
    return std::nullopt;
}

Display_outcome Result_texts(const Result_set& r, Decimal_separator s) {
    // Listed in the order of Result_kind's enumerators, because Per_result indexes its array by
    // the kind's value.
    const Per_result<float> values = {r.Wire_diameter,  r.Total_smoothing,    r.Link_smoothing, r.Min_capacitance,
                                      r.Min_inductance, r.Resonant_frequency, r.Load_resistance};
    Label_texts texts;
    for (const Screen_row& row : Screen_order) {
        auto text = Result_text(row.kind, values[row.kind], s);
        if (!text) return Message{Calculation_fault_message};
        texts[row.kind] = std::move(*text);
    }
    return texts;
}

}  // namespace quimbrell
