// SPDX-License-Identifier: MIT
#include "app/desktop_platform.h"

#include "app/message_boxes.h"
#include "app/report_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>

#include <memory>
#include <utility>

namespace quimbrell {

void Desktop_platform::Show_message(QWidget* parent, const QString& text) { Show_information_box(parent, text); }

bool Desktop_platform::Confirm(QWidget* parent, const QString& text) { return Ask_yes_no(parent, text); }

void Desktop_platform::Show_error(QWidget* parent, const QString& text) { Show_error_box(parent, text); }

QString Save_start_folder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

std::optional<QString> Desktop_platform::Choose_save_path(QWidget* parent, const Save_dialog_request& request) {
    // A bare name is offered in the user's folders, never in the current
    // directory: the help command leaves that in the program's folder.
    QString offered = request.offered_path;
    if (QFileInfo(offered).isRelative()) offered = QDir(Save_start_folder()).filePath(offered);
    QFileDialog dialog(parent, request.title, offered, request.filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(request.default_suffix);
    if (!request.filters.isEmpty()) dialog.selectNameFilter(request.filters.front());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(chosen.front());
}

// Qt's own openUrl counts a started xdg-open as success, and the desktop shows
// no error of its own, so the opener's exit status decides: xdg-open ends
// with a non-zero status when it has no way to open the target (after a
// search that takes from a fraction of a second to seconds on a busy
// machine). It runs the viewer in the foreground where there is no desktop
// environment, so one still running is showing the target. The command does
// not wait for it: the answer comes when the opener ends, or as "opened" at
// the limit.
void Desktop_platform::Run_opener(const QString& target, Open_answer answer) {
    // Not owned by anything: a QProcess deleted while running kills its
    // process, and the viewer must outlive this program. It deletes itself.
    auto* opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    const auto pending = std::make_shared<Open_answer>(std::move(answer));
    const auto tell = [pending](Open_outcome outcome) {
        if (!*pending) return;
        const Open_answer once = std::exchange(*pending, nullptr);
        once(outcome);
    };
    QObject::connect(opener, &QProcess::finished, &answers_, [tell](int code, QProcess::ExitStatus status) {
        tell(status == QProcess::NormalExit && code == 0 ? Open_outcome::Opened : Open_outcome::No_program);
    });
    QObject::connect(opener, &QProcess::errorOccurred, &answers_, [tell](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) tell(Open_outcome::No_opener);
    });
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) opener->deleteLater();
    });
    QTimer::singleShot(opener_answer_limit_ms_, &answers_, [tell] { tell(Open_outcome::Opened); });
    opener->start(QStringLiteral("xdg-open"), {target});
}

void Desktop_platform::Open_document(const QString& file_path, Open_answer answer) {
    Run_opener(QFileInfo(file_path).absoluteFilePath(), std::move(answer));
}

void Desktop_platform::Open_url(const QUrl& address, Open_answer answer) {
    Run_opener(address.toString(QUrl::FullyEncoded), std::move(answer));
}

QString Desktop_platform::Decimal_separator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QStringLiteral(".") : point;
}

QString Time_format_without_zone(const QString& format) {
    // Drops every unquoted "t" run together with the blanks that lead up to it.
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
            continue;
        }
        kept.append(c);
    }
    return kept.trimmed();
}

QString Desktop_platform::Long_time_text() {
    const QLocale locale;
    return locale.toString(QTime::currentTime(), Time_format_without_zone(locale.timeFormat(QLocale::LongFormat)));
}

QString Desktop_platform::Application_folder() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString real = executable.canonicalFilePath();
    return QFileInfo(real.isEmpty() ? executable.absoluteFilePath() : real).absolutePath();
}

QString Desktop_platform::Current_directory() { return QDir::currentPath(); }

void Desktop_platform::Set_current_directory(const QString& folder) { QDir::setCurrent(folder); }

bool Desktop_platform::File_exists(const QString& path) {
    // Anything but a folder counts: a device chosen as the report asks before it is written.
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

Write_outcome Desktop_platform::Write_file(const QString& path, const std::string& bytes) {
    return Write_report_file(path, bytes);
}

}  // namespace quimbrell
