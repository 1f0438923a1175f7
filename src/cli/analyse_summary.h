// SPDX-License-Identifier: MIT
// The readable English summary of an analysis, for quimbrell-calc --analyse.
#pragma once

#include "analysis.h"

#include <string>

namespace quimbrell::cli {

std::string Analysis_summary(const analysis::Analysis& analysis);

// One line per point: frequency (Hz), gain (dB), phase (degrees).
std::string Response_text(const std::vector<analysis::Response_point>& response, analysis::Variant variant);

}  // namespace quimbrell::cli
