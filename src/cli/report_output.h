// SPDX-License-Identifier: MIT
// Writing the report file. With output_stream.h, the only place in
// quimbrell-calc that talks to the file system.
#pragma once

#include "core/report_writer.h"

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

// The same telling of a write's result: true when it was done.
bool Report_file_written(const Report_write_result& result, const std::string& path, std::string_view kind);

}  // namespace quimbrell::cli
