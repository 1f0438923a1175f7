// A platform for the tests: records what is handed to the desktop and shown to
// the user, answers the clock with a fixed text, and works on the real file
// system through the desktop platform, below an application folder that the
// test chooses. Each hand-off to the desktop is answered at once with the
// next of the queued outcomes; with none queued it opens.
#pragma once

#include "desktop_platform.h"
#include "platform.h"

#include <QList>

#include <deque>

class Recording_platform : public quimbrell::Platform {
public:
    QString application_folder;
    QString time_text = QStringLiteral("9:05:07");

    QStringList messages;  // information messages and error displays
    QStringList questions;  // confirmations, each answered "Нет"
    int save_dialogs = 0;   // each one cancelled
    QStringList opened_documents;
    QList<QUrl> opened_urls;
    std::deque<quimbrell::Open_outcome> outcomes;

    void Show_message(QWidget*, const QString& text) override { messages << text; }
    bool Confirm(QWidget*, const QString& text) override {
        questions << text;
        return false;
    }
    void Show_error(QWidget*, const QString& text) override { messages << text; }
    std::optional<QString> Choose_save_path(QWidget*, const quimbrell::Save_dialog_request&) override {
        ++save_dialogs;
        return std::nullopt;
    }
    void Open_document(const QString& file_path, quimbrell::Open_answer answer) override {
        opened_documents << file_path;
        answer(Next_outcome());
    }
    void Open_url(const QUrl& address, quimbrell::Open_answer answer) override {
        opened_urls << address;
        answer(Next_outcome());
    }
    QString Decimal_separator() override { return QStringLiteral(","); }
    QString Long_time_text() override { return time_text; }
    QString Application_folder() override { return application_folder; }
    QString Current_directory() override { return desktop_.Current_directory(); }
    void Set_current_directory(const QString& folder) override { desktop_.Set_current_directory(folder); }
    bool File_exists(const QString& path) override { return desktop_.File_exists(path); }
    quimbrell::Write_outcome Write_file(const QString&, const std::string&) override {
        return quimbrell::Write_outcome::Create_failed;
    }

private:
    quimbrell::Open_outcome Next_outcome() {
        if (outcomes.empty()) return quimbrell::Open_outcome::Opened;
        const quimbrell::Open_outcome next = outcomes.front();
        outcomes.pop_front();
        return next;
    }
    quimbrell::Desktop_platform desktop_;
};
