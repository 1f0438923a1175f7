// SPDX-License-Identifier: MIT
#include "desktop_platform.h"

#include "message_boxes.h"
#include "report_file.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

namespace quimbrell {

void Desktop_platform::Show_message(QWidget* parent, const QString& text) { Show_information_box(parent, text); }

bool Desktop_platform::Confirm(QWidget* parent, const QString& text) { return Ask_yes_no(parent, text); }

void Desktop_platform::Show_error(QWidget* parent, const QString& text) { Show_error_box(parent, text); }

std::optional<QString> Desktop_platform::Choose_save_path(QWidget* parent, const Save_dialog_request& request) {
    QFileDialog dialog(parent, request.title, request.offered_path, request.filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(request.default_suffix);
    if (!request.filters.isEmpty()) dialog.selectNameFilter(request.filters.front());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(chosen.front());
}

void Desktop_platform::Open_document(const QString& file_path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file_path).absoluteFilePath()));
}

void Desktop_platform::Open_url(const QUrl& address) { QDesktopServices::openUrl(address); }

QString Desktop_platform::Decimal_separator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QStringLiteral(".") : point;
}

QString Time_format_without_zone(const QString& format) {
    // Drops every unquoted "t" run together with the blanks that lead up to it.
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
            continue;
        }
        kept.append(c);
    }
    return kept.trimmed();
}

QString Desktop_platform::Long_time_text() {
    const QLocale locale;
    return locale.toString(QTime::currentTime(), Time_format_without_zone(locale.timeFormat(QLocale::LongFormat)));
}

QString Desktop_platform::Application_folder() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString real = executable.canonicalFilePath();
    return QFileInfo(real.isEmpty() ? executable.absoluteFilePath() : real).absolutePath();
}

QString Desktop_platform::Current_directory() { return QDir::currentPath(); }

void Desktop_platform::Set_current_directory(const QString& folder) { QDir::setCurrent(folder); }

bool Desktop_platform::File_exists(const QString& path) {
    // Anything but a folder counts: a device chosen as the report asks before it is written.
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

Write_outcome Desktop_platform::Write_file(const QString& path, const std::string& bytes) {
    return Write_report_file(path, bytes);
}

}  // namespace quimbrell
