// SPDX-License-Identifier: MIT
// Parts the analysis window's tabs are built of.
#pragma once

#include "analysis/analysis.h"

#include <QString>

#include <initializer_list>
#include <string_view>

class QCategoryAxis;
class QChart;
class QChartView;
class QColor;
class QLineSeries;
class QPen;
class QComboBox;
class QDoubleSpinBox;
class QTableWidget;
class QWidget;

namespace quimbrell::analysis_window {

// Names the control for tests and gives it its hint, as a tooltip and in the
// analysis window's status bar.
template <typename Control>
Control* Hinted(Control* control, const char* name, const QString& hint) {
    control->setObjectName(QString::fromLatin1(name));
    control->setToolTip(hint);
    control->setStatusTip(hint);
    return control;
}

// A table that is read, not edited: one line per row, no row numbers.
QTableWidget* Read_only_table(const char* name, QWidget* parent);

// The tab's layout: what goes above the table, the table, and the buttons
// along the bottom at the right.
void Lay_out_tab(QWidget* tab, QWidget* above, QTableWidget* table, std::initializer_list<QWidget*> buttons);

// A choice of the four variants of the filter by their names in the window;
// each item's data is the analysis::Variant.
QComboBox* Variant_box(const char* name, const QString& hint, QWidget* parent);
// The corrected variant can be chosen only when the analysis has one; when
// it was chosen and is gone, the choice falls back to the design.
void Offer_corrected_variant(QComboBox* variants, bool offered);

// A chart as the window's plots have it: numbers in the locale's way, thin
// margins, square corners, the legend below.
QChart* New_window_chart();

// Labels a linear axis at round ticks between low and high (at least
// `fewest` of them), written as Tick_text writes them; the ticks.
QList<double> Label_axis(QCategoryAxis* axis, double low, double high, const QString& separator, int fewest);
// The same after widening low..high to whole ticks, and the axis set to that range.
void Fit_axis(QCategoryAxis* axis, double low, double high, const QString& separator, int fewest);
// A linear axis whose labels Label_axis writes.
QCategoryAxis* New_labelled_axis();

// A plot against time in milliseconds: voltages on the left axis, currents
// on the right (in their colour, without a grid of their own).
struct Time_plot {
    QChart* chart;
    QCategoryAxis* time;
    QCategoryAxis* volts;
    QCategoryAxis* amperes;
    // Adds the series, drawn with the pen, against time and `values`.
    void Add(QLineSeries* series, const char* name, const QPen& pen, QCategoryAxis* values) const;
};
// Sets the view up with such a plot: its object name, no frame, smooth
// lines; the voltage axis in `volts_color` when one is given.
Time_plot New_time_plot(QChartView* view, const char* name, const QString& amperes_title, const QColor& amperes_color,
                        const QColor& volts_color);

// A number as quimbrell-calc reads it with --decimal-separator: the
// shortest text that reads back as the same double.
QString Argument_number(double value, const QString& separator);
// A name of the engine's (a variant, a series, a rectifier) as a text.
QString Latin_text(std::string_view name);

// A resistance in ohms, 0 to 100 kOhm, in the locale's numbers.
QDoubleSpinBox* Resistance_box(const char* name, const QString& hint, QWidget* parent);

}  // namespace quimbrell::analysis_window
