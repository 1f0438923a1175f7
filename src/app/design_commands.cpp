// SPDX-License-Identifier: MIT
#include "app/design_commands.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace quimbrell {

namespace {

const QString Design_filter = QStringLiteral("Расчёты Quimbrell (*.quimbrell)");
const QString All_files = QStringLiteral("Все файлы (*)");
const QString Recent_key = QStringLiteral("recent_designs");

// Each call opens a fresh QSettings on the same "Quimbrell" organisation and application store.
QSettings Settings() { return QSettings(QStringLiteral("Quimbrell"), QStringLiteral("Quimbrell")); }

// The first local file of a drag, or nothing.
QString Dragged_file(const QMimeData* data) {
    // A null mime data or a drag without URLs gives an empty string. Non-local URLs are skipped
    // until a local one is found.
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace

Save_dialog_request Design_open_request(const QString& start) {
    // An open request reuses the save request type with an empty default suffix.
    return {QStringLiteral("Открытие расчёта"), {Design_filter, All_files}, {}, start};
}

Save_dialog_request Design_save_request(const QString& offered_path) {
    // The dialog appends the "quimbrell" suffix when the chosen name has none.
    return {QStringLiteral("Сохранение расчёта"), {Design_filter, All_files}, QStringLiteral("quimbrell"),
            offered_path};
}

Save_dialog_request Sheet_save_request(const QString& offered_path) {
    return {QStringLiteral("Сохранение листа расчёта"),
            {QStringLiteral("Документы PDF (*.pdf)"), All_files},
            QStringLiteral("pdf"),
            offered_path};
}

QString Save_changes_question(const QString& path) {
    // Only the file name is shown, not its folder.
    return QStringLiteral("Сохранить изменения в расчёте «%1»?").arg(QFileInfo(path).fileName());
}

QString Design_window_title(const QString& path) {
    // "[*]" is where Qt shows the window-modified mark.
    return QFileInfo(path).fileName() + QStringLiteral("[*] — Расчёт сглаживающего фильтра");
}

// Any earlier copies of the path are removed before it goes first. With [a,b,c,d,e] and path c the
// result is [c,a,b,d,e]; with path f it is [f,a,b,c,d].
QStringList With_recent(QStringList list, const QString& path) {
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > Recent_design_count) list.removeLast();
    return list;
}

QStringList Recent_designs() {
    // The stored list is trimmed too, in case the settings hold more than Recent_design_count
    // entries.
    QStringList list = Settings().value(Recent_key).toStringList();
    while (list.size() > Recent_design_count) list.removeLast();
    return list;
}

void Remember_design(const QString& path) {
    // The absolute path is stored, so one file reached through different relative paths is listed
    // once.
    Settings().setValue(Recent_key, With_recent(Recent_designs(), QFileInfo(path).absoluteFilePath()));
}

design_file::Setting_texts Setting_texts_of(const Setting_pairs& pairs) {
    design_file::Setting_texts texts;
    // A key that repeats among the pairs keeps its last text.
    for (const auto& [key, text] : pairs) texts[key.toStdString()] = text.toStdString();
    return texts;
}

Setting_pairs Setting_pairs_of(const design_file::Setting_texts& texts) {
    Setting_pairs pairs;
    for (const auto& [key, text] : texts) pairs.emplace_back(From_utf8(key), From_utf8(text));
    return pairs;
}

std::array<std::string, 7> Utf8_texts(const std::array<QString, 7>& texts) {
    std::array<std::string, 7> utf8;
    for (std::size_t i = 0; i < texts.size(); ++i) utf8[i] = texts[i].toStdString();
    return utf8;
}

QString From_utf8(const std::string& text) {
    // The explicit length keeps any embedded zero bytes.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Open_failed_message(const design_file::Read_failure& failure, const QString& path) {
    return From_utf8(design_file::Russian_message(failure, path.toStdString()));
}

File_drop_filter::File_drop_filter(std::function<void(const QString&)> dropped, QObject* parent)
    : QObject(parent), dropped_(std::move(dropped)) {}

// Returning false hands the event back to the widget, so drags without a local file (text onto a
// field) behave as before.
bool File_drop_filter::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (Dragged_file(drag->mimeData()).isEmpty()) return false;
            // Enter and move must both be accepted, or no drop follows.
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = Dragged_file(drop->mimeData());
            if (path.isEmpty()) return false;
            drop->acceptProposedAction();
            // The drop is accepted before the callback runs, so the drag ends even if opening the
            // file takes time.
            dropped_(path);
            return true;
        }
        default: return false;
    }
}

}  // namespace quimbrell
