// SPDX-License-Identifier: MIT
#include "analysis_window/number_texts.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Only text with a decimal point is trimmed, so "100" stays whole, "2.500" becomes "2.5" and
// "3.000" becomes "3".
QString Without_trailing_zeros(QString text) {
    if (!text.contains(QLatin1Char('.'))) return text;
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

// A number written with '.' and '-' in the window's way.
QString Shown(QString text, const QString& separator) {
    // A negative that rounds to zero would read "-0", so it shows as plain 0.
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    if (text.startsWith(QLatin1Char('-'))) text[0] = Minus;
    return text.replace(QLatin1Char('.'), separator);
}

// The unit among `units` (each 1000 times the one before) that the largest value reads in below 1000.
Display_unit Unit_for(std::initializer_list<double> values, std::initializer_list<Display_unit> units) {
    // Non-finite values are skipped. With none left, the largest is 0 and the first unit is kept.
    double largest = 0;
    for (const double value : values)
        if (std::isfinite(value)) largest = std::max(largest, std::fabs(value));
    Display_unit chosen = *units.begin();
    for (const Display_unit& unit : units)
        if (largest * chosen.scale >= 1000) chosen = unit;
    return chosen;
}

}  // namespace

QString Number_text(double value, int significant_digits, const QString& separator) {
    if (!std::isfinite(value)) return QStringLiteral("—");
    int decimals = 0;
    if (value != 0) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // Decimals give `significant_digits` digits counted from the leading one. For example,
        // 0.012345 at 3 digits has exponent −2, so 4 decimals and "0.0123". Whole digits are never
        // cut: 12345 at 3 digits keeps all five. Zero gets no decimals.
        decimals = std::clamp(significant_digits - 1 - exponent, 0, 15);
    }
    return Shown(Without_trailing_zeros(QString::number(value, 'f', decimals)), separator);
}

QString Decibel_text(double gain_db, const QString& separator) {
    if (!std::isfinite(gain_db)) return QStringLiteral("—");
    // Rounding to tenths before the sign test makes −0.04 dB show as an unsigned 0.0. Positive
    // values get an explicit plus.
    const double tenths = std::round(gain_db * 10);
    QString text = QString::number(std::fabs(tenths) / 10, 'f', 1).replace(QLatin1Char('.'), separator);
    if (tenths > 0) return QLatin1Char('+') + text;
    if (tenths < 0) return Minus + text;
    return text;
}

QString Number_text_apart(double value, double other, int significant_digits, const QString& separator) {
    // Digits are added until the two texts differ, stopping at 6 digits or when the values are
    // equal. For example, 1.231 against 1.234 both read 1.23 at 3 digits, so 4 digits are used and
    // "1.231" is returned.
    for (int digits = significant_digits;; ++digits) {
        const QString text = Number_text(value, digits, separator);
        if (digits >= 6 || value == other || text != Number_text(other, digits, separator)) return text;
    }
}

QString Tick_text(double value, double step, const QString& separator) {
    if (!std::isfinite(value)) return QStringLiteral("—");
    // Values within a millionth of a step snap to 0 so floating residue cannot print as a signed
    // zero.
    if (std::fabs(value) < step * 1e-6) value = 0;
    // Use just enough decimals for the step: 0.5 and 0.1 give 1, 0.05 gives 2 and 5 gives 0. The
    // 1e-9 keeps a log10 that lands a hair off a whole number from adding one.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 15);
    return Shown(Without_trailing_zeros(QString::number(value, 'f', decimals)), separator);
}

QList<double> Linear_ticks(double low, double high, int fewest, double* step_out) {
    QList<double> ticks;
    // Return no ticks for an empty or reversed range or for non-finite bounds.
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
    // From a step that gives about `fewest` ticks down to the first 1-2-5 step that gives at least that many.
    double step = std::pow(10.0, std::ceil(std::log10(high - low)));
    // For example, from 0 to 7 with fewest 5: step 10 gives 1 tick, 5 gives 2, 2 gives 4, and 1
    // gives 8 and ends the loop.
    for (int tries = 0; tries < 60; ++tries) {
        ticks.clear();
        // Ticks are whole multiples of the step within the range, with a small tolerance so bounds
        // that are exact multiples are kept.
        for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k) ticks << k * step;
        if (ticks.size() >= fewest) break;
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        step *= mantissa < 1.5 ? 0.5 : mantissa < 3 ? 0.5 : 0.4;  // 10 → 5 → 2 → 1
    }
    if (step_out) *step_out = step;
    return ticks;
}

Display_unit Inductance_unit(std::initializer_list<double> henries) {
    // Millihenries are used until the value reaches 1000 mH, then henries.
    return Unit_for(henries, {{1e3, QStringLiteral("мГн")}, {1, QStringLiteral("Гн")}});
}

Display_unit Capacitance_unit(std::initializer_list<double> farads) {
    return Unit_for(farads, {{1e6, QStringLiteral("мкФ")}, {1e3, QStringLiteral("мФ")}, {1, QStringLiteral("Ф")}});
}

QString Inductance_text(double henries, int significant_digits, const QString& separator) {
    const Display_unit unit = Inductance_unit({henries});
    return In_unit(henries, unit, significant_digits, separator) + QLatin1Char(' ') + unit.name;
}

QString Capacitance_text(double farads, int significant_digits, const QString& separator) {
    const Display_unit unit = Capacitance_unit({farads});
    return In_unit(farads, unit, significant_digits, separator) + QLatin1Char(' ') + unit.name;
}

}  // namespace quimbrell::analysis_window
