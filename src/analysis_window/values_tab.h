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
    // Shows the options without a signal; the tolerances, which have no
    // control here, are kept for Options().
    void Set_options(const analysis::Options& options);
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
    analysis::Tolerance_range capacitor_tolerance_ = analysis::Options{}.capacitor_tolerance;
    analysis::Tolerance_range inductor_tolerance_ = analysis::Options{}.inductor_tolerance;
};

}  // namespace quimbrell::analysis_window
