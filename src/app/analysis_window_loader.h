// SPDX-License-Identifier: MIT
// The program's side of the analysis window: loads its library from the
// program's own folder the first time the window is asked for, keeps the
// one window, and tells the user why when the library cannot be loaded.
#pragma once

#include "analysis_window/analysis_window_interface.h"

#include <QLibrary>

#include <functional>
#include <memory>

namespace quimbrell {

class Platform;

// The library's file name, as built beside the program.
QString Analysis_library_file_name();

// The message shown when the library at the path cannot be used, for the reason.
QString Analysis_library_message(const QString& path, const QString& reason);

class Analysis_window_loader final : private Analysis_host {
public:
    using Field_texts_source = std::function<std::array<QString, 7>()>;
    // Writes a text into one of the fields Edit1..Edit7 (0..6) as a user types it.
    using Field_sink = std::function<void(std::size_t field, const QString& text)>;
    using Command = std::function<void()>;

    Analysis_window_loader(Platform& platform, Field_texts_source field_texts, Field_sink write_field, Command calculate);
    ~Analysis_window_loader();

    // Opens the window (loading the library on first use) or brings it to the
    // front; when the library cannot be used, says why and changes nothing.
    void Open(QWidget* owner);
    // After each Calculate, whatever its outcome: an open window analyses again.
    void Calculated();
    // After a field changed: the window marks what it shows as out of date.
    void Inputs_changed();
    // The window, once it exists.
    QWidget* Window() const;
    // The settings of the window's tab "Выпрямитель": the window's while it
    // exists, else the remembered ones, which setting them replaces.
    Supply_settings Get_supply_settings();
    void Set_supply_settings(const Supply_settings& settings);

    // The analysis options of the design: the window's while it exists, else
    // those given last (none: the window's defaults), which it takes when made.
    Setting_pairs Analysis_settings() const;
    void Set_analysis_settings(const Setting_pairs& settings);
    // Told when the user changes an analysis option in the window.
    void On_settings_changed(Command changed) { settings_changed_ = std::move(changed); }
    // The design sheet's PDF (loading the library on first use, showing
    // nothing), or why not.
    std::variant<QByteArray, QString> Design_sheet(const Sheet_request& request);

private:
    // Loads the library and makes the window; the reason when it cannot.
    QString Create_window();

    std::array<QString, 7> Field_texts() override;
    QString Decimal_separator() override;
    void Apply_link_count(int links) override;
    void Apply_supply_fields(const QString& ripple_in, const QString& dc_voltage) override;
    std::optional<QString> Save_file(QWidget* owner, const Save_dialog_request& request,
                                     const std::string& bytes) override;
    QString Calculator_program() override;
    void Calculate() override;
    void Open_help(QWidget* owner) override;
    void Settings_changed() override;

    Platform& platform_;
    Field_texts_source field_texts_;
    Field_sink write_field_;
    Command calculate_;
    QLibrary library_;  // never unloaded: the window's code lives in it
    std::unique_ptr<Analysis_window> window_;
    Setting_pairs analysis_settings_;  // for the window not made yet
    Command settings_changed_;
};

}  // namespace quimbrell
