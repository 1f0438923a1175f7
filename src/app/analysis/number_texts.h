// SPDX-License-Identifier: MIT
// Numbers as the analysis window writes them: the locale's decimal
// separator, a given number of significant digits, no trailing zeros.
#pragma once

#include <QString>

namespace quimbrell::analysis_window {

// "0,0644", "529,4", "2235", "10" (the integer part is never rounded away);
// "—" when the value is not finite.
QString Number_text(double value, int significant_digits, const QString& separator);

// Gain in decibels with one decimal and its sign: "+11,9", "−0,3", "0,0".
QString Decibel_text(double gain_db, const QString& separator);

// Two figures that must read differently (a ripple against its target):
// the first with as many significant digits (from `significant_digits`, at
// most 6) as it takes not to look equal to the second.
QString Number_text_apart(double value, double other, int significant_digits, const QString& separator);

// Display units of the window, as in the main window's results.
inline double Millihenries(double henries) { return henries * 1e3; }
inline double Microfarads(double farads) { return farads * 1e6; }

}  // namespace quimbrell::analysis_window
