// SPDX-License-Identifier: MIT
// The exit status of quimbrell-calc, and the last check of standard output
// that every mode makes before it exits.
#pragma once

#include <cstdio>

namespace quimbrell::cli {

enum Exit_status { Success = 0, Message_shown = 1, Usage = 2, File_failure = 3 };

// The status, or File_failure when standard output did not take everything
// written to it (a full disk, a closed pipe): a lost result is never a success.
inline int Flushed(int status, const char* what = "the results") {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "quimbrell-calc: cannot write %s\n", what);
        return File_failure;
    }
    return status;
}

}  // namespace quimbrell::cli
