// SPDX-License-Identifier: MIT
// The analysis window "Анализ фильтра — Quimbrell": the verdict on the filter
// of the main window's fields, its response plot, its parts and the
// link-count table and the simulated switch-on or load step, analysed again
// after each Calculate. One non-modal
// window; its size and place are remembered between runs.
#pragma once

#include "analysis.h"
#include "analysis_window_interface.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quimbrell::analysis_window {

class Links_tab;
class Transient_tab;
class Response_chart;
class Values_tab;
class Verdict_area;

class TFilter_analysis : public QWidget, public Analysis_window {
    Q_OBJECT
public:
    explicit TFilter_analysis(Analysis_host& host);
    ~TFilter_analysis() override;

    QWidget* Widget() override { return this; }
    void Open() override;
    void Analyse() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* Build_response_tab();
    QWidget* Build_netlist_row();
    void Show_analysis(const analysis::Analysis& analysis);
    void Show_message(const QString& message);
    void Save_netlist();
    void Remember_geometry();

    Analysis_host& host_;
    QString separator_ = QStringLiteral(".");
    std::optional<analysis::Analysis> analysis_;
    std::array<QString, 7> analysed_texts_;  // the field texts of analysis_

    Verdict_area* verdict_;
    QWidget* content_;  // greyed while the verdict shows a message
    QTabWidget* tabs_;
    Response_chart* chart_;
    QLabel* readout_;
    Values_tab* values_;
    Links_tab* links_;
    Transient_tab* transient_;
    QComboBox* netlist_variant_;
    QPushButton* save_netlist_;
    QString netlist_offered_path_ = QStringLiteral("Схема фильтра");
};

}  // namespace quimbrell::analysis_window
