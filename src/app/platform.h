// SPDX-License-Identifier: MIT
// The layer between the windows and the operating system, in four roles:
// dialogs and boxes, desktop services, the environment (locale, clock,
// folders) and files. Code that needs one role takes that role; the windows
// take the whole Platform. Desktop_platform is the real one; the tests use
// one fake for all of them (tests/support/fake_platform.h).
#pragma once

#include "analysis_window/analysis_window_interface.h"  // Save_dialog_request

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace quimbrell {

// What became of a file or address handed to the desktop.
enum class Open_outcome {
    Opened,      // shown, or still being opened
    No_program,  // the desktop has no program for it (no viewer, no browser)
    No_opener,   // the desktop's opener itself (xdg-open) is missing or failed to run
};

// Told once what became of a file or address handed to the desktop.
using Open_answer = std::function<void(Open_outcome)>;

// Everything that asks or tells the user in a modal window.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Information message: caption "Quimbrell", no icon, one "OK".
    virtual void Show_message(QWidget* parent, const QString& text) = 0;
    // Confirmation: caption "Внимание!", question icon, "Да"/"Нет"; true for "Да".
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // Error display: stop icon, one OK; the text is shown as given.
    virtual void Show_error(QWidget* parent, const QString& text) = 0;
    // The save dialog; the chosen full path, or nothing when cancelled.
    virtual std::optional<QString> Choose_save_path(QWidget* parent, const Save_dialog_request& request) = 0;
};

// Handing documents and addresses to the desktop's own programs.
class Desktop_services {
public:
    virtual ~Desktop_services() = default;

    // Hand a local file (relative to the current directory) or a web address
    // to the desktop. The answer may come after the call has returned: the
    // desktop's opener tells in its own time whether it had a way to open it.
    virtual void Open_document(const QString& file_path, Open_answer answer) = 0;
    virtual void Open_url(const QUrl& address, Open_answer answer) = 0;
};

// The locale, the clock and the folders the program runs in.
class Environment {
public:
    virtual ~Environment() = default;

    // The decimal separator of the user's locale ("." where it sets none).
    virtual QString Decimal_separator() = 0;
    // The local time of day in the locale's long time format, without a time zone.
    virtual QString Long_time_text() = 0;
    // The folder of the running executable (its real path), without a trailing slash.
    virtual QString Application_folder() = 0;
    virtual QString Current_directory() = 0;
    virtual void Set_current_directory(const QString& folder) = 0;
};

enum class Write_outcome {
    Written,
    Create_failed,  // the file cannot be created or opened for writing
    Write_failed,   // writing or closing failed (e.g. the medium is full)
};

// The file system, as far as the report and the help file need it.
class Files {
public:
    virtual ~Files() = default;

    // True only for an existing file; a folder counts as absent. Relative to the current directory.
    virtual bool File_exists(const QString& path) = 0;
    // Writes the bytes as the whole new content of the file at the path.
    virtual Write_outcome Write_file(const QString& path, const std::string& bytes) = 0;
};

// All four roles, as the windows receive them.
class Platform : public Dialogs, public Desktop_services, public Environment, public Files {};

}  // namespace quimbrell
