// SPDX-License-Identifier: MIT
// What `quimbrell-calc --simulate … --format json --waveforms` answers, read
// into the figures the tab shows and the two curves it plots
// (simulation/protocol.h: the keys and the figures, shared with the writer).
#pragma once

#include "simulation/protocol.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <variant>

namespace quimbrell::analysis_window {

// The figures of each scenario, as quimbrell-calc's answer holds them.
using Power_on_result = protocol::Power_on_answer;
using Load_step_result = protocol::Load_step_answer;

struct Simulation_answer {
    std::variant<Power_on_result, Load_step_result> figures;
    QString first_choke;                // "L1"
    QList<QPointF> output_v;            // time in seconds, volts
    QList<QPointF> first_choke_current_a;  // time in seconds, amperes
};

// The result, or nothing when the text is not such an answer.
std::optional<Simulation_answer> Read_simulation_answer(const QByteArray& json);

// The message of an answer {"message": "..."}, empty for any other text.
QString Read_simulation_message(const QByteArray& json);

}  // namespace quimbrell::analysis_window
