// SPDX-License-Identifier: MIT
#include "analysis_window/verdict_texts.h"

#include "analysis_window/number_texts.h"

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Used as a strict bound: a rise of exactly 3 dB gets no resonance line.
constexpr double Notable_peak_db = 3;  // a rise above this is worth a line of its own

QString Volts(double value, const QString& s) { return Number_text(value, 3, s) + QStringLiteral(" В"); }

// Formats the standard L and C with the ripple they give. The note that the ripple exceeds the
// target is added only when the standard values miss it.
QString Standard_values_text(const analysis::Analysis& a, const QString& s) {
    const analysis::Standard_values& standard = a.standard;
    QString text = QStringLiteral("%1, %2 — пульсация %3")
                       .arg(Inductance_text(standard.inductance_h, 4, s),
                            Capacitance_text(standard.capacitance_f, 4, s), Volts(standard.ripple_out_v, s));
    if (!standard.meets_target) text += QStringLiteral(", больше заданной");
    return text;
}

// Produces one of three sentences: the target is met, it is missed with no correction found, or it
// is missed and a capacitance factor is given.
QString Check_line(const analysis::Analysis& a, const QString& s) {
    const double target = a.filter.Inputs.Ripple_out;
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
    return QStringLiteral(
               "Резонансный подъём %1 дБ на частоте %2 Гц; демпфирующая цепь %3 Ом + %4 "
               "на каждом конденсаторе снижает его до %5 дБ.")
        .arg(Decibel_text(a.highest.gain_db, s), Number_text(a.highest.frequency_hz, 3, s),
             Number_text(a.damping.resistance_ohm, 3, s), Capacitance_text(a.damping.capacitance_f, 4, s),
             Decibel_text(a.damping.peak_gain_db, s));
}

// The gain is 20·log10(out/in). For example, 0.1 V out of 10 V in gives 20·log10(0.01) = −40 dB.
QString Entered_frequency_line(const analysis::Analysis& a, const analysis::Entered_frequency_check& entered,
                               const QString& s) {
    const double ripple_in = a.filter.Inputs.Ripple_in;
    return QStringLiteral(
               "Расчёт принимает частоту пульсаций равной m·f = %1 Гц. Если %2 Гц — частота самих "
               "пульсаций, фильтр пропустит %3 из %4 (%5 дБ).")
        .arg(Number_text(a.design.ripple_frequency_hz, 4, s), Number_text(entered.frequency_hz, 4, s),
             Volts(entered.ripple_out_v, s), Number_text(ripple_in, 4, s) + QStringLiteral(" В"),
             Decibel_text(20 * std::log10(entered.ripple_out_v / ripple_in), s));
}

// Positive values get a "+", negative ones a true minus, and zero no sign. For example, −20 and 80
// give "−20…+80 %".
QString Range_text(const analysis::Tolerance_range& r, const QString& s) {
    const auto signed_text = [&s](double v) {
        QString text = (v > 0 ? QStringLiteral("+") : QString()) + Number_text(v, 3, s);
        return text.replace(QLatin1Char('-'), QChar(0x2212));
    };
    return signed_text(r.low_pct) + QStringLiteral("…") + signed_text(r.high_pct) + QStringLiteral(" %");
}

// The corrected clause is added only when a correction exists. The closing sentence says either
// that even raised standard values fail, or how many steps each was raised; when no step was
// needed it is left out.
QString Worst_case_line(const analysis::Analysis& a, const QString& s) {
    const double target = a.filter.Inputs.Ripple_out;
    const auto worst = [&](const analysis::Worst_case& w) {
        return Number_text_apart(w.ripple_out_v, target, 3, s) + QStringLiteral(" В") +
               (w.meets_target ? QStringLiteral(" (не больше заданной)") : QStringLiteral(" (больше заданной)"));
    };
    QString line = QStringLiteral("С допусками (ёмкость %1, индуктивность %2) в худшем случае пульсация: расчёт — %3")
                       .arg(Range_text(a.options.capacitor_tolerance, s), Range_text(a.options.inductor_tolerance, s),
                            worst(a.worst));
    if (a.corrected) line += QStringLiteral(", увеличенная ёмкость — %1").arg(worst(a.corrected->worst));
    line += QStringLiteral(", стандартные номиналы — %1.").arg(worst(a.standard.worst));
    if (!a.standard.worst.meets_target)
        line += QStringLiteral(" Даже на 6 шагов ряда бо́льшие номиналы не обеспечивают заданную пульсацию при допусках.");
    else if (a.standard.capacitance_steps || a.standard.inductance_steps)
        line += QStringLiteral(" Для этого номиналы подняты по ряду: ёмкость на %1, индуктивность на %2 шаг(а).")
                    .arg(a.standard.capacitance_steps)
                    .arg(a.standard.inductance_steps);
    return line;
}

}  // namespace

