// SPDX-License-Identifier: MIT
#include "cli/run_control.h"

#include <cstdio>

namespace quimbrell::cli {

Progress_function Progress_lines(bool wanted) {
    if (!wanted) return {};
    return [last = -1](double fraction) mutable {
        const int percent = static_cast<int>(fraction * 100);
        if (percent == last) return;
        last = percent;
        std::fprintf(stderr, "progress %d\n", percent);
        std::fflush(stderr);
    };
}

}  // namespace quimbrell::cli
