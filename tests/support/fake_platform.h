// SPDX-License-Identifier: MIT
// The one platform of the tests: the desktop's real locale, clock, folders
// and files unless a test sets its own, and every box, dialog and hand-off
// to the desktop recorded instead of shown. Confirmations and the save
// dialog take their answers from queues; with none left a confirmation is
// answered "Нет", the dialog is cancelled and the question is noted as
// unanswered. Each hand-off to the desktop is answered at once with the next
// queued outcome; with none queued it opens.
#pragma once

#include "app/desktop_platform.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <optional>
#include <vector>

class Fake_platform : public quimbrell::Desktop_platform {
public:
    // Scripted answers, taken in order.
    std::deque<bool> answers;                       // confirmations: true is "Да"
    std::deque<std::optional<QString>> save_paths;  // the save dialog: a path, or nothing for Cancel
    std::deque<quimbrell::Open_outcome> outcomes;   // hand-offs to the desktop
    bool real_save_dialog = false;                  // show Qt's own dialog instead of answering from the queue

    // What the program showed and asked, in order: "message: …", "confirm: …",
    // "error: …", "save dialog", "document: …", "url: …".
    QStringList log;
    std::vector<quimbrell::Save_dialog_request> save_requests;
    QList<QUrl> urls;
    QStringList unanswered;  // questions and dialogs no answer was queued for

    // The environment, where a test fixes it.
    std::optional<QString> decimal_separator;
    std::optional<QString> time_text;
    std::optional<QString> application_folder;

    QStringList Messages() const { return Entries(QStringLiteral("message: ")); }
    QStringList Errors() const { return Entries(QStringLiteral("error: ")); }
    QStringList Confirmations() const { return Entries(QStringLiteral("confirm: ")); }
    QStringList Documents() const { return Entries(QStringLiteral("document: ")); }

    // Forgets what was recorded; the scripted answers stay.
    void Clear_records() {
        log.clear();
        save_requests.clear();
        urls.clear();
        unanswered.clear();
    }

    void Show_message(QWidget*, const QString& text) override { log << QStringLiteral("message: ") + text; }
    void Show_error(QWidget*, const QString& text) override { log << QStringLiteral("error: ") + text; }
    bool Confirm(QWidget*, const QString& text) override {
        log << QStringLiteral("confirm: ") + text;
        if (answers.empty()) {
            unanswered << QStringLiteral("confirm: ") + text;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> Choose_save_path(QWidget* parent, const quimbrell::Save_dialog_request& request) override {
        log << QStringLiteral("save dialog");
        save_requests.push_back(request);
        if (real_save_dialog) return Desktop_platform::Choose_save_path(parent, request);
        if (save_paths.empty()) {
            unanswered << QStringLiteral("save dialog");
            return std::nullopt;
        }
        const std::optional<QString> path = save_paths.front();
        save_paths.pop_front();
        return path;
    }

    void Open_document(const QString& path, quimbrell::Open_answer answer) override {
        log << QStringLiteral("document: ") + path;
        answer(Next_outcome());
    }
    void Open_url(const QUrl& address, quimbrell::Open_answer answer) override {
        log << QStringLiteral("url: ") + address.toString();
        urls << address;
        answer(Next_outcome());
    }

    QString Decimal_separator() override {
        return decimal_separator ? *decimal_separator : Desktop_platform::Decimal_separator();
    }
    QString Long_time_text() override { return time_text ? *time_text : Desktop_platform::Long_time_text(); }
    QString Application_folder() override {
        return application_folder ? *application_folder : Desktop_platform::Application_folder();
    }

private:
    quimbrell::Open_outcome Next_outcome() {
        if (outcomes.empty()) return quimbrell::Open_outcome::Opened;
        const quimbrell::Open_outcome next = outcomes.front();
        outcomes.pop_front();
        return next;
    }
    QStringList Entries(const QString& prefix) const {
        QStringList found;
        for (const QString& entry : log)
            if (entry.startsWith(prefix)) found << entry.mid(prefix.size());
        return found;
    }
};
