// A platform for tests: the real locale, clock and files, but every box,
// dialog and desktop hand-off is recorded instead of shown. Confirmations
// take their answers from a queue and answer "Нет" when it is empty.
#pragma once

#include "desktop_platform.h"

#include <QStringList>

#include <deque>

class Recording_platform : public quimbrell::Desktop_platform {
public:
    QStringList log;                 // "message: …", "confirm: …", "error: …", "save dialog", "url: …", "document: …"
    std::deque<bool> answers;        // next confirmations

    QStringList Messages() const { return Entries(QStringLiteral("message: ")); }
    QStringList Errors() const { return Entries(QStringLiteral("error: ")); }
    QStringList Confirmations() const { return Entries(QStringLiteral("confirm: ")); }

    void Show_message(QWidget*, const QString& text) override { log << QStringLiteral("message: ") + text; }
    bool Confirm(QWidget*, const QString& text) override {
        log << QStringLiteral("confirm: ") + text;
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Show_error(QWidget*, const QString& text) override { log << QStringLiteral("error: ") + text; }
    std::optional<QString> Choose_save_path(QWidget*, const quimbrell::Save_dialog_request&) override {
        log << QStringLiteral("save dialog");
        return std::nullopt;
    }
    void Open_document(const QString& path, quimbrell::Open_answer answer) override {
        log << QStringLiteral("document: ") + path;
        answer(quimbrell::Open_outcome::Opened);
    }
    void Open_url(const QUrl& address, quimbrell::Open_answer answer) override {
        log << QStringLiteral("url: ") + address.toString();
        answer(quimbrell::Open_outcome::Opened);
    }

private:
    QStringList Entries(const QString& prefix) const {
        QStringList found;
        for (const QString& entry : log)
            if (entry.startsWith(prefix)) found << entry.mid(prefix.size());
        return found;
    }
};
