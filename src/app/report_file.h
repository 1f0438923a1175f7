// SPDX-License-Identifier: MIT
// Writing the report file safely.
#pragma once

#include "platform.h"

#include <QString>

#include <string>

namespace quimbrell {

// Writes the bytes as the file's whole new content.
//
// A regular file (or a new one) is written beside its final place and moved
// there only once every byte is written and closed, so a failed save leaves
// an existing file as it was and no temporary file behind; the existing
// file's permissions are kept. A device or pipe at the path is written in
// place and never replaced.
//
// Create_failed: nothing can be created at the path (missing folder, a path
// through a file, a folder at the path, a write-protected file).
// Write_failed: a write, the close or the final move failed (full medium).
Write_outcome Write_report_file(const QString& path, const std::string& bytes);

}  // namespace quimbrell