// Each code gets its own sentence with w.value formatted into it. A code outside the switch yields
// an empty string.
QString Warning_text(const analysis::Warning& w, const QString& s) {
    using analysis::Warning_code;
    switch (w.code) {
        case Warning_code::Capacitance_impractical:
            return QStringLiteral("Конденсатор %1: больше 100 мФ такой детали не купить — возьмите больше "
                                  "звеньев или допустите бо́льшую пульсацию.")
                .arg(Capacitance_text(w.value, 3, s));
        case Warning_code::Current_impractical:
            return QStringLiteral("Ток пульсаций конденсатора или пиковый ток дросселя %1 А — больше 10 токов "
                                  "нагрузки: такие элементы непрактичны.")
                .arg(Number_text(w.value, 3, s));
        case Warning_code::Rating_needs_stack:
            return QStringLiteral("Конденсаторы на %1 В: выше 450 В одного электролитического конденсатора мало — "
                                  "последовательно с выравнивающими резисторами или плёночные.")
                .arg(Number_text(w.value, 3, s));
        case Warning_code::Ringing:
            return QStringLiteral("Подъём АЧХ %1 дБ: фильтр звенит при включении и усиливает помехи на резонансе — "
                                  "поставьте демпфирующую цепь.")
                .arg(Decibel_text(w.value, s));
        case Warning_code::Mains_resonance:
            return QStringLiteral("Резонанс на %1 Гц — в пределах ±20 % от частоты сети или её удвоенной: несимметрия "
                                  "фаз даёт пульсации именно там.")
                .arg(Number_text(w.value, 3, s));
        case Warning_code::Single_phase_half_wave:
            return QStringLiteral("Однополупериодное выпрямление одной фазы: пульсации на частоте сети, через "
                                  "трансформатор течёт постоянный ток.");
        case Warning_code::No_load_rise:
            return QStringLiteral("Индуктивный вход: при нагрузке легче балластного резистора выходное напряжение "
                                  "растёт до %1 В — поставьте балластный резистор или выберите конденсаторы на это "
                                  "напряжение.")
                .arg(Number_text(w.value, 3, s));
    }
    return {};
}

QString Series_label(analysis::Series series) {
    const std::string_view name = analysis::Series_name(series);
    // Built with the view's explicit size, so the name needs no terminating null.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Lines come in a fixed order. The resonance message comes first if flagged, then the check line,
// the resonance rise above 3 dB, the entered-frequency line when present, and the worst case last.
Verdict Analysis_verdict(const analysis::Analysis& a, const QString& s) {
    Verdict verdict;
    verdict.kind = a.check.meets_target ? Verdict_kind::Meets : Verdict_kind::Misses;
    if (a.design.resonance_warning)
        verdict.lines << QString::fromUtf8(Resonance_message.data(), Resonance_message.size());
    verdict.lines << Check_line(a, s);
    if (a.highest.gain_db > Notable_peak_db) verdict.lines << Resonance_line(a, s);
    if (a.check_at_entered_frequency) verdict.lines << Entered_frequency_line(a, *a.check_at_entered_frequency, s);
    verdict.lines << Worst_case_line(a, s);
    for (const analysis::Warning& w : a.warnings) {
        const std::string_view code = analysis::Warning_code_name(w.code);
        // The code name later serves as the warning row's object name and as its help link target.
        verdict.warnings.push_back({QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())),
                                    Warning_text(w, s)});
    }
    return verdict;
}

// Grey verdict with a single line and no warnings.
Verdict Message_verdict(const QString& message) { return Verdict{Verdict_kind::Message, {message}, {}}; }

}  // namespace quimbrell::analysis_window
