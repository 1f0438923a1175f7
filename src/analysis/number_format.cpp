// SPDX-License-Identifier: MIT
#include "analysis/number_format.h"

#include <charconv>

namespace quimbrell::analysis {

// Writes the shortest text that reads back as the same double, via std::to_chars without a format
// or precision, independent of locale.
std::string Shortest_text(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace quimbrell::analysis
