// SPDX-License-Identifier: MIT
#include "app/help_commands.h"

#include "app/platform.h"
#include "build_info.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

namespace quimbrell {

namespace {

// Shared ending for the help and address messages when the outcome is No_opener: it follows the
// "...: " that each message starts with, and the message ends there.
const QString No_opener_reason = QStringLiteral(
    "нет программы xdg-open, через которую открываются файлы и адреса.\n\n"
    "Установите её:\nsudo apt install xdg-utils");

// Appended both to the help message's HTML paragraph and to the address message's "no browser"
// text.
const QString Browser_advice = QStringLiteral("Установите веб-браузер, например:\nsudo apt install firefox-esr");

}  // namespace

QString Help_file_missing_message() {
    return QStringLiteral(
        "Файл справки \"Help for Quimbrell.chm\" в папке с исполняемым файлом не найден. "
        "Для исправления данной ситуации либо переустановите программу, либо найдите файл "
        "\"Help for Quimbrell.chm\" и самостоятельно поместите его в папку с данной программой.");
}

// A No_opener outcome returns at once with the opener text only, so html_path is then ignored. Any
// other outcome gives the CHM-viewer advice, and the browser paragraph only when html_path is
// non-empty.
QString Help_not_opened_message(const QString& help_path, Open_outcome outcome, const QString& html_path) {
    QString text = QStringLiteral("Не удалось открыть файл справки \"%1\": ").arg(help_path);
    if (outcome == Open_outcome::No_opener) return text + No_opener_reason;
    text += QStringLiteral(
        "не найдена программа для просмотра файлов CHM.\n\n"
        "Установите программу просмотра файлов CHM, например xchm:\nsudo apt install xchm");
    if (!html_path.isEmpty())
        text += QStringLiteral("\n\nТа же справка в виде страниц HTML (\"%1\") тоже не открылась: "
                               "не найден веб-браузер. ").arg(html_path)
              + Browser_advice;
    return text;
}

QString Address_not_opened_message(const QUrl& address, Open_outcome outcome) {
    const QString text = QStringLiteral("Не удалось открыть адрес %1: ").arg(address.toString());
    if (outcome == Open_outcome::No_opener) return text + No_opener_reason;
    return text + QStringLiteral("не найден веб-браузер.\n\n") + Browser_advice;
}

// QUIMBRELL_SITE_URL comes from build_info.h and is wrapped in QStringLiteral, so it must be a
// plain string literal.
QUrl Site_address() { return QUrl(QStringLiteral(QUIMBRELL_SITE_URL)); }
QUrl Forum_address() { return QUrl(QStringLiteral(QUIMBRELL_FORUM_URL)); }

void Open_help_file(Platform& platform, QWidget* owner) {
    // The bare name is resolved against the current directory, which is the
    // application folder from here on, wherever the program was started.
    const QString folder = platform.Application_folder();
    // This must come before File_exists(name): the check and Open_document below both use the bare
    // name, resolved against this directory.
    platform.Set_current_directory(folder);
    const QString name = QString::fromUtf16(Help_file_name);
    if (!platform.File_exists(name)) {
        platform.Show_message(owner, Help_file_missing_message());
        return;
    }
    // The answers may come later, when the current directory or the owner
    // may be gone: full paths, and a guarded owner.
    const QString help_path = QDir(folder).filePath(name);
    const QString contents = QString::fromUtf16(Html_help_contents);
    // An empty html_path tells the answer below that there is no HTML help to fall back on.
    const QString html_path = platform.File_exists(contents) ? QDir(folder).filePath(contents) : QString();
    const QPointer<QWidget> window(owner);
    // The answer keeps a reference to platform, so the platform must still exist when the answer
    // arrives.
    platform.Open_document(name, [&platform, window, help_path, html_path](Open_outcome outcome) {
        if (outcome == Open_outcome::Opened) return;
        // Without xdg-open the browser could not open either, so no HTML attempt is made. For
        // example, a No_program outcome with no contents page gives the CHM advice alone.
        if (outcome == Open_outcome::No_opener || html_path.isEmpty()) {
            platform.Show_message(window, Help_not_opened_message(help_path, outcome, QString()));
            return;
        }
        // No viewer for compiled help: the same pages in the browser.
        platform.Open_document(html_path, [&platform, window, help_path, html_path](Open_outcome html) {
            // No_program is passed whatever the HTML outcome was, so the message takes the CHM
            // branch and then adds the HTML paragraph with its browser advice.
            if (html != Open_outcome::Opened)
                platform.Show_message(window, Help_not_opened_message(help_path, Open_outcome::No_program, html_path));
        });
    });
}

// The owner is held through a QPointer for the same reason as in Open_help_file: the answer may
// come after the window is gone.
void Visit(Platform& platform, QWidget* owner, const QUrl& address) {
    const QPointer<QWidget> window(owner);
    platform.Open_url(address, [&platform, window, address](Open_outcome outcome) {
        if (outcome != Open_outcome::Opened) platform.Show_message(window, Address_not_opened_message(address, outcome));
    });
}

void Visit_site(Platform& platform, QWidget* owner) { Visit(platform, owner, Site_address()); }
void Visit_forum(Platform& platform, QWidget* owner) { Visit(platform, owner, Forum_address()); }

}  // namespace quimbrell
