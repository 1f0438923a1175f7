// SPDX-License-Identifier: MIT
#include "analysis_window/transient_chart.h"

#include "analysis_window/tab_parts.h"

#include <QCategoryAxis>
#include <QLineSeries>

#include <algorithm>

namespace quimbrell::analysis_window {

namespace {

// Enough points for a wide screen; the curve reads the same with more.
constexpr qsizetype Plotted_buckets = 2000;

// The pens and the axis labels share these colours, so each curve matches the axis it is read
// against.
const QColor Voltage_color(0xc0, 0x20, 0x20);
const QColor Current_color(0x20, 0x50, 0xb0);

// Works on its own copy of the points and returns it, with times turned from seconds into
// milliseconds.
QList<QPointF> In_milliseconds(QList<QPointF> points) {
    for (QPointF& point : points) point.setX(point.x() * 1e3);
    return points;
}

// The axis over the values (and zero), a little wider, on round numbers.
void Fit(QCategoryAxis* axis, const QList<QPointF>& points, double also, const QString& separator) {
    // Starting from 0 and `also` keeps zero and the supply voltage on the axis even when the curve
    // stays away from them.
    double low = std::min(0.0, also), high = std::max(0.0, also);
    for (const QPointF& point : points) {
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    // Example: a curve from 0 to 200 V with a supply of 230 V gives low 0 and high 230. The margin
    // is 11.5, so the axis is fitted to 0..241.5. If every value is zero, the range is 0..0, and
    // Fit_axis widens it to one unit.
    const double margin = (high - low) * 0.05;
    // When nothing is negative the axis starts exactly at zero, and the margin is added only
    // above.
    Fit_axis(axis, low < 0 ? low - margin : 0, high + margin, separator, 5);
}

}  // namespace

QList<QPointF> Thinned_curve(const QList<QPointF>& points, qsizetype buckets) {
    // Thinning a curve of at most two points per bucket would not shorten it, so such curves are
    // returned as they are.
    if (points.size() <= 2 * buckets) return points;
    QList<QPointF> thinned;
    thinned.reserve(2 * buckets);
    for (qsizetype b = 0; b < buckets; ++b) {
        // Integer bucket bounds: for 10001 points in 2000 buckets, bucket 0 covers indices 0..5
        // and the last bucket ends at 10001. Because the size exceeds 2·buckets, every bucket
        // holds at least two points, so minmax_element never gets an empty range.
        const qsizetype from = points.size() * b / buckets, to = points.size() * (b + 1) / buckets;
        const auto [low, high] = std::minmax_element(points.begin() + from, points.begin() + to,
                                                     [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
        // Comparing the iterators keeps each pair in time order, so x never runs backwards. The
        // result always has exactly 2·buckets points.
        thinned << (low < high ? *low : *high) << (low < high ? *high : *low);
    }
    return thinned;
}

Transient_chart::Transient_chart(QWidget* parent)
    : QChartView(parent), output_(new QLineSeries), current_(new QLineSeries), supply_(new QLineSeries) {
    const Time_plot plot =
        New_time_plot(this, "Transient_chart", QStringLiteral("Ток, А"), Current_color, Voltage_color);
    time_axis_ = plot.time;
    voltage_axis_ = plot.volts;
    current_axis_ = plot.amperes;
    plot.Add(supply_, "Supply_line", QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine), voltage_axis_);
    plot.Add(current_, "Choke_current", QPen(Current_color, 1.5), current_axis_);
    plot.Add(output_, "Output_voltage", QPen(Voltage_color, 2), voltage_axis_);
    // The chart starts with its curves hidden and the placeholder ranges that Clear sets, until
    // Show is called.
    Clear();
}

void Transient_chart::Show(const Simulation_answer& result, const QString& separator) {
    separator_ = separator;
    // Both figure alternatives carry supply_voltage_v, so one generic lambda reads it from
    // whichever is held.
    const double supply_v = std::visit([](const auto& figures) { return figures.supply_voltage_v; }, result.figures);
    const QList<QPointF> output = In_milliseconds(Thinned_curve(result.output_v, Plotted_buckets));
    const QList<QPointF> current = In_milliseconds(Thinned_curve(result.first_choke_current_a, Plotted_buckets));
    // When there are no output points, 1 ms gives the time axis and the supply line a nonzero
    // width.
    const double end_ms = output.isEmpty() ? 1 : output.last().x();
    output_->replace(output);
    current_->replace(current);
    // The supply voltage is drawn as a flat two-point line across the whole plot.
    supply_->replace({QPointF(0, supply_v), QPointF(end_ms, supply_v)});
    current_->setName(QStringLiteral("Ток дросселя %1, А").arg(result.first_choke));
    Fit_axis(time_axis_, 0, end_ms, separator, 5);
    // The voltage axis covers the output curve and the supply voltage; the current axis covers the
    // current and zero.
    Fit(voltage_axis_, output, supply_v, separator);
    Fit(current_axis_, current, 0, separator);
    for (QLineSeries* series : {output_, current_, supply_}) series->setVisible(true);
}

void Transient_chart::Clear() {
    for (QLineSeries* series : {output_, current_, supply_}) {
        series->clear();
        series->setVisible(false);
    }
    output_->setName(QStringLiteral("Выход, В"));
    current_->setName(QStringLiteral("Ток дросселя, А"));
    supply_->setName(QStringLiteral("Источник, В"));
    // Uses the separator of the last Show, or "." before the first one.
    Fit_axis(time_axis_, 0, 100, separator_, 5);
    Fit_axis(voltage_axis_, 0, 100, separator_, 5);
    Fit_axis(current_axis_, 0, 10, separator_, 5);
}

}  // namespace quimbrell::analysis_window
