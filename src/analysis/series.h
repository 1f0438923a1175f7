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

}  // namespace quimbrell::analysis
