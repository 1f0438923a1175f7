#include "report_file.h"

namespace quimbrell {

Write_outcome Write_report_file(const QString&, const std::string&) { return Write_outcome::Create_failed; }

}  // namespace quimbrell
