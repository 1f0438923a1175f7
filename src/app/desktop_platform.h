// SPDX-License-Identifier: MIT
// The platform of a desktop session: Qt's boxes and dialogs, the desktop's
// services, the user's locale, the system clock and the file system.
#pragma once

#include "app/platform.h"

#include <QObject>

namespace quimbrell {

class Desktop_platform : public Platform {
public:
    // The opener's answer is awaited this long; an opener still running then
    // is showing what it was given.
    explicit Desktop_platform(int opener_answer_limit_ms = 20000) : opener_answer_limit_ms_(opener_answer_limit_ms) {}

    // Dialogs
    void Show_message(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    void Show_error(QWidget* parent, const QString& text) override;
    std::optional<QString> Choose_save_path(QWidget* parent, const Save_dialog_request& request) override;

    // Desktop services
    void Open_document(const QString& file_path, Open_answer answer) override;
    void Open_url(const QUrl& address, Open_answer answer) override;

    // Environment
    QString Decimal_separator() override;
    QString Long_time_text() override;
    QString Application_folder() override;
    QString Current_directory() override;
    void Set_current_directory(const QString& folder) override;

    // Files
    bool File_exists(const QString& path) override;
    Write_outcome Write_file(const QString& path, const std::string& bytes) override;

private:
    void Run_opener(const QString& target, Open_answer answer);

    int opener_answer_limit_ms_;
    QObject answers_;  // context of the pending answers: none is given once the platform is gone
};

// Where a save dialog starts until the user has chosen a path: the user's
// documents folder, or the home folder where there is none.
QString Save_start_folder();

// The locale's long time format without its time-zone part ("H:mm:ss t" gives "H:mm:ss").
QString Time_format_without_zone(const QString& format);

}  // namespace quimbrell
