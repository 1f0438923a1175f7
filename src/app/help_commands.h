// SPDX-License-Identifier: MIT
// The help menu's commands that hand a document or an address to the desktop.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace quimbrell {

class Desktop_services;
class Platform;

// The help file's bare name, looked up in the application folder.
inline constexpr char16_t Help_file_name[] = u"Help for Quimbrell.chm";

// Shown when the application folder holds no help file of that name.
QString Help_file_missing_message();

// Addresses fixed when the program is built.
QUrl Site_address();
QUrl Forum_address();

// Makes the application folder the current directory (and leaves it so), then
// opens "Help for Quimbrell.chm" from there, or explains its absence.
void Open_help_file(Platform& platform, QWidget* owner);
void Visit_site(Desktop_services& desktop);
void Visit_forum(Desktop_services& desktop);

}  // namespace quimbrell
