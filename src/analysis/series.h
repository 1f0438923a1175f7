// SPDX-License-Identifier: MIT
// The standard value series of IEC 60063.
#pragma once

#include <optional>
#include <string_view>

namespace quimbrell::analysis {

enum class Series { E6, E12, E24 };

std::string_view Series_name(Series series);  // "E6", "E12", "E24"
std::optional<Series> Series_named(std::string_view name);

// The smallest value of the series not below the value (finite, above zero).
// The series values are the two-digit mantissas times powers of ten, each
// taken as the double nearest to it; a value equal to one of those stays.
double Standard_value(double value, Series series);

// The series value `steps` places above the smallest one not below the value
// (0 steps: Standard_value).
double Standard_value_up(double value, Series series, int steps);

// The series value nearest to the value by ratio (the lower one of two equally near).
double Nearest_standard_value(double value, Series series);

}  // namespace quimbrell::analysis
