// SPDX-License-Identifier: MIT
// The link-count table: the same inputs designed with 1 to 8 links.
#pragma once

#include "analysis/analysis.h"

namespace quimbrell::analysis {

// The inputs, read and checked, designed again with each link count.
std::vector<Table_row> Link_count_table(const Input_set& inputs, Decimal_separator separator, const Options& options);

// Whether a row may be recommended: designed, corrected, its standard values
// meeting the target in the worst case, and warning of nothing but the
// no-load rise and the ringing the damping network cures (nor the
// calculation of a resonance).
bool Recommendable(const Table_row& row);

// The fewest links among the recommendable rows whose stored energy is
// within 25 % of the least of them; nothing if no row is recommendable.
std::optional<int> Recommended_links(const std::vector<Table_row>& rows);

}  // namespace quimbrell::analysis
