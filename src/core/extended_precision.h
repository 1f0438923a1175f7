// SPDX-License-Identifier: MIT
// The arithmetic every result depends on: long double must be the x87
// 80-bit extended format (64-bit significand), and float and double must be
// evaluated in their own formats (SSE), as on x86-64 Linux. Elsewhere the
// results, the accepted texts and the report would change in the last
// digits, so a port to another processor (aarch64 has a 113-bit long double,
// 32-bit x86 evaluates double at extended precision) stops here rather than
// computing something else. Never build with -ffast-math or with contraction
// of floating-point expressions (CMake sets -ffp-contract=off).
#pragma once

#include <cfloat>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Quimbrell needs the x87 80-bit long double (64-bit significand)");
static_assert(FLT_EVAL_METHOD == 0, "Quimbrell needs float and double evaluated in their own formats");

namespace quimbrell {

// Magnitudes from here on round beyond the largest single-precision value.
inline constexpr long double Single_overflow_threshold = 0x1.ffffffp+127L;

}  // namespace quimbrell
