// Writing the report file safely.
#pragma once

#include "platform.h"

#include <QString>

#include <string>

namespace quimbrell {

// Writes the bytes as the file's whole new content.
Write_outcome Write_report_file(const QString& path, const std::string& bytes);

}  // namespace quimbrell
