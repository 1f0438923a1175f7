// SPDX-License-Identifier: MIT
// Writing the report file. The only place in quimbrell-calc that talks to
// the file system.
#pragma once

#include <string>
#include <string_view>

namespace quimbrell::cli {

// Writes the bytes as the whole content of the file at the path, the way the
// window's Save does (see Write_report). Without replace, anything already
// at the path is left alone and reported. A failure is told on standard
// error, naming the file by its kind ("report file", "netlist file"), and
// gives false.
bool Write_report_file(const std::string& path, std::string_view bytes, bool replace,
                       std::string_view kind = "report file");

}  // namespace quimbrell::cli
