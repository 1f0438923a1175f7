// SPDX-License-Identifier: MIT
// The supply of a design sheet: the design's supply simulated by
// quimbrell-calc in a child process, as the tab "Выпрямитель" runs it, and
// waited for while the sheet is made (with a progress dialog and Отмена when
// there is a window to own it).
#pragma once

#include "analysis_window/analysis_window_interface.h"
#include "analysis_window/supply_result.h"

#include <QStringList>

#include <variant>

class QWidget;

namespace quimbrell::analysis_window {

// The supply's settings as the sheet simulates them: the options known, in
// their order, those given (not empty); with a diode model, that model is
// the diode, whatever `diode` says.
Setting_pairs Simulated_supply_settings(const Setting_pairs& settings);

// quimbrell-calc's arguments for the request's supply, its analysis options
// that the supply takes, and its seven field texts.
QStringList Sheet_supply_arguments(const Sheet_request& request);

// The simulated supply, or one Russian line on why there is none (failed,
// cancelled, or not finished in the time allowed).
std::variant<Supply_answer, QString> Simulate_sheet_supply(const QString& program, const Sheet_request& request,
                                                           QWidget* progress_owner);

}  // namespace quimbrell::analysis_window
