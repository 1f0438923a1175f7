// SPDX-License-Identifier: MIT
// The tab "Число звеньев": the same inputs designed with 1 to 8 links, the
// recommended row marked, and "Применить", which writes the chosen number
// into the main window's link-count field and calculates there.
#pragma once

#include "analysis/analysis.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace quimbrell::analysis_window {

class Links_tab : public QWidget {
    Q_OBJECT
public:
    explicit Links_tab(QWidget* parent = nullptr);
    void Show(const analysis::Analysis& analysis, const QString& separator);

signals:
    void Apply_requested(int links);

private:
    int Chosen_links() const;  // 0 when no row that can be applied is chosen

    QLabel* explanation_;
    QTableWidget* table_;
    QPushButton* apply_;
    std::vector<analysis::Table_row> rows_;
};

}  // namespace quimbrell::analysis_window
