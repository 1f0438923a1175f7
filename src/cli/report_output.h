// SPDX-License-Identifier: MIT
// Writing the report file. The only place in quimbrell-calc that talks to
// the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quimbrell::cli {

// Writes the bytes as the whole content of the file at the path. A regular
// file gets its content through a temporary file beside it that is renamed
// over it once complete, so a failure never leaves a half-written report;
// an existing device or pipe is written directly. Without replace, an
// existing file is left alone and reported. Returns the failure as a text.
std::optional<std::string> Write_report_file(const std::string& path, std::string_view bytes, bool replace);

}  // namespace quimbrell::cli
