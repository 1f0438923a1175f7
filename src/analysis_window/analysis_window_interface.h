// SPDX-License-Identifier: MIT
// Where the program meets its analysis window. The window and its plotting
// live in a library of their own that the program loads from its own folder
// the first time the window is asked for, so that start-up pays nothing for
// them. The program offers an Analysis_host; the library's one C entry point
// returns the window.
#pragma once

#include "analysis_window/supply_settings.h"

#include <QString>
#include <QStringList>

#include <QByteArray>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class QWidget;

namespace quimbrell {

// A save dialog as the window asks the program for one (the program's own
// Save asks its platform with the same request).
struct Save_dialog_request {
    QString title;
    QStringList filters;      // e.g. "Текстовые документы (*.txt)"
    QString default_suffix;   // without the dot
    QString offered_path;     // file name (or full path) offered to the user
};

// Options travel as a design file keeps them: Setting_pairs
// (supply_settings.h), (quimbrell-calc's option name without its dashes, its
// text), numbers with the fields' decimal separator.

// A line of the design sheet's inputs or results, as the main window shows it.
struct Sheet_row {
    QString caption;
    QString value;
};

// What the design sheet takes from the main window and the design file.
struct Sheet_request {
    QString title;              // the design's name, or the main window's title
    QString file_name;          // of the design file; empty without one
    QString note;
    QString date;
    QString version;            // "Quimbrell 5.0.0.0"
    QString schematic_picture;  // the SVG of the main window's schematic (a resource path)
    std::array<QString, 7> field_texts;  // Edit1..Edit7
    QString decimal_separator;
    std::vector<Sheet_row> inputs;   // top to bottom
    std::vector<Sheet_row> results;  // top to bottom; empty when the calculation ended in a message
    QString calculation_message;     // that message
    Setting_pairs analysis_settings;
    Setting_pairs supply_settings;   // empty: the design holds no supply
};

// What the program gives the window. Lives as long as the window.
class Analysis_host {
public:
    // The seven field texts Edit1..Edit7 as they stand.
    virtual std::array<QString, 7> Field_texts() = 0;
    // The decimal separator of the user's locale.
    virtual QString Decimal_separator() = 0;
    // Writes the number into the link-count field and runs Calculate.
    virtual void Apply_link_count(int links) = 0;
    // Writes the texts into the first field (the input ripple) and the third
    // (the DC voltage) as a user types them, then runs Calculate.
    virtual void Apply_supply_fields(const QString& ripple_in, const QString& dc_voltage) = 0;
    // Saves the bytes as Save saves the report: the save dialog for the
    // request, the overwrite question and the failure messages. Returns the
    // chosen path (offered again next time), nothing when cancelled.
    virtual std::optional<QString> Save_file(QWidget* owner, const Save_dialog_request& request,
                                             const std::string& bytes) = 0;
    // The path of quimbrell-calc in the program's folder, which the window
    // runs for its simulations (ngspice never comes into the program).
    virtual QString Calculator_program() = 0;
    // Runs the main window's Calculate, as its own command does (the window
    // is then analysed again, as after every Calculate).
    virtual void Calculate() = 0;
    // Opens the help at the analysis window's page; failures are told as the
    // help command tells them, in a box owned by `owner`.
    virtual void Open_help(QWidget* owner) = 0;
    // The user changed an option of the analysis or the supply in the window
    // (an open design file then differs from the window).
    virtual void Settings_changed() = 0;

protected:
    ~Analysis_host() = default;
};

// The window as the program sees it.
class Analysis_window {
public:
    virtual ~Analysis_window() = default;
    // The top-level window itself.
    virtual QWidget* Widget() = 0;
    // Analyses the field texts and shows the window, or brings it to the front.
    virtual void Open() = 0;
    // Analyses the field texts again (after each Calculate).
    virtual void Analyse() = 0;
    // The main window's fields changed since the last Calculate: what the
    // window shows no longer belongs to them.
    virtual void Inputs_changed() = 0;
    // The analysis options as they stand (every one), and new ones from a
    // design (an option not given takes its default); setting them analyses again.
    virtual Setting_pairs Get_analysis_settings() = 0;
    virtual void Set_analysis_settings(const Setting_pairs& settings) = 0;
    // The design sheet as PDF bytes, or why it cannot be made (Russian). The
    // window analyses the request's texts itself; nothing of it is shown.
    virtual std::variant<QByteArray, QString> Design_sheet(const Sheet_request& request) = 0;
    // The settings of the tab "Выпрямитель" as they stand, and new ones for
    // it (a design opened); both remembered between runs.
    virtual Supply_settings Get_supply_settings() = 0;
    virtual void Set_supply_settings(const Supply_settings& settings) = 0;
};

// The property set (true) on a window that shows the hints of its controls
// in a status bar of its own: the program's status bar leaves them alone.
inline constexpr char Own_hints_property[] = "quimbrell_own_hints";

// Raised whenever the two classes above change, so that a library left over
// from another build is refused instead of called wrongly.
inline constexpr int Analysis_window_interface_version = 5;

}  // namespace quimbrell

// The library's entry point: the window for the host, or null when the
// library was built for another interface version.
extern "C" {
using Create_analysis_window_function = quimbrell::Analysis_window* (*)(int interface_version,
                                                                        quimbrell::Analysis_host* host);
}
inline constexpr char Create_analysis_window_symbol[] = "quimbrell_create_analysis_window";
