// SPDX-License-Identifier: MIT
// The Save command: asks for a path, confirms an overwrite and writes the report.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>

class QWidget;

namespace quimbrell {

class Platform;
struct Save_dialog_request;

// What the save dialog is asked to show, offering the given path.
Save_dialog_request Report_save_request(const QString& offered_path);

// Messages of the Save command.
QString Overwrite_question(const QString& path);
QString Create_failed_message();
QString Write_failed_message();

// Saves the bytes the way Save saves the report: the save dialog for the
// request, the overwrite question, then the write with its failure messages.
// Returns the chosen path (also when the question was answered No or the
// write failed), nothing when the dialog was cancelled; `written`, when
// given, tells whether the file now holds the bytes.
std::optional<QString> Save_file(Platform& platform, QWidget* owner, const Save_dialog_request& request,
                                 const std::string& bytes, bool* written = nullptr);

// The write of Save_file after the dialog: the overwrite question when
// `ask_overwrite` and the file exists, the write, its failure messages.
// True when the file now holds the bytes.
bool Write_with_messages(Platform& platform, QWidget* owner, const QString& path, const std::string& bytes,
                         bool ask_overwrite);

class Save_command {
public:
    explicit Save_command(Platform& platform) : platform_(platform) {}

    // Runs the command for the fourteen texts exactly as the window holds them:
    // inputs Edit1..Edit7, labels Label1..Label7.
    void Run(QWidget* owner, const std::array<QString, 7>& inputs, const std::array<QString, 7>& labels);

    // The path the next save dialog offers.
    QString Offered_path() const { return offered_path_; }

private:
    Platform& platform_;
    QString offered_path_ = QStringLiteral("Save Quimbrell");
};

}  // namespace quimbrell
