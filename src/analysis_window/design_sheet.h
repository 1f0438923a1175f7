// SPDX-License-Identifier: MIT
// The design sheet: one to three A4 pages of PDF for a project's files. A
// title block, the schematic, the seven inputs and results as the main
// window shows them, the analysis' verdict, the values table with the
// stress on the parts and their ratings, the warnings and the response plot,
// and the supply's simulated figures and plots where the design holds one;
// all vector and real text (selectable, with the fonts embedded).
#pragma once

#include "analysis/analysis.h"
#include "analysis_window/analysis_window_interface.h"

#include <QString>

#include <variant>

namespace quimbrell::analysis_window {

// The analysis options of a design's texts (quimbrell-calc's option names
// without dashes), or the key whose text cannot be read.
std::variant<analysis::Options, QString> Options_from_settings(const Setting_pairs& settings, const QString& separator);

// The sheet's PDF bytes, or why it cannot be made (Russian). A design with a
// supply has it simulated by the host's calculator; the progress dialog of
// that run belongs to `progress_owner`, and none shows without one.
std::variant<QByteArray, QString> Design_sheet_pdf(Analysis_host& host, const Sheet_request& request,
                                                   QWidget* progress_owner = nullptr);

}  // namespace quimbrell::analysis_window
