// SPDX-License-Identifier: MIT
#include "app/analysis_window_loader.h"

#include "app/help_commands.h"
#include "app/platform.h"
#include "app/save_command.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace quimbrell {

// The name comes from the build-time macro QUIMBRELL_ANALYSIS_LIBRARY, so it matches the file
// built beside the program.
QString Analysis_library_file_name() { return QStringLiteral(QUIMBRELL_ANALYSIS_LIBRARY); }

// The path is shown in quotes and the reason follows "Причина:". Each reason that Create_window
// passes already ends in a full stop.
QString Analysis_library_message(const QString& path, const QString& reason) {
    return QStringLiteral("Окно анализа фильтра не открыто: не удалось загрузить библиотеку \"%1\". Причина: %2")
        .arg(path, reason);
}

// Only the callbacks are stored here. Neither the library nor the window exists until Open or
// Design_sheet first calls Create_window.
Analysis_window_loader::Analysis_window_loader(Platform& platform, Field_texts_source field_texts,
                                               Field_sink write_field, Command calculate)
    : platform_(platform),
      field_texts_(std::move(field_texts)),
      write_field_(std::move(write_field)),
      calculate_(std::move(calculate)) {}

// The window goes before the program's windows do; the library stays mapped.
Analysis_window_loader::~Analysis_window_loader() = default;

// This is null until Create_window has succeeded, and it stays null after any failed attempt.
QWidget* Analysis_window_loader::Window() const { return window_ ? window_->Widget() : nullptr; }

// The steps run in order: file check, load, symbol lookup, then creation. Each failure returns its
// message and leaves window_ null, so a later call tries again. An empty string means success.
QString Analysis_window_loader::Create_window() {
    const QString path = platform_.Application_folder() + QLatin1Char('/') + Analysis_library_file_name();
    // The file is checked before loading so that a missing library gives the reinstall advice
    // rather than the loader's own error text.
    if (!QFileInfo(path).isFile())
        return Analysis_library_message(path, QStringLiteral("файл не найден. Установите программу заново."));
    library_.setFileName(path);
    // A full stop is appended to Qt's error text so that it ends like the other reasons.
    if (!library_.load()) return Analysis_library_message(path, library_.errorString() + QLatin1Char('.'));
    const auto create = reinterpret_cast<Create_analysis_window_function>(
        library_.resolve(Create_analysis_window_symbol));
    if (!create)
        return Analysis_library_message(
            path, QStringLiteral("в ней нет функции %1.").arg(QLatin1String(Create_analysis_window_symbol)));
    // The window gets this loader as its host and the interface version. A null result is reported
    // as a library from another program version.
    window_.reset(create(Analysis_window_interface_version, this));
    if (!window_)
        return Analysis_library_message(path,
                                        QStringLiteral("она от другой версии программы. Установите программу заново."));
    // Options set before the window existed are handed over now. With none stored, the window
    // keeps its defaults.
    if (!analysis_settings_.empty()) window_->Set_analysis_settings(analysis_settings_);
    return {};
}

// Creation happens here only once. After a failure the user sees the reason and nothing is opened.
void Analysis_window_loader::Open(QWidget* owner) {
    if (!window_) {
        if (const QString failure = Create_window(); !failure.isEmpty()) {
            platform_.Show_message(owner, failure);
            return;
        }
    }
    window_->Open();
}

// Only a visible window re-analyses. A hidden one is not redrawn for nothing.
void Analysis_window_loader::Calculated() {
    if (window_ && window_->Widget()->isVisible()) window_->Analyse();
}

void Analysis_window_loader::Inputs_changed() {
    if (window_) window_->Inputs_changed();
}

std::array<QString, 7> Analysis_window_loader::Field_texts() { return field_texts_(); }

QString Analysis_window_loader::Decimal_separator() { return platform_.Decimal_separator(); }

// The link count goes into field index 6, which is Edit7. For example, 3 links writes "3", then a
// recalculation runs.
void Analysis_window_loader::Apply_link_count(int links) {
    write_field_(6, QString::number(links));
    calculate_();
}

// Ripple goes to field 0 and DC voltage to field 2. Both are written before the single Calculate,
// so that calculation sees the pair together.
void Analysis_window_loader::Apply_supply_fields(const QString& ripple_in, const QString& dc_voltage) {
    write_field_(0, ripple_in);
    write_field_(2, dc_voltage);
    calculate_();
}

// Without a window, the remembered settings are read using the current decimal separator.
Supply_settings Analysis_window_loader::Get_supply_settings() {
    return window_ ? window_->Get_supply_settings() : Remembered_supply_settings(Decimal_separator());
}

void Analysis_window_loader::Set_supply_settings(const Supply_settings& settings) {
    if (window_)
        window_->Set_supply_settings(settings);
    else
        Remember_supply_settings(settings, Decimal_separator());
}

std::optional<QString> Analysis_window_loader::Save_file(QWidget* owner, const Save_dialog_request& request,
                                                         const std::string& bytes) {
    return quimbrell::Save_file(platform_, owner, request, bytes);
}

// The command-line calculator is expected in the same folder as the program.
QString Analysis_window_loader::Calculator_program() {
    return platform_.Application_folder() + QStringLiteral("/quimbrell-calc");
}

void Analysis_window_loader::Calculate() { calculate_(); }

// The window's own page of the HTML help in the browser; the help file as
// the help command opens it when that page is missing or no browser opens it.
void Analysis_window_loader::Open_help(QWidget* owner) {
    // The folder is the canonical executable's folder, not the current directory.
    const QString folder = platform_.Application_folder();
    const QString page = QDir(folder).filePath(QStringLiteral("help/analysis_window.html"));
    if (!platform_.File_exists(page)) return Open_help_file(platform_, owner);
    // The QPointer becomes null if the owner is destroyed before the opener answers, so the
    // fallback never gets a dangling parent.
    const QPointer<QWidget> window(owner);
    platform_.Open_document(page, [this, window](Open_outcome outcome) {
        if (outcome != Open_outcome::Opened) Open_help_file(platform_, window);
    });
}

}  // namespace quimbrell

namespace quimbrell {

Setting_pairs Analysis_window_loader::Analysis_settings() const {
    // The live window's options win over the stored copy.
    return window_ ? window_->Get_analysis_settings() : analysis_settings_;
}

void Analysis_window_loader::Set_analysis_settings(const Setting_pairs& settings) {
    // The copy is kept even when the window exists, and the window is told at once.
    analysis_settings_ = settings;
    if (window_) window_->Set_analysis_settings(settings);
}

void Analysis_window_loader::Settings_changed() {
    // With no callback registered, the notice is dropped.
    if (settings_changed_) settings_changed_();
}

std::variant<QByteArray, QString> Analysis_window_loader::Design_sheet(const Sheet_request& request) {
    // The window is created here without being opened. A load failure is returned as the string
    // alternative.
    if (!window_)
        if (QString failure = Create_window(); !failure.isEmpty()) return failure;
    return window_->Design_sheet(request);
}

}  // namespace quimbrell
