// SPDX-License-Identifier: MIT
// Numbers as text for machines: the shortest text that reads back as the same double.
#pragma once

#include <string>

namespace quimbrell::analysis {

// "0.0583", "1e-05", "2235.56..."; "inf", "-inf" or "nan" when not finite.
std::string Shortest_text(double value);

}  // namespace quimbrell::analysis
