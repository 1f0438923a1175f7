// SPDX-License-Identifier: MIT
// The analysis window "Анализ фильтра — Quimbrell": the verdict on the filter
// of the main window's fields, its response plot, its parts and the
// link-count table and the simulated switch-on or load step, analysed again
// after each Calculate and marked out of date (greyed, "нажмите F9") as soon
// as a field of the main window changes. F1 opens its help page, F9
// calculates in the main window, Escape and Ctrl+W close it, Ctrl+Tab and
// Alt with a tab's underlined letter change tabs. One non-modal window with
// its own status bar; its size and place are remembered between runs.
#pragma once

#include "analysis/analysis.h"
#include "analysis_window/analysis_window_interface.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace quimbrell::analysis_window {

class Links_tab;
class Supply_tab;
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
    void Inputs_changed() override;
    Setting_pairs Get_analysis_settings() override;
    void Set_analysis_settings(const Setting_pairs& settings) override;
    std::variant<QByteArray, QString> Design_sheet(const Sheet_request& request) override;
    Supply_settings Get_supply_settings() override;
    void Set_supply_settings(const Supply_settings& settings) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* Build_response_tab();
    QWidget* Build_netlist_row();
    void Add_commands();
    void Show_analysis(const analysis::Analysis& analysis);
    void Show_message(const QString& message);
    // What is shown stays, greyed, under the verdict's message.
    void Grey_out(const QString& message);
    void Save_netlist();
    void Remember_geometry();

    Analysis_host& host_;
    QString separator_ = QStringLiteral(".");
    std::optional<analysis::Analysis> analysis_;
    std::array<QString, 7> analysed_texts_;  // the field texts of analysis_
    bool stale_ = false;                     // a field changed since the fields were analysed

    Verdict_area* verdict_;
    QWidget* content_;  // greyed while the verdict shows a message
    QTabWidget* tabs_;
    Response_chart* chart_;
    QLabel* readout_;
    Values_tab* values_;
    Links_tab* links_;
    QComboBox* variant_;  // the variant the netlist is written for and the simulation runs
    Transient_tab* transient_;
    Supply_tab* supply_;
    QPushButton* save_netlist_;
    QStatusBar* status_bar_;
    QString netlist_offered_path_ = QStringLiteral("Схема фильтра");
};

}  // namespace quimbrell::analysis_window
