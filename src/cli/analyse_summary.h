// SPDX-License-Identifier: MIT
// The readable English summary of an analysis, for quimbrell-calc --analyse.
#pragma once

#include "analysis/analysis.h"

#include <string>

namespace quimbrell::cli {

std::string Analysis_summary(const analysis::Analysis& analysis);

// Four significant digits without an exponent where that reads well and
// without trailing zeros: "0.06442", "472.2", "12605", "0.04"; far outside, "1.234e-07".
std::string Summary_number(double value);
// Summary_number, a space, the unit: "472.2 Hz".
std::string Quantity(double value, const char* unit);

// One line per point: frequency (Hz), gain (dB), phase (degrees).
std::string Response_text(const std::vector<analysis::Response_point>& response, analysis::Variant variant);

}  // namespace quimbrell::cli
