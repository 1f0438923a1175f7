// SPDX-License-Identifier: MIT
// The tab "Переходный процесс": the filter switched on, or its load stepped,
// simulated by ngspice in a child process (quimbrell-calc --simulate), with
// a progress bar and "Отмена" while it runs, then the output voltage and the
// first choke's current against time and the figures beside them. A result
// belongs to the inputs it was run for: a new analysis cancels a run and
// clears the result; "Отмена" or a failed run leaves the result before it.
#pragma once

#include "analysis/analysis.h"
#include "analysis_window/simulation_answer.h"

#include <QWidget>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QTableWidget;

namespace quimbrell {
class Analysis_host;
}

namespace quimbrell::analysis_window {

class Run_panel;
class Transient_chart;

// What a simulation is run for: the texts and options of the analysis shown.
struct Simulation_inputs {
    std::array<QString, 7> field_texts;
    QString separator;
    analysis::Options options;
    bool corrected = false;  // the analysis has a corrected variant
};

class Transient_tab : public QWidget {
    Q_OBJECT
public:
    // `variant` is the window's choice of the variant, which the tab simulates.
    Transient_tab(Analysis_host& host, QComboBox* variant, QWidget* parent = nullptr);

    // A new analysis: cancels a running simulation and clears the result.
    void Show(const Simulation_inputs& inputs);
    // Nothing to simulate (the fields gave a message): the same, and no inputs.
    void Clear();
    // Stops a running simulation (the window is closing).
    void Cancel();

private:
    void Simulate();
    void Set_running(bool running);
    void Show_result(const Simulation_answer& result);
    void Forget_result();

    Analysis_host& host_;
    std::optional<Simulation_inputs> inputs_;
    QComboBox* scenario_;
    QComboBox* variant_;  // the window's
    QDoubleSpinBox* source_resistance_;
    QPushButton* simulate_;
    Run_panel* run_;
    Transient_chart* chart_;
    QTableWidget* figures_;
};

}  // namespace quimbrell::analysis_window
