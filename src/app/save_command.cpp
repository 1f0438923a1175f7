// SPDX-License-Identifier: MIT
#include "app/save_command.h"

#include "app/platform.h"
#include "core/report.h"

#include <QByteArray>

namespace quimbrell {

namespace {

// The report file's bytes for the fourteen texts as they stand.
std::string Report_for(const std::array<QString, 7>& inputs, const std::array<QString, 7>& labels) {
    // The UTF-8 copies live in this array so that the string_views into them stay valid while
    // Report_bytes reads them. Inputs take slots 0 to 6 and labels take slots 7 to 13.
    std::array<QByteArray, 14> utf8;
    Report_values input_views;
    Report_values label_views;
    for (std::size_t i = 0; i < 7; ++i) {
        utf8[i] = inputs[i].toUtf8();
        utf8[7 + i] = labels[i].toUtf8();
        input_views[i] = std::string_view(utf8[i].constData(), static_cast<std::size_t>(utf8[i].size()));
        label_views[i] = std::string_view(utf8[7 + i].constData(), static_cast<std::size_t>(utf8[7 + i].size()));
    }
    // The views point into utf8, so the report must be built here, before the array goes out of
    // scope.
    return Report_bytes(input_views, By_result(label_views));
}

}  // namespace

Save_dialog_request Report_save_request(const QString& offered_path) {
    // "All files" matches names without a dot too, as "*.*" does on Windows.
    return Save_dialog_request{
        QStringLiteral("Сохранение исходных данных и результатов расчёта"),
        {QStringLiteral("Текстовые документы (*.txt)"), QStringLiteral("Все файлы (*)")},
        QStringLiteral("txt"),
        offered_path,
    };
}

QString Overwrite_question(const QString& path) {
    return QStringLiteral("Перезаписать существующий файл ") + path + QStringLiteral(" ?");
}

QString Create_failed_message() {
    return QStringLiteral("Невозможно создать файл. Возможно, Вы пытаетесь перезаписать файл, защищённый от записи.");
}

QString Write_failed_message() {
    return QStringLiteral(
        "Невозможно записать содержимое файла. Возможно, Вы пытаетесь записать файл на полностью заполненный "
        "носитель информации.");
}

// Every run that gets past the dialog returns the chosen path, so the caller can offer it again.
// Only a cancelled dialog returns nothing.
std::optional<QString> Save_file(Platform& platform, QWidget* owner, const Save_dialog_request& request,
                                 const std::string& bytes) {
    const std::optional<QString> chosen = platform.Choose_save_path(owner, request);
    if (!chosen) return std::nullopt;
    const QString& path = *chosen;
    // Answering No ends the command here, with no write and no message. A path with no existing
    // file is written without asking.
    if (platform.File_exists(path) && !platform.Confirm(owner, Overwrite_question(path))) return chosen;

    // A failed write shows exactly one message and still returns the path. The switch names all
    // three outcomes, so every result of Write_file is handled.
    switch (platform.Write_file(path, bytes)) {
        case Write_outcome::Written: break;
        case Write_outcome::Create_failed: platform.Show_message(owner, Create_failed_message()); break;
        case Write_outcome::Write_failed: platform.Show_message(owner, Write_failed_message()); break;
    }
    return chosen;
}

// Both arguments are evaluated before Save_file runs, so the report holds the texts as they stood
// when the command started, not when the dialog closed.
void Save_command::Run(QWidget* owner, const std::array<QString, 7>& inputs, const std::array<QString, 7>& labels) {
    // offered again next time, whatever happens now
    if (const std::optional<QString> chosen =
            Save_file(platform_, owner, Report_save_request(offered_path_), Report_for(inputs, labels)))
        offered_path_ = *chosen;
}

}  // namespace quimbrell
