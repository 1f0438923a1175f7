// The help menu's commands that hand a document or an address to the desktop.
#pragma once

#include <QUrl>

class QWidget;

namespace quimbrell {

class Platform;

// Addresses fixed when the program is built.
QUrl Site_address();
QUrl Forum_address();

// Opens "Help for Quimbrell.chm" from the application folder, or explains its absence.
void Open_help_file(Platform& platform, QWidget* owner);
void Visit_site(Platform& platform);
void Visit_forum(Platform& platform);

}  // namespace quimbrell
