// SPDX-License-Identifier: MIT
#include "verdict_texts.h"

#include "number_texts.h"

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

constexpr double Notable_peak_db = 3;  // a rise above this is worth a line of its own

// Volts are written with 3 significant digits, so 0.06438 becomes "0.0644 В" when the separator is
// a point.
QString Volts(double value, const QString& s) { return Number_text(value, 3, s) + QStringLiteral(" В"); }

// Gives inductance and capacitance at 4 significant digits and their ripple. A note follows only
// when the standard values miss the target.
QString Standard_values_text(const analysis::Analysis& a, const QString& s) {
    const analysis::Standard_values& standard = a.standard;
    QString text = QStringLiteral("%1, %2 — пульсация %3")
                       .arg(Inductance_text(standard.inductance_h, 4, s),
                            Capacitance_text(standard.capacitance_f, 4, s), Volts(standard.ripple_out_v, s));
    if (!standard.meets_target) text += QStringLiteral(", больше заданной");
    return text;
}

// There are three cases: the check meets the target; it misses and there is no corrected variant;
// or it misses and the capacitance factor is given. Standard values appear only in the first and
// third cases.
QString Check_line(const analysis::Analysis& a, const QString& s) {
    const double target = a.filter.Inputs.Ripple_out;
    // The ripple is written apart from the target, so a miss of 0.05004 against 0.05 does not
    // print as "0.05 В" twice.
    const QString ripple = Number_text_apart(a.check.ripple_out_v, target, 3, s) + QStringLiteral(" В");
    const QString target_text = Number_text(target, 4, s) + QStringLiteral(" В");
    const QString series = Series_label(a.standard.series);
    if (a.check.meets_target)
        return QStringLiteral(
                   "Фильтр обеспечивает заданную пульсацию: %1 при заданной %2. "
                   "Стандартные номиналы (%3): %4.")
            .arg(ripple, target_text, series, Standard_values_text(a, s));
    QString line = QStringLiteral("Пульсация на выходе %1 больше заданной %2. ").arg(ripple, target_text);
    if (!a.corrected)
        return line + QStringLiteral(
                          "Увеличение ёмкости конденсаторов даже в 1000 раз не обеспечивает заданную "
                          "пульсацию: выберите другое число звеньев на вкладке «Число звеньев».");
    return line + QStringLiteral(
                      "Ёмкость каждого конденсатора нужно увеличить в %1 раза, до %2; "
                      "стандартные номиналы (%3): %4.")
                      .arg(Number_text(a.corrected->factor, 4, s), Capacitance_text(a.corrected->capacitance_f, 4, s),
                           series, Standard_values_text(a, s));
}

QString Resonance_line(const analysis::Analysis& a, const QString& s) {
    // Quotes the highest peak's gain and frequency, the damping network's resistor and capacitor,
    // and the peak that remains with damping.
    return QStringLiteral(
               "Резонансный подъём %1 дБ на частоте %2 Гц; демпфирующая цепь %3 Ом + %4 "
               "на каждом конденсаторе снижает его до %5 дБ.")
        .arg(Decibel_text(a.highest.gain_db, s), Number_text(a.highest.frequency_hz, 3, s),
             Number_text(a.damping.resistance_ohm, 3, s), Capacitance_text(a.damping.capacitance_f, 4, s),
             Decibel_text(a.damping.peak_gain_db, s));
}

QString Entered_frequency_line(const analysis::Analysis& a, const analysis::Entered_frequency_check& entered,
                               const QString& s) {
    const double ripple_in = a.filter.Inputs.Ripple_in;
    // The decibel figure is 20·log10(out/in), so 0.5 V out of 5 V gives −20.0 dB.
    return QStringLiteral(
               "Расчёт принимает частоту пульсаций равной m·f = %1 Гц. Если %2 Гц — частота самих "
               "пульсаций, фильтр пропустит %3 из %4 (%5 дБ).")
        .arg(Number_text(a.design.ripple_frequency_hz, 4, s), Number_text(entered.frequency_hz, 4, s),
             Volts(entered.ripple_out_v, s), Number_text(ripple_in, 4, s) + QStringLiteral(" В"),
             Decibel_text(20 * std::log10(entered.ripple_out_v / ripple_in), s));
}

}  // namespace

QString Series_label(analysis::Series series) {
    const std::string_view name = analysis::Series_name(series);
    // The view's size is passed explicitly, since a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Line order is fixed: the resonance warning when the design raises it, the check line always, the
// peak line when the highest gain exceeds 3 dB (3.1 dB yes, 3.0 dB no), and the entered-frequency
// line when that check exists.
Verdict Analysis_verdict(const analysis::Analysis& a, const QString& s) {
    Verdict verdict;
    verdict.kind = a.check.meets_target ? Verdict_kind::Meets : Verdict_kind::Misses;
    if (a.design.resonance_warning)
        verdict.lines << QString::fromUtf8(Resonance_message.data(), Resonance_message.size());
    verdict.lines << Check_line(a, s);
    if (a.highest.gain_db > Notable_peak_db) verdict.lines << Resonance_line(a, s);
    if (a.check_at_entered_frequency) verdict.lines << Entered_frequency_line(a, *a.check_at_entered_frequency, s);
    return verdict;
}

// A message verdict carries the message as its single line.
Verdict Message_verdict(const QString& message) { return Verdict{Verdict_kind::Message, {message}}; }

}  // namespace quimbrell::analysis_window
