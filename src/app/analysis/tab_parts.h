// SPDX-License-Identifier: MIT
// Parts the analysis window's tabs are built of.
#pragma once

#include <QString>

#include <initializer_list>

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

}  // namespace quimbrell::analysis_window
