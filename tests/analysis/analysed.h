// SPDX-License-Identifier: MIT
// The analysis of seven texts (dot as the separator), for the tests: a
// message is a test failure.
#pragma once

#include "analysis/analysis.h"

#include <gtest/gtest.h>

namespace quimbrell::analysis::test_helpers {

inline Analysis Analysed(const Input_texts& texts, const Options& options = {}) {
    const Analysis_outcome outcome = Analyse(texts, Decimal_separator::dot(), options);
    if (const auto* message = std::get_if<Message>(&outcome)) ADD_FAILURE() << message->text;
    return std::get<Analysis>(outcome);
}

}  // namespace quimbrell::analysis::test_helpers
