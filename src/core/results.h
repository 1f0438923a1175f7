// SPDX-License-Identifier: MIT
// The seven results: their kinds, one value per kind, and the order in which
// the window shows them.
#pragma once

#include <array>
#include <cstddef>

namespace quimbrell {

enum class Result_kind : unsigned char {
    Wire_diameter,
    Total_smoothing,
    Link_smoothing,
    Min_capacitance,
    Min_inductance,
    Resonant_frequency,
    Load_resistance,
};

inline constexpr std::size_t Result_count = 7;

// One value for each result, indexed by its kind.
template <class T>
struct Per_result {
    std::array<T, Result_count> values{};

    using value_type = T;
    using iterator = typename std::array<T, Result_count>::iterator;
    using const_iterator = typename std::array<T, Result_count>::const_iterator;

    constexpr T& operator[](Result_kind kind) { return values[static_cast<std::size_t>(kind)]; }
    constexpr const T& operator[](Result_kind kind) const { return values[static_cast<std::size_t>(kind)]; }
    constexpr void fill(const T& value) { values.fill(value); }
    static constexpr std::size_t size() { return Result_count; }
    constexpr iterator begin() { return values.begin(); }
    constexpr iterator end() { return values.end(); }
    constexpr const_iterator begin() const { return values.begin(); }
    constexpr const_iterator end() const { return values.end(); }
    friend bool operator==(const Per_result&, const Per_result&) = default;
};

// One row of the results on the screen: the result and the value label
// (LabelN) that shows it.
struct Screen_row {
    Result_kind kind;
    int label;
    constexpr std::size_t label_index() const { return static_cast<std::size_t>(label - 1); }  // Label1 is 0
};

// The rows top to bottom. The value labels are not numbered in screen order:
// Label7 holds the link smoothing and is shown third. This table is the one
// place that says so.
inline constexpr std::array<Screen_row, Result_count> Screen_order = {{
    {Result_kind::Wire_diameter, 1},
    {Result_kind::Total_smoothing, 2},
    {Result_kind::Link_smoothing, 7},
    {Result_kind::Min_capacitance, 3},
    {Result_kind::Min_inductance, 4},
    {Result_kind::Resonant_frequency, 5},
    {Result_kind::Load_resistance, 6},
}};

// The values of the value labels Label1..Label7, by result.
template <class T>
constexpr Per_result<T> By_result(const std::array<T, Result_count>& labels) {
    Per_result<T> values;
    for (const Screen_row& row : Screen_order) values[row.kind] = labels[row.label_index()];
    return values;
}

// The seven results in display units.
struct Result_set {
    float Wire_diameter = 0;       // mm
    float Total_smoothing = 0;
    float Link_smoothing = 0;
    float Min_capacitance = 0;     // µF
    float Min_inductance = 0;      // mH
    float Resonant_frequency = 0;  // Hz
    float Load_resistance = 0;     // Ohm
};

}  // namespace quimbrell
