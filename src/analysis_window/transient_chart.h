// SPDX-License-Identifier: MIT
// The plot of the tab "Переходный процесс": the output voltage (left axis)
// and the first choke's current (right axis) against time in milliseconds,
// with the supply voltage as a dashed line.
#pragma once

#include "analysis_window/simulation_answer.h"

#include <QChartView>

class QLineSeries;
class QCategoryAxis;

namespace quimbrell::analysis_window {

// At most `buckets` pairs of points: the lowest and the highest of each run
// of points, in their order, so that no peak is lost to the thinning.
QList<QPointF> Thinned_curve(const QList<QPointF>& points, qsizetype buckets);

class Transient_chart : public QChartView {
    Q_OBJECT
public:
    explicit Transient_chart(QWidget* parent = nullptr);
    void Show(const Simulation_answer& result, const QString& separator);
    void Clear();

private:
    QString separator_ = QStringLiteral(".");
    QLineSeries* output_;
    QLineSeries* current_;
    QLineSeries* supply_;
    QCategoryAxis* time_axis_;
    QCategoryAxis* voltage_axis_;
    QCategoryAxis* current_axis_;
};

}  // namespace quimbrell::analysis_window
