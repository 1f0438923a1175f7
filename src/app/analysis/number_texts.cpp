// SPDX-License-Identifier: MIT
#include "number_texts.h"

#include <algorithm>
#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Strips only when there is a '.', so "2000" keeps its zeros, "529.400" becomes "529.4" and
// "10.000" becomes "10".
QString Without_trailing_zeros(QString text) {
    if (!text.contains(QLatin1Char('.'))) return text;
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

}  // namespace

// Decimals are significant_digits − 1 − the decimal exponent, clamped to 0..15. For example,
// 0.06438 with 3 digits has exponent −2, so 4 decimals give "0.0644"; 2235.4 gives −1, clamped to
// 0, so "2235".
QString Number_text(double value, int significant_digits, const QString& separator) {
    if (!std::isfinite(value)) return QStringLiteral("—");
    int decimals = 0;
    if (value != 0) {
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        decimals = std::clamp(significant_digits - 1 - exponent, 0, 15);
    }
    QString text = Without_trailing_zeros(QString::number(value, 'f', decimals));
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), separator);
}

QString Decibel_text(double gain_db, const QString& separator) {
    if (!std::isfinite(gain_db)) return QStringLiteral("—");
    // Rounding to tenths first decides the sign, so −0.04 dB rounds to zero and prints as "0.0"
    // with no sign.
    const double tenths = std::round(gain_db * 10);
    QString text = QString::number(std::fabs(tenths) / 10, 'f', 1).replace(QLatin1Char('.'), separator);
    if (tenths > 0) return QLatin1Char('+') + text;
    if (tenths < 0) return QChar(0x2212) + text;
    return text;
}

// Adds digits until the two texts differ, the values are equal, or 6 digits are reached. For
// example, 0.05004 against 0.05 reads "0.05" at 3 digits and "0.05004" at 4.
QString Number_text_apart(double value, double other, int significant_digits, const QString& separator) {
    for (int digits = significant_digits;; ++digits) {
        const QString text = Number_text(value, digits, separator);
        if (digits >= 6 || value == other || text != Number_text(other, digits, separator)) return text;
    }
}

}  // namespace quimbrell::analysis_window
