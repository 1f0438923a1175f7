// SPDX-License-Identifier: MIT
// The help menu's commands that hand a document or an address to the desktop.
#pragma once

#include "app/platform.h"

#include <QString>
#include <QUrl>

class QWidget;

namespace quimbrell {

// The help file's bare name, looked up in the application folder.
inline constexpr char16_t Help_file_name[] = u"Help for Quimbrell.chm";
// The contents page of the same help as HTML pages, in a folder beside the
// help file; shown in the browser when the help file cannot be.
inline constexpr char16_t Html_help_contents[] = u"help/index.html";

// Shown when the application folder holds no help file of that name.
QString Help_file_missing_message();
// Shown when the help file (full path) could not be opened, nor the HTML
// contents page (full path; empty when there is none).
QString Help_not_opened_message(const QString& help_path, Open_outcome outcome, const QString& html_path);
// Shown when a web address could not be opened.
QString Address_not_opened_message(const QUrl& address, Open_outcome outcome);

// Addresses fixed when the program is built.
QUrl Site_address();
QUrl Forum_address();

// Makes the application folder the current directory (and leaves it so), then
// opens "Help for Quimbrell.chm" from there, or else the HTML help in the
// browser; explains what is missing when neither opens (that may be after
// the call has returned, when the desktop answers).
void Open_help_file(Platform& platform, QWidget* owner);
// Opens the address in the browser, or explains why it cannot.
void Visit(Platform& platform, QWidget* owner, const QUrl& address);
void Visit_site(Platform& platform, QWidget* owner);
void Visit_forum(Platform& platform, QWidget* owner);

}  // namespace quimbrell
