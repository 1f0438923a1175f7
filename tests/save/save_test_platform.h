// A platform for the Save tests: answers the save dialog and the
// confirmations from a script, records every request and message, and
// writes files for real.
#pragma once

#include "platform.h"
#include "report_file.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace save_tests {

// Each scripted answer is used once, taken from the front. When answers run out, the test fails
// and a default is returned, so nothing waits on a real dialog.
class Save_test_platform : public quimbrell::Platform {
public:
    // Scripted answers: the dialog's chosen path (nothing = cancel) and the
    // confirmations, taken in order.
    std::deque<std::optional<QString>> dialog_answers;
    // Read by Confirm in order; true means yes.
    std::deque<bool> confirm_answers;

    // What the program asked and showed.
    std::vector<quimbrell::Save_dialog_request> dialog_requests;
    QStringList questions;
    QStringList messages;
    QStringList errors;

    void Show_message(QWidget*, const QString& text) override { messages << text; }
    // The question is recorded before an answer is looked up, so an unexpected question still
    // appears in questions. With no answer left, Confirm fails the test and answers no.
    bool Confirm(QWidget*, const QString& text) override {
        questions << text;
        if (confirm_answers.empty()) {
            ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
            return false;
        }
        const bool yes = confirm_answers.front();
        confirm_answers.pop_front();
        return yes;
    }
    void Show_error(QWidget*, const QString& text) override { errors << text; }

    std::optional<QString> Choose_save_path(QWidget*, const quimbrell::Save_dialog_request& request) override {
        dialog_requests.push_back(request);
        if (dialog_answers.empty()) {
            ADD_FAILURE() << "unexpected save dialog";
            return std::nullopt;
        }
        // Reads the front entry's state before popping it. An empty optional becomes a cancel, and
        // any value is returned as the chosen path.
        const bool cancelled = !dialog_answers.front().has_value();
        const QString path = dialog_answers.front().value_or(QString());
        dialog_answers.pop_front();
        if (cancelled) return std::nullopt;
        return path;
    }

    // Opening a document or a URL reports Opened at once through the callback.
    void Open_document(const QString&, quimbrell::Open_answer answer) override { answer(quimbrell::Open_outcome::Opened); }
    void Open_url(const QUrl&, quimbrell::Open_answer answer) override { answer(quimbrell::Open_outcome::Opened); }
    QString Decimal_separator() override { return QStringLiteral("."); }
    QString Long_time_text() override { return QStringLiteral("12:00:00"); }
    QString Application_folder() override { return QStringLiteral("/nonexistent"); }
    QString Current_directory() override { return QStringLiteral("/"); }
    void Set_current_directory(const QString&) override {}

    // A folder counts as no file. A folder path therefore gets no overwrite question and is left
    // to Write_file.
    bool File_exists(const QString& path) override {
        const QFileInfo info(path);
        return info.exists() && !info.isDir();
    }
    // Writes go to the real disk through Write_report_file, so outcomes reflect the actual file
    // system.
    quimbrell::Write_outcome Write_file(const QString& path, const std::string& bytes) override {
        return quimbrell::Write_report_file(path, bytes);
    }
};

}  // namespace save_tests
