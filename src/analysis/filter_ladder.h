// SPDX-License-Identifier: MIT
// From the calculation's stored design to the circuit the analysis solves.
#pragma once

#include "analysis/analysis.h"

namespace quimbrell::analysis {

// n links of the stored L and C with the load R and the options' resistances.
Ladder Design_ladder(const Filter_design& filter, const Options& options);

// m × f: the ripple frequency the design formula targets.
double Ripple_frequency(const Input_set& inputs);

// A_in·|H(f_r)| of the ladder, for the filter's inputs.
double Ripple_out(const Ladder& ladder, const Input_set& inputs);

}  // namespace quimbrell::analysis
