// SPDX-License-Identifier: MIT
// The tab "Номиналы": the options of the analysis (standard series, choke
// resistance, capacitor ESR) and the table of the parts: L and C of the
// design, the corrected design and the standard values, what the parts must
// stand, the wire of the calculation and the damping branch. "Копировать"
// puts the table on the clipboard as tab-separated text.
#pragma once

#include "analysis/analysis.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QTableWidget;

namespace quimbrell::analysis_window {

class Values_tab : public QWidget {
    Q_OBJECT
public:
    explicit Values_tab(QWidget* parent = nullptr);

    analysis::Options Options() const;
    void Show(const analysis::Analysis& analysis, const QString& separator);
    // The table as tab-separated lines, a header line first.
    QString Table_text() const;

signals:
    void Options_changed();

private:
    QComboBox* series_;
    QDoubleSpinBox* choke_resistance_;
    QDoubleSpinBox* esr_;
    QTableWidget* table_;
};

}  // namespace quimbrell::analysis_window
