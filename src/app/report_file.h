// SPDX-License-Identifier: MIT
// Writing the report file from the window.
#pragma once

#include "app/platform.h"

#include <QString>

#include <string>

namespace quimbrell {

// Writes the bytes as the file's whole new content, replacing an existing
// file, by the writer quimbrell-calc uses too (Write_report): a failure
// leaves an existing file as it was and no temporary file behind, and
// nothing waits for a FIFO's reader.
//
// Create_failed: nothing can be created at the path (missing folder, a path
// through a file, a folder at the path, a write-protected file, a FIFO
// without a reader).
// Write_failed: a write, making it durable or the final move failed (full medium).
Write_outcome Write_report_file(const QString& path, const std::string& bytes);

}  // namespace quimbrell
