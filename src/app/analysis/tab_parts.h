// SPDX-License-Identifier: MIT
// Parts the analysis window's tabs are built of.
#pragma once

#include "analysis.h"

#include <QString>

#include <initializer_list>

class QChart;
class QComboBox;
class QDoubleSpinBox;
class QTableWidget;
class QWidget;

namespace quimbrell::analysis_window {

// Names the control for tests and gives it its hint, as a tooltip and in the
// main window's status bar.
template <typename Control>
Control* Hinted(Control* control, const char* name, const QString& hint) {
    control->setObjectName(QString::fromLatin1(name));
    control->setToolTip(hint);
    control->setStatusTip(hint);
    return control;
}

// A table that is read, not edited: one line per row, no row numbers.
QTableWidget* Read_only_table(const char* name, QWidget* parent);

// The tab's layout: what goes above the table, the table, and the buttons
// along the bottom at the right.
void Lay_out_tab(QWidget* tab, QWidget* above, QTableWidget* table, std::initializer_list<QWidget*> buttons);

// A choice of the four variants of the filter by their names in the window;
// each item's data is the analysis::Variant.
QComboBox* Variant_box(const char* name, const QString& hint, QWidget* parent);
// The corrected variant can be chosen only when the analysis has one; when
// it was chosen and is gone, the choice falls back to the design.
void Offer_corrected_variant(QComboBox* variants, bool offered);

// A chart as the window's plots have it: numbers in the locale's way, thin
// margins, square corners, the legend below.
QChart* New_window_chart();

// A resistance in ohms, 0 to 100 kOhm, in the locale's numbers.
QDoubleSpinBox* Resistance_box(const char* name, const QString& hint, QWidget* parent);

}  // namespace quimbrell::analysis_window
