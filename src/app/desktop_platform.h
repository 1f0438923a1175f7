// SPDX-License-Identifier: MIT
// The platform of a desktop session: Qt's boxes and dialogs, the desktop's
// services, the user's locale, the system clock and the file system.
#pragma once

#include "platform.h"

namespace quimbrell {

class Desktop_platform : public Platform {
public:
    // Dialogs
    void Show_message(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    void Show_error(QWidget* parent, const QString& text) override;
    std::optional<QString> Choose_save_path(QWidget* parent, const Save_dialog_request& request) override;

    // Desktop services
    void Open_document(const QString& file_path) override;
    void Open_url(const QUrl& address) override;

    // Environment
    QString Decimal_separator() override;
    QString Long_time_text() override;
    QString Application_folder() override;
    QString Current_directory() override;
    void Set_current_directory(const QString& folder) override;

    // Files
    bool File_exists(const QString& path) override;
    Write_outcome Write_file(const QString& path, const std::string& bytes) override;
};

// The locale's long time format without its time-zone part ("H:mm:ss t" gives "H:mm:ss").
QString Time_format_without_zone(const QString& format);

}  // namespace quimbrell
