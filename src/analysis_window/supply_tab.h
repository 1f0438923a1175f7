// SPDX-License-Identifier: MIT
// The tab "Выпрямитель": the supply in front of the filter, starting from
// the transformer. The rectifier, the winding, the reservoir and the diodes
// are chosen here; "Оценить" gives the filter's input at once (the closed
// form, no simulation), "Подставить в поля" writes it into the main window's
// first and third fields and calculates, and "Моделировать" runs the whole
// supply through ngspice in a child process (quimbrell-calc --supply), with
// progress and "Отмена", then plots it and gives its figures, the parts it
// asks for, and how it meets the design. A result belongs to the analysis
// it was run for, as on the tab "Переходный процесс". The settings are
// remembered between runs.
#pragma once

#include "analysis_window/analysis_window_interface.h"
#include "supply/estimate.h"
#include "analysis_window/supply_result.h"
#include "analysis_window/supply_texts.h"
#include "analysis_window/transient_tab.h"

#include <QWidget>

#include <variant>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quimbrell::analysis_window {

class Run_panel;
class Supply_chart;

class Supply_tab : public QWidget {
    Q_OBJECT
public:
    // `variant` is the window's choice of the variant, whose ladder the
    // supply feeds.
    Supply_tab(Analysis_host& host, QComboBox* variant, QWidget* parent = nullptr);

    // A new analysis (which outlives the tab's use of it until the next Show
    // or Clear): cancels a running simulation, clears its result, refreshes
    // an estimate shown.
    void Show(const Simulation_inputs& inputs, const analysis::Analysis& analysis);
    // Nothing to work on (the fields gave a message).
    void Clear();
    // Stops a running simulation (the window is closing).
    void Cancel();

    Supply_settings Settings() const;
    void Set_settings(const Supply_settings& settings);

private:
    // The supply the controls describe, with `auto_voltage` when the winding
    // voltage is to be found; a message when the diode model is refused.
    struct Choice {
        supply::Supply supply;
        bool auto_voltage = false;
    };
    std::variant<Choice, QString> Chosen() const;
    std::optional<analysis::Ladder> Ladder() const;

    QWidget* Build_controls();
    void Offer_rectifiers(int phases);
    void Follow_mains(double field_frequency_hz);
    void Controls_changed();
    // Shows the estimate; false when it has none to show (a message instead).
    bool Estimate();
    void Apply_fields();
    void Simulate();
    bool Take_answer(const QByteArray& json);
    void Set_running(bool running);
    void Forget_result();
    void Update_buttons();

    Analysis_host& host_;
    QString separator_ = QStringLiteral(".");
    std::optional<Simulation_inputs> inputs_;
    const analysis::Analysis* analysis_ = nullptr;
    QComboBox* variant_;  // the window's

    QComboBox* rectifier_;
    QDoubleSpinBox* voltage_;
    QCheckBox* auto_voltage_;
    QDoubleSpinBox* mains_;
    QDoubleSpinBox* winding_resistance_;
    QDoubleSpinBox* leakage_;
    QDoubleSpinBox* reservoir_;
    QComboBox* diode_;
    QLineEdit* diode_model_;
    QPushButton* estimate_;
    QPushButton* apply_fields_;
    QPushButton* simulate_;
    QLabel* estimate_text_;
    Run_panel* run_;
    QComboBox* span_;
    Supply_chart* chart_;
    QTableWidget* figures_;
    QLabel* agreement_;

    QString wanted_rectifier_;  // the name chosen, kept while the phases offer other types
    bool mains_own_ = false;    // the mains frequency was typed, not taken from the fifth field
    bool updating_ = false;     // the controls are being set, not changed by the user
    bool running_ = false;      // a simulation runs (from the moment it is started)
    bool estimate_shown_ = false;
    std::array<QString, 2> fields_;  // the estimate's texts for the first and third fields
    Design_targets run_targets_;  // the design of the running simulation
};

}  // namespace quimbrell::analysis_window
