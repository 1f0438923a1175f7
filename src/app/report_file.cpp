// SPDX-License-Identifier: MIT
#include "app/report_file.h"

#include "core/report_writer.h"

#include <QFile>

namespace quimbrell {

// The path reaches Write_report in the file system's own encoding (QFile::encodeName), with any
// existing file replaced. The step at which the writer stopped is then mapped onto the platform's
// three outcomes.
Write_outcome Write_report_file(const QString& path, const std::string& bytes) {
    const QByteArray native = QFile::encodeName(path);
    switch (Write_report(std::string(native.constData(), static_cast<std::size_t>(native.size())), bytes,
                         Existing_report::Replace)
                .step) {
        case Report_write_step::Done: return Write_outcome::Written;
        case Report_write_step::Create:
        // An Exists step is reported to the user the same way as a path where nothing can be
        // created.
        case Report_write_step::Exists: return Write_outcome::Create_failed;
        case Report_write_step::Write: return Write_outcome::Write_failed;
    }
    // Reached only for a step value outside the four enumerators the switch lists.
    return Write_outcome::Write_failed;
}

}  // namespace quimbrell
