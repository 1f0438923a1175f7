// SPDX-License-Identifier: MIT
#include "report_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quimbrell {

namespace {

bool Write_all(QFileDevice& file, const std::string& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    return file.write(bytes.data(), size) == size;
}

// Devices and pipes cannot be replaced by a new file: write into them.
Write_outcome Write_in_place(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return Write_outcome::Create_failed;
    const bool written = Write_all(file, bytes);  // before close(), which forgets the error
    file.close();
    return written && file.error() == QFileDevice::NoError ? Write_outcome::Written : Write_outcome::Write_failed;
}

// A temporary file in the same folder, renamed over the target once complete.
Write_outcome Write_beside(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    // In a folder where nothing new may be created, an existing writable file
    // is still written, in place, as a plain overwrite would.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Write_outcome::Create_failed;
    if (!Write_all(file, bytes)) {
        file.cancelWriting();
        return Write_outcome::Write_failed;  // the temporary file goes with `file`
    }
    return file.commit() ? Write_outcome::Written : Write_outcome::Write_failed;
}

}  // namespace

Write_outcome Write_report_file(const QString& path, const std::string& bytes) {
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir()) return Write_outcome::Create_failed;
    if (target.exists() && !target.isFile()) return Write_in_place(path, bytes);
    return Write_beside(path, bytes);
}

}  // namespace quimbrell
