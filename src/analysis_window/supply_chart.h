// SPDX-License-Identifier: MIT
// The plot of the tab "Выпрямитель": the filter's input voltage and its
// output voltage (left axis) and phase A's diode current (right axis)
// against time in milliseconds, over the switch-on or over the last two
// mains periods of the run (the steady state).
#pragma once

#include "analysis_window/supply_result.h"

#include <QChartView>

class QCategoryAxis;
class QLineSeries;

namespace quimbrell::analysis_window {

class Supply_chart : public QChartView {
    Q_OBJECT
public:
    enum class Span { Switch_on, Steady };

    explicit Supply_chart(QWidget* parent = nullptr);
    void Show(const Supply_answer& answer, const QString& separator);
    void Set_span(Span span);
    void Clear();

    // The times shown, in seconds, for the span.
    static std::pair<double, double> Time_window(const Supply_answer& answer, Span span);

private:
    void Plot();

    std::optional<Supply_answer> answer_;
    QString separator_ = QStringLiteral(".");
    Span span_ = Span::Steady;
    QLineSeries* input_;
    QLineSeries* output_;
    QLineSeries* diode_;
    QCategoryAxis* time_axis_;
    QCategoryAxis* voltage_axis_;
    QCategoryAxis* current_axis_;
};

}  // namespace quimbrell::analysis_window
