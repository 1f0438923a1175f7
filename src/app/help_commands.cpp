// SPDX-License-Identifier: MIT
#include "help_commands.h"

#include "build_info.h"
#include "platform.h"

namespace quimbrell {

QString Help_file_missing_message() {
    return QStringLiteral(
        "Файл справки \"Help for Quimbrell.chm\" в папке с исполняемым файлом не найден. "
        "Для исправления данной ситуации либо переустановите программу, либо найдите файл "
        "\"Help for Quimbrell.chm\" и самостоятельно поместите его в папку с данной программой.");
}

QUrl Site_address() { return QUrl(QStringLiteral(QUIMBRELL_SITE_URL)); }
QUrl Forum_address() { return QUrl(QStringLiteral(QUIMBRELL_FORUM_URL)); }

void Open_help_file(Platform& platform, QWidget* owner) {
    // The bare name is resolved against the current directory, which is the
    // application folder from here on, wherever the program was started.
    platform.Set_current_directory(platform.Application_folder());
    const QString name = QString::fromUtf16(Help_file_name);
    if (platform.File_exists(name))
        platform.Open_document(name);
    else
        platform.Show_message(owner, Help_file_missing_message());
}

void Visit_site(Desktop_services& desktop) { desktop.Open_url(Site_address()); }
void Visit_forum(Desktop_services& desktop) { desktop.Open_url(Forum_address()); }

}  // namespace quimbrell
