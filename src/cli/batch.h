// SPDX-License-Identifier: MIT
// The batch mode: one line of seven tab-separated texts in, one line out.
#pragma once

#include "core/calculation.h"

#include <cstdio>

namespace quimbrell::cli {

// Reads lines from in until its end and writes one answer line for each:
// "ok" and the seven result texts in screen order, "message" and the
// message, or "error" and why the line was not used. Memory stays bounded
// whatever the input.
enum class Batch_status { Done, Read_failed, Write_failed };
Batch_status Run_batch(int in, std::FILE* out, Decimal_separator separator);

}  // namespace quimbrell::cli
