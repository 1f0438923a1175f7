// SPDX-License-Identifier: MIT
// Numbers as the analysis window writes them, in every table, axis, readout
// and sentence alike: the locale's decimal separator, the true minus "−"
// before a negative number, digits never grouped ("10000", as the main
// window's results), a given number of significant digits, no trailing
// zeros, and "0" for zero and for what rounds to it. Inductances and
// capacitances go up a unit from 1000 on: 2700 мГн reads "2,7 Гн".
#pragma once

#include <QList>
#include <QString>

#include <initializer_list>

namespace quimbrell::analysis_window {

// The true minus sign.
inline constexpr QChar Minus{0x2212};

// "0,0644", "529,4", "2235", "10", "−53,4" (the integer part is never
// rounded away); "—" when the value is not finite.
QString Number_text(double value, int significant_digits, const QString& separator);

// Gain in decibels with one decimal and its sign: "+11,9", "−0,3", "0,0".
QString Decibel_text(double gain_db, const QString& separator);

// Two figures that must read differently (a ripple against its target):
// the first with as many significant digits (from `significant_digits`, at
// most 6) as it takes not to look equal to the second.
QString Number_text_apart(double value, double other, int significant_digits, const QString& separator);

// A tick of an axis whose ticks are `step` apart (1, 2 or 5 times a power of
// ten): at most as many decimals as the step has, "0" at zero however it was
// summed.
QString Tick_text(double value, double step, const QString& separator);

// The ticks of an axis from low to high: multiples of a step of 1, 2 or 5
// times a power of ten, at least `fewest` of them where the span allows and
// as few as that step gives; the step is returned through `step`.
QList<double> Linear_ticks(double low, double high, int fewest, double* step = nullptr);

// A display unit: the value in base units times `scale` is written with `name`.
struct Display_unit {
    double scale;
    QString name;
};
// The unit of inductances (henries) as large as the largest of them: мГн, or
// Гн from 1000 мГн on.
Display_unit Inductance_unit(std::initializer_list<double> henries);
// The unit of capacitances (farads): мкФ, мФ from 1000 мкФ on, Ф from 1000 мФ on.
Display_unit Capacitance_unit(std::initializer_list<double> farads);
// "10 мГн", "2,7 Гн"; "560 мкФ", "4,7 мФ".
QString Inductance_text(double henries, int significant_digits, const QString& separator);
QString Capacitance_text(double farads, int significant_digits, const QString& separator);
// The number alone, in the unit chosen.
inline QString In_unit(double value, const Display_unit& unit, int significant_digits, const QString& separator) {
    return Number_text(value * unit.scale, significant_digits, separator);
}

}  // namespace quimbrell::analysis_window
