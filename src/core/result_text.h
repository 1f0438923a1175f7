// SPDX-License-Identifier: MIT
// The label text of each result: rounded by its own band table and written
// as a fixed-point number text.
#pragma once

#include "core/messages.h"
#include "core/number_text.h"
#include "core/results.h"

#include <optional>
#include <string>
#include <variant>

namespace quimbrell {

// The seven label texts, by result.
using Label_texts = Per_result<std::string>;

using Display_outcome = std::variant<Label_texts, Message>;

// Rounds x to the decimal step 1/k; nothing when x*k overflows single precision.
std::optional<float> Round_result(float x, long long k);

// The label text of one result; nothing on an overflow while rounding.
std::optional<std::string> Result_text(Result_kind kind, float value, Decimal_separator separator);

// All seven label texts, or the calculation fault when any of them overflows.
Display_outcome Result_texts(const Result_set& results, Decimal_separator separator);

}  // namespace quimbrell
