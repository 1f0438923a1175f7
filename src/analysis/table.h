// SPDX-License-Identifier: MIT
// The link-count table: the same inputs designed with 1 to 8 links.
#pragma once

#include "analysis.h"

namespace quimbrell::analysis {

// The inputs, read and checked, designed again with each link count.
std::vector<Table_row> Link_count_table(const Input_set& inputs, Decimal_separator separator, const Options& options);

// The row with the least stored energy among those without resonance
// warning, fault or missing correction (ties: fewer links); nothing if none.
std::optional<int> Recommended_links(const std::vector<Table_row>& rows);

}  // namespace quimbrell::analysis
