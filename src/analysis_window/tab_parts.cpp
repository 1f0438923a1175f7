// SPDX-License-Identifier: MIT
#include "analysis_window/tab_parts.h"

#include "analysis_window/number_texts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quimbrell::analysis_window {

// Each call makes a new table owned by `parent`; rows are one text line high, since word wrap is
// off and the vertical header is hidden.
QTableWidget* Read_only_table(const char* name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    // Tab leaves the table for the next control; the arrow keys move inside it.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus a margin, fixed. A caller that turns word wrap
    // back on must also switch the header to ResizeToContents, as the transient figures table
    // does.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

// The leading stretch pushes the buttons to the right, and the table's stretch factor of 1 gives
// it all the height that `above` and the buttons leave. The layout is installed on `tab`, so this
// is called once per tab.
void Lay_out_tab(QWidget* tab, QWidget* above, QTableWidget* table, std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* button : buttons) row->addWidget(button);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(above);
    layout->addWidget(table, 1);
    layout->addLayout(row);
}

QComboBox* Variant_box(const char* name, const QString& hint, QWidget* parent) {
    using analysis::Variant;
    auto* box = Hinted(new QComboBox(parent), name, hint);
    // The design variant is added first. Offer_corrected_variant relies on this when it falls back
    // to index 0.
    for (const auto& [variant, title] : {std::pair(Variant::Design, "расчёт"),
                                         std::pair(Variant::Corrected, "с увеличенной ёмкостью"),
                                         std::pair(Variant::Standard, "стандартные номиналы"),
                                         std::pair(Variant::Damped, "с демпфирующей цепью")})
        box->addItem(QString::fromUtf8(title), static_cast<int>(variant));
    return box;
}

void Offer_corrected_variant(QComboBox* variants, bool offered) {
    // The corrected item is found by its data, not by its position in the list.
    const int corrected = variants->findData(static_cast<int>(analysis::Variant::Corrected));
    // The choice moves off the corrected item before it is disabled, so the box is not left
    // showing a variant that cannot be chosen.
    if (!offered && variants->currentIndex() == corrected) variants->setCurrentIndex(0);
    // Disabling a single item needs the combo's item model. If that model is not a
    // QStandardItemModel, the item stays enabled and only the fallback above applies.
    if (auto* model = qobject_cast<QStandardItemModel*>(variants->model())) model->item(corrected)->setEnabled(offered);
}

QChart* New_window_chart() {
    auto* chart = new QChart;
    // The axes' numbers are written by Axis_ticks and the plots themselves;
    // what the chart writes alone follows the same rule of no grouping.
    QLocale locale;
    // Grouping is turned off so that, for example, 1000 is not written with a group separator
    // between its digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocalizeNumbers(true);
    chart->setLocale(locale);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QCategoryAxis* New_labelled_axis() {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

// `step` is filled in by Linear_ticks, so Tick_text writes every label with the decimals that step
// needs. All old labels are removed first, because appending to a category axis keeps the earlier
// ones and a second call would mix both sets.
QList<double> Label_axis(QCategoryAxis* axis, double low, double high, const QString& separator, int fewest) {
    double step = 1;
    const QList<double> ticks = Linear_ticks(low, high, fewest, &step);
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    // The start value makes the first category begin at `low` rather than at the axis minimum.
    axis->setStartValue(low);
    for (const double tick : ticks) axis->append(Tick_text(tick, step, separator), tick);
    return ticks;
}

void Fit_axis(QCategoryAxis* axis, double low, double high, const QString& separator, int fewest) {
    // An empty, reversed or NaN range is widened to one unit, so that a step can be found.
    if (!(high > low)) high = low + 1;
    double step = 1;
    Linear_ticks(low, high, fewest, &step);
    // Example: with low 3, high 97 and a step of 20, from = floor(0.15)·20 = 0 and to =
    // ceil(4.85)·20 = 100. The 1e-9 nudges keep a bound that is already a whole number of steps,
    // but carries a rounding error, from moving one step outward.
    const double from = std::floor(low / step + 1e-9) * step, to = std::ceil(high / step - 1e-9) * step;
    axis->setRange(from, to);
    // The labels are computed again for the widened range, so ticks fall on both of its ends.
    Label_axis(axis, from, to, separator, fewest);
}

QDoubleSpinBox* Resistance_box(const char* name, const QString& hint, QWidget* parent) {
    auto* box = Hinted(new QDoubleSpinBox(parent), name, hint);
    box->setRange(0, 100000);
    box->setDecimals(3);
    box->setSingleStep(0.01);
    box->setSuffix(QStringLiteral(" Ом"));
    box->setAccelerated(true);
    return box;
}

// attachAxis needs both the series and the axis in the chart. This method adds the series, and
// New_time_plot has already added the three axes, so Add is only called on a plot it returned.
void Time_plot::Add(QLineSeries* series, const char* name, const QPen& pen, QCategoryAxis* values) const {
    series->setObjectName(QString::fromLatin1(name));
    series->setPen(pen);
    chart->addSeries(series);
    series->attachAxis(time);
    series->attachAxis(values);
}

Time_plot New_time_plot(QChartView* view, const char* name, const QString& amperes_title, const QColor& amperes_color,
                        const QColor& volts_color) {
    view->setObjectName(QString::fromLatin1(name));
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing);
    const Time_plot plot{New_window_chart(), New_labelled_axis(), New_labelled_axis(), New_labelled_axis()};
    view->setChart(plot.chart);
    plot.time->setTitleText(QStringLiteral("Время, мс"));
    plot.volts->setTitleText(QStringLiteral("Напряжение, В"));
    plot.amperes->setTitleText(amperes_title);
    // A default-constructed (invalid) colour leaves the voltage axis in the chart's own colours.
    if (volts_color.isValid()) {
        plot.volts->setTitleBrush(volts_color);
        plot.volts->setLabelsColor(volts_color);
    }
    plot.amperes->setTitleBrush(amperes_color);
    plot.amperes->setLabelsColor(amperes_color);
    plot.amperes->setGridLineVisible(false);  // the voltage's grid serves both
    plot.chart->addAxis(plot.time, Qt::AlignBottom);
    plot.chart->addAxis(plot.volts, Qt::AlignLeft);
    plot.chart->addAxis(plot.amperes, Qt::AlignRight);
    return plot;
}

QString Argument_number(double value, const QString& separator) {
    // In the 'g' output the only dot is the decimal point, so the replacement changes just that.
    // Example: 0.1 gives "0.1", which becomes "0,1" when the separator is a comma.
    return QString::number(value, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('.'), separator);
}

QString Latin_text(std::string_view name) {
    // A string_view need not end in a null character, so its length is passed explicitly.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace quimbrell::analysis_window
