// SPDX-License-Identifier: MIT
// What the window's design-file commands share: their dialogs and questions,
// the list of recent designs, the texts between the window and the file, and
// the dropping of a file on the window.
#pragma once

#include "design_file/design_file.h"
#include "app/platform.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace quimbrell {

inline constexpr int Recent_design_count = 5;

// The main window's design file.
struct Design_state {
    std::optional<QString> path;          // the open design file, absolute
    design_file::Design file;             // as read or last written: its other keys, its name and note
    design_file::Design baseline;         // the window's design when the file was opened or saved
};

Save_dialog_request Design_open_request(const QString& start);
Save_dialog_request Design_save_request(const QString& offered_path);
Save_dialog_request Sheet_save_request(const QString& offered_path);

// "Сохранить изменения в расчёте «name»?"
QString Save_changes_question(const QString& path);
// The window title for an open file: its name, the modified mark, the program.
QString Design_window_title(const QString& path);

// The recent designs, newest first (the program's settings).
QStringList Recent_designs();
void Remember_design(const QString& path);
// The list with the path put first, each path once, at most Recent_design_count.
QStringList With_recent(QStringList list, const QString& path);

// Options between the analysis window's pairs and the design file's texts.
design_file::Setting_texts Setting_texts_of(const Setting_pairs& pairs);
Setting_pairs Setting_pairs_of(const design_file::Setting_texts& texts);

// UTF-8 texts of the window's fields, and back.
std::array<std::string, 7> Utf8_texts(const std::array<QString, 7>& texts);
QString From_utf8(const std::string& text);

// The read failure as the window tells it.
QString Open_failed_message(const design_file::Read_failure& failure, const QString& path);

// Takes a drag of local files onto the watched widgets and gives the first
// file dropped; other drags (text onto a field) go on as before.
class File_drop_filter : public QObject {
    Q_OBJECT
public:
    File_drop_filter(std::function<void(const QString& path)> dropped, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> dropped_;
};

}  // namespace quimbrell
