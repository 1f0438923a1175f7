// SPDX-License-Identifier: MIT
#include "analysis_window/supply_chart.h"

#include "analysis_window/tab_parts.h"
#include "analysis_window/transient_chart.h"

#include <QCategoryAxis>
#include <QLineSeries>

#include <algorithm>

namespace quimbrell::analysis_window {

namespace {

// Passed to Thinned_curve for each of the three curves that Shown_points cuts to the time window.
constexpr qsizetype Plotted_buckets = 2000;  // as the other plots: enough for a wide screen
// The steady span is this many mains periods, ending at the run's last output time. At 50 Hz and a
// 1 s run it runs from 0.96 s to 1 s.
constexpr int Steady_periods_shown = 2;
// The switch-on is shown until the output has settled, and at least this
// many mains periods.
constexpr int Least_switch_on_periods = 5;

// Current_color is also passed to New_time_plot for the current axis. Input and output share the
// voltage axis.
const QColor Input_color(0xe0, 0x90, 0x20);
const QColor Output_color(0xc0, 0x20, 0x20);
const QColor Current_color(0x20, 0x50, 0xb0);

// The points from `from` to `to` (s), in milliseconds, thinned for the plot.
QList<QPointF> Shown_points(const QList<QPointF>& points, double from, double to) {
    // Both searches need the points sorted by time. lower_bound finds the first point at or after
    // `from`, and upper_bound the first point after `to`, so points exactly at either end are
    // kept. A window with no points gives an empty curve.
    const auto first = std::lower_bound(points.begin(), points.end(), from,
                                        [](const QPointF& p, double t) { return p.x() < t; });
    const auto last = std::upper_bound(first, points.end(), to, [](double t, const QPointF& p) { return t < p.x(); });
    QList<QPointF> shown = Thinned_curve(QList<QPointF>(first, last), Plotted_buckets);
    // Times become milliseconds only after thinning. This matches the time axis, which Plot fits
    // from from·1e3 to to·1e3.
    for (QPointF& point : shown) point.setX(point.x() * 1e3);
    return shown;
}

// Lowest and highest y over all the given curves together, so that input and output share one
// voltage range.
std::pair<double, double> Range(std::initializer_list<const QList<QPointF>*> curves) {
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const QList<QPointF>* curve : curves)
        for (const QPointF& point : *curve) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    // When every curve is empty, low stays at infinity and high at minus infinity. The 0 to 1
    // fallback keeps the axis fit finite.
    if (!(low <= high)) return {0, 1};
    return {low, high};
}

}  // namespace

// The three series are made here and added through plot.Add. Clear at the end hides them and sets
// the default axis ranges, so nothing is drawn until Show.
Supply_chart::Supply_chart(QWidget* parent)
    : QChartView(parent), input_(new QLineSeries), output_(new QLineSeries), diode_(new QLineSeries) {
    const Time_plot plot = New_time_plot(this, "Supply_chart", QStringLiteral("Ток диода, А"), Current_color, QColor());
    time_axis_ = plot.time;
    voltage_axis_ = plot.volts;
    current_axis_ = plot.amperes;
    const auto add = [&](QLineSeries* series, const char* name, const QString& title, const QPen& pen,
                         QCategoryAxis* values) {
        series->setName(title);
        plot.Add(series, name, pen, values);
    };
    add(diode_, "Diode_current", QStringLiteral("Ток диода фазы A, А"), QPen(Current_color, 1.2), current_axis_);
    add(input_, "Filter_input_voltage", QStringLiteral("Вход фильтра, В"), QPen(Input_color, 1.5), voltage_axis_);
    add(output_, "Supply_output_voltage", QStringLiteral("Выход, В"), QPen(Output_color, 2), voltage_axis_);
    Clear();
}

// Without a positive mains frequency the period is the whole run. The switch-on ends at 1.2 times
// the settling time, but not before five periods and never after the run's end; a run that never
// settled is shown whole. Example: 50 Hz, settled at 0.15 s, 1 s run: max(0.18, 0.1) gives 0 to
// 0.18 s.
std::pair<double, double> Supply_chart::Time_window(const Supply_answer& a, Span span) {
    const double end = a.output_v.isEmpty() ? 0 : a.output_v.last().x();
    const double period = a.mains_frequency_hz > 0 ? 1 / a.mains_frequency_hz : end;
    if (span == Span::Steady) return {std::max(0.0, end - Steady_periods_shown * period), end};
    const double settled = a.settling_time_s ? 1.2 * *a.settling_time_s : end;
    return {0, std::min(end, std::max(settled, Least_switch_on_periods * period))};
}

void Supply_chart::Show(const Supply_answer& answer, const QString& separator) {
    answer_ = answer;
    separator_ = separator;
    Plot();
}

// With no answer held, only the span is kept, and the next Show plots with it.
void Supply_chart::Set_span(Span span) {
    span_ = span;
    if (answer_) Plot();
}

// Needs answer_ to be set; Show and Set_span call it only then.
void Supply_chart::Plot() {
    const auto [from, to] = Time_window(*answer_, span_);
    const QList<QPointF> input = Shown_points(answer_->input_v, from, to);
    const QList<QPointF> output = Shown_points(answer_->output_v, from, to);
    const QList<QPointF> diode = Shown_points(answer_->diode_a, from, to);
    input_->replace(input);
    output_->replace(output);
    diode_->replace(diode);
    Fit_axis(time_axis_, from * 1e3, to * 1e3, separator_, 5);
    // The voltage range is fitted to the shown window only, with a 5% margin on each side: 300 to
    // 320 V becomes 299 to 321 V.
    auto [low, high] = Range({&input, &output});
    // The switch-on rises from zero; the steady state is shown around its level.
    if (span_ == Span::Switch_on) low = std::min(low, 0.0);
    const double margin = (high - low) * 0.05;
    Fit_axis(voltage_axis_, low - margin, high + margin, separator_, 5);
    const auto [current_low, current_high] = Range({&diode});
    // The current axis always includes zero and has 5% headroom above the peak.
    Fit_axis(current_axis_, std::min(0.0, current_low), current_high * 1.05, separator_, 5);
    // Clear hid the series; they come back once there is data.
    for (QLineSeries* series : {input_, output_, diode_}) series->setVisible(true);
}

// Dropping the answer also stops Set_span from replotting.
void Supply_chart::Clear() {
    answer_.reset();
    for (QLineSeries* series : {input_, output_, diode_}) {
        series->clear();
        series->setVisible(false);
    }
    Fit_axis(time_axis_, 0, 100, separator_, 5);
    Fit_axis(voltage_axis_, 0, 100, separator_, 5);
    Fit_axis(current_axis_, 0, 10, separator_, 5);
}

}  // namespace quimbrell::analysis_window
