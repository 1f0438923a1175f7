// SPDX-License-Identifier: MIT
// The analysis as JSON: the command line's contract. Numbers are the
// shortest texts that read back as the same doubles; UTF-8.
#pragma once

#include "analysis/analysis.h"

#include <string>
#include <string_view>
#include <vector>

namespace quimbrell::analysis {

// The whole analysis; with a response curve, also "response".
std::string Analysis_json(const Analysis& analysis, const std::vector<Response_point>* response = nullptr);

// {"message": "..."}
std::string Message_json(std::string_view message);

}  // namespace quimbrell::analysis
