// SPDX-License-Identifier: MIT
// The texts of the tab "Выпрямитель": the rectifiers' Russian names, the
// estimate's line, the simulated figures with their units and the part
// choices, the line on how the simulated supply meets the design, and the
// diode model's faults. Numbers as the window writes them.
#pragma once

#include "analysis/analysis.h"
#include "supply/diode_model.h"
#include "supply/estimate.h"
#include "supply/rectifier.h"
#include "analysis_window/supply_result.h"

#include <QString>

#include <vector>

namespace quimbrell::analysis_window {

QString Rectifier_caption(supply::Rectifier_type type);

// "Оценка: на входе фильтра …" for the estimate at the winding voltage
// (`found`: the voltage was found for the DC text by the estimate).
QString Estimate_text(const supply::Estimate& estimate, const supply::Supply& supply, bool found,
                      const QString& separator);

struct Supply_row {
    QString caption;
    QString value;
};
std::vector<Supply_row> Supply_rows(const Supply_answer& answer, const QString& separator);

// What the design asked of the output: the DC text and the ripple target
// (amplitudes), what it assumed at the input, and its link count.
struct Design_targets {
    double dc_v = 0;
    double ripple_v = 0;
    double ripple_in_v = 0;  // the input ripple the filter was designed for
    int links = 1;
};
Design_targets Design_targets_of(const analysis::Analysis& analysis);
// One line: the simulated output agrees with the design, or by how much it
// misses it and what to change.
QString Agreement_text(const Supply_answer& answer, const Design_targets& targets, const QString& separator);

// "Модель диода: …" in Russian, for a text the command line would refuse.
QString Diode_model_fault_text(const supply::Diode_model_fault& fault);

}  // namespace quimbrell::analysis_window
