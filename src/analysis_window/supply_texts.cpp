// SPDX-License-Identifier: MIT
#include "analysis_window/supply_texts.h"

#include "analysis_window/number_texts.h"
#include "supply/part_choices.h"

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// How far the simulated output DC may be from the DC text (the winding
// voltage is found to within 0.5 %), and the ripple above its target.
constexpr double Dc_tolerance = 0.01;
// Output ripple is flagged only above its target by more than 5 %; a 0.1 V target allows up to
// 0.105 V.
constexpr double Ripple_tolerance = 0.05;

// Formats figures for the texts with the chosen decimal separator and a Russian unit suffix; every
// unit passes 4 as the digit count to Number_text.
class Units {
public:
    explicit Units(const QString& separator) : s_(separator) {}
    QString Volts(double v) const { return Number_text(v, 4, s_) + QStringLiteral(" В"); }
    QString Amperes(double a) const { return Number_text(a, 4, s_) + QStringLiteral(" А"); }
    // Takes seconds and multiplies by 1e3 before formatting, so 0.0125 s is written as
    // milliseconds from 12.5.
    QString Milliseconds(double t) const { return Number_text(t * 1e3, 4, s_) + QStringLiteral(" мс"); }
    QString Hertz(double f) const { return Number_text(f, 4, s_) + QStringLiteral(" Гц"); }
    QString Volt_amperes(double va) const { return Number_text(va, 4, s_) + QStringLiteral(" В·А"); }
    // "+2 %", "−0,31 %", "0 %".
    QString Percent(double share) const {
        // The magnitude is formatted first and the sign is added afterwards, so a share that
        // rounds to "0 %" carries no sign. For example, −0.0031 gives "0,31 %" with a comma
        // separator and then gets Minus in front.
        const QString size = Number_text(std::fabs(share) * 100, 2, s_) + QStringLiteral(" %");
        if (size == QLatin1String("0 %")) return size;
        return (share < 0 ? QString(Minus) : QStringLiteral("+")) + size;
    }
    QString Times(double factor) const { return Number_text(factor, 2, s_); }
    QString Number(double value, int digits) const { return Number_text(value, digits, s_); }

private:
    QString s_;
};

// Pairs each name with its current up to the shorter of the two lists: names {C1, C2} with values
// {0.5} give only "C1 0,5 А". With no pairs at all it gives a dash.
QString Named(const QStringList& names, const QList<double>& values, const Units& u) {
    QStringList parts;
    for (qsizetype k = 0; k < names.size() && k < values.size(); ++k) parts << names[k] + QLatin1Char(' ') + u.Amperes(values[k]);
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(", "));
}

}  // namespace

QString Rectifier_caption(supply::Rectifier_type type) {
    using T = supply::Rectifier_type;
    switch (type) {
        case T::Half_wave: return QStringLiteral("Однополупериодный");
        case T::Centre_tap: return QStringLiteral("Двухполупериодный со средней точкой");
        case T::Bridge: return QStringLiteral("Мостовой");
        case T::Star: return QStringLiteral("Трёхфазный с нулевым выводом");
        case T::Bridge6: return QStringLiteral("Трёхфазный мостовой");
        // Twelve_pulse falls through to the return below, as does any value the switch does not
        // match.
        case T::Twelve_pulse: break;
    }
    return QStringLiteral("Двенадцатипульсный");
}

QString Estimate_text(const supply::Estimate& e, const supply::Supply& s, bool found, const QString& separator) {
    const Units u(separator);
    // The ripple is at the pulse count times the mains frequency; 2 phases at 50 Hz give 100 Hz.
    const double ripple_frequency = supply::Traits(s.type).phases * s.mains_frequency_hz;
    QString text = QStringLiteral("Оценка: на входе фильтра %1 постоянного, пульсация %2 (амплитуда при %3); на выходе %4")
                       .arg(u.Volts(e.filter_input_dc_v), u.Volts(e.filter_input_ripple_v), u.Hertz(ripple_frequency),
                            u.Volts(e.output_dc_v));
    // continuous_conduction is optional; when it holds no value the text says nothing about the
    // first choke.
    if (e.continuous_conduction)
        text += *e.continuous_conduction ? QStringLiteral("; ток первого дросселя непрерывный")
                                         : QStringLiteral("; ток первого дросселя прерывается");
    // Only when the winding voltage was found is the value in s reported, as the estimated winding
    // voltage.
    if (found) text += QStringLiteral("; напряжение обмотки по оценке %1").arg(u.Volts(s.secondary_voltage_v));
    return text + QLatin1Char('.');
}

std::vector<Supply_row> Supply_rows(const Supply_answer& a, const QString& separator) {
    const Units u(separator);
    const QString at = QStringLiteral("амплитуда при %1").arg(u.Hertz(a.phases * a.mains_frequency_hz));
    // Part ratings come from Choose_parts, using the simulated peak reverse voltage, mean diode
    // current, switch-on surge and transformer VA.
    const supply::Part_choices parts =
        supply::Choose_parts(a.diode_reverse_v, a.diode_mean_a, a.surge_a, a.transformer_va);
    std::vector<Supply_row> rows = {
        {QStringLiteral("Напряжение обмотки (действующее)"),
         a.solved_voltage_v ? QStringLiteral("%1, подобрано").arg(u.Volts(a.secondary_voltage_v))
                            : u.Volts(a.secondary_voltage_v)},
        {QStringLiteral("Выход: постоянное напряжение"), u.Volts(a.output_dc_v)},
        {QStringLiteral("Выход: пульсация (%1)").arg(at), u.Volts(a.output_ripple_v)},
        {QStringLiteral("Выход: пульсация (размах)"), u.Volts(a.output_ripple_pp_v)},
        {QStringLiteral("Вход фильтра: постоянное напряжение"),
         QStringLiteral("%1 (оценка %2)").arg(u.Volts(a.input_dc_v), u.Volts(a.estimate_input_dc_v))},
        {QStringLiteral("Вход фильтра: пульсация (%1)").arg(at),
         QStringLiteral("%1 (оценка %2)").arg(u.Volts(a.input_ripple_v), u.Volts(a.estimate_input_ripple_v))},
        {QStringLiteral("Пик на выходе при включении"),
         QStringLiteral("%1 через %2").arg(u.Volts(a.switch_on_peak_v), u.Milliseconds(a.switch_on_peak_time_s))},
        {QStringLiteral("Установление выхода (±1 %)"),
         a.settling_time_s ? QStringLiteral("через %1").arg(u.Milliseconds(*a.settling_time_s))
                           : QStringLiteral("не установилось за %1 с").arg(u.Number(a.simulated_time_s, 3))},
        {QStringLiteral("Ток диода фазы A: пик, средний, действующий"),
         QStringLiteral("%1, %2, %3").arg(u.Amperes(a.diode_peak_a), u.Amperes(a.diode_mean_a), u.Amperes(a.diode_rms_a))},
        {QStringLiteral("Обратное напряжение диода (пик)"), u.Volts(a.diode_reverse_v)},
        {QStringLiteral("Бросок тока диода при включении"), u.Amperes(a.surge_a)},
        {QStringLiteral("Ток обмотки фазы A (действующий)"), u.Amperes(a.winding_rms_a)},
        {QStringLiteral("Габаритная мощность трансформатора"), u.Volt_amperes(a.transformer_va)},
    };
    // The choke conduction row appears only when the answer carries that figure, and it sits
    // between the transformer VA row and the capacitor row.
    if (a.continuous_conduction)
        rows.push_back({QStringLiteral("Ток первого дросселя"), *a.continuous_conduction
                                                                    ? QStringLiteral("непрерывный")
                                                                    : QStringLiteral("прерывается между импульсами")});
    rows.push_back({QStringLiteral("Ток пульсации конденсаторов (действующий)"),
                    Named(a.capacitor_names, a.capacitor_ripple_a, u)});
    rows.push_back({QStringLiteral("Пиковый ток дросселей"), Named(a.choke_names, a.choke_peak_a, u)});
    // The 1.5 and 1.1 are only written into the caption as %4 and %5. The ratings shown are the
    // ones Choose_parts returned, not worked out here.
    rows.push_back({QStringLiteral("Диоды: выбрать"),
                    QStringLiteral("U обр. ≥ %1 (%4 × %5 × пик обратного), I ср. ≥ %2 (2 × средний), ударный ток ≥ %3")
                        .arg(u.Volts(parts.diode_reverse_v), u.Amperes(parts.diode_average_a),
                             u.Amperes(parts.diode_surge_a), u.Number(1.5, 2), u.Number(1.1, 2))});
    rows.push_back({QStringLiteral("Трансформатор: выбрать"), QStringLiteral("не менее %1").arg(u.Volt_amperes(parts.transformer_va))});
    rows.push_back({QStringLiteral("Смоделировано"), QStringLiteral("%1 с времени схемы").arg(u.Number(a.simulated_time_s, 3))});
    return rows;
}

Design_targets Design_targets_of(const analysis::Analysis& analysis) {
    const auto& inputs = analysis.filter.Inputs;
    // The design's DC voltage, output ripple, input ripple and link count become the targets
    // Agreement_text compares a run against, with the count narrowed to int.
    return {inputs.Dc_voltage, inputs.Ripple_out, inputs.Ripple_in, static_cast<int>(inputs.Link_count)};
}

QString Agreement_text(const Supply_answer& a, const Design_targets& t, const QString& separator) {
    const Units u(separator);
    // Relative miss: 23.5 V against 24 V gives −0.0208, which is beyond 0.01, so the DC is off. A
    // target of zero or below gives a miss of 0 and is never flagged.
    const double dc_miss = t.dc_v > 0 ? a.output_dc_v / t.dc_v - 1 : 0;
    const bool dc_off = std::fabs(dc_miss) > Dc_tolerance;
    // A zero target ripple disables the ripple check.
    const bool ripple_off = t.ripple_v > 0 && a.output_ripple_v > t.ripple_v * (1 + Ripple_tolerance);
    const QString figures =
        QStringLiteral("на выходе %1 при заданных %2 (%3), пульсация %4 при допустимой %5")
            .arg(u.Volts(a.output_dc_v), u.Volts(t.dc_v), u.Percent(dc_miss), u.Volts(a.output_ripple_v),
                 u.Volts(t.ripple_v)) +
        (ripple_off ? QStringLiteral(" (в %1 раза больше)").arg(u.Times(a.output_ripple_v / t.ripple_v)) : QString());
    if (!dc_off && !ripple_off) return QStringLiteral("Соответствует расчёту: %1.").arg(figures);
    QStringList changes;
    if (dc_off) {
        // The output follows the winding voltage nearly in proportion.
        const double voltage = a.secondary_voltage_v * t.dc_v / a.output_dc_v;
        changes << QStringLiteral("%1 напряжение обмотки примерно до %2 (или отметьте «подобрать»)")
                       .arg(dc_miss < 0 ? QStringLiteral("поднимите") : QStringLiteral("снизьте"), u.Volts(voltage));
    }
    if (ripple_off) {
        // If the filter's input ripple exceeds what the filter was designed for (beyond the same 5
        // %), applying the estimate to the fields is advised first. The reservoir or link advice
        // follows in every ripple case.
        if (a.input_ripple_v > t.ripple_in_v * (1 + Ripple_tolerance))
            changes << QStringLiteral("нажмите «Подставить в поля»: фильтр рассчитан на пульсацию %1 на входе, а она %2")
                           .arg(u.Volts(t.ripple_in_v), u.Volts(a.input_ripple_v));
        // When reservoir_capacitance_f tests true the advice is to enlarge the capacitor;
        // otherwise it is to add one. Both mention the current link count.
        changes << (a.reservoir_capacitance_f
                        ? QStringLiteral("увеличьте накопительный конденсатор или число звеньев (сейчас %1)").arg(t.links)
                        : QStringLiteral("поставьте накопительный конденсатор или увеличьте число звеньев (сейчас %1)")
                              .arg(t.links));
    }
    // Each needed change is joined by semicolons after the figures, so DC and ripple advice can
    // appear together in one sentence.
    return QStringLiteral("Не соответствует расчёту: %1. Что изменить: %2.")
        .arg(figures, changes.join(QStringLiteral("; ")));
}

QString Diode_model_fault_text(const supply::Diode_model_fault& fault) {
    using Kind = supply::Diode_model_fault::Kind;
    // fault.subject is inserted into every phrase, whether it is the offending entry, a parameter
    // name or a repeated name.
    const QString subject = QString::fromStdString(fault.subject);
    QString what;
    switch (fault.kind) {
        case Kind::Not_name_value: what = QStringLiteral("«%1» — не запись вида ИМЯ=ЗНАЧЕНИЕ").arg(subject); break;
        case Kind::Unknown_name: what = QStringLiteral("неизвестный параметр «%1»").arg(subject); break;
        case Kind::Given_twice: what = QStringLiteral("параметр %1 указан дважды").arg(subject); break;
        case Kind::Not_positive: what = QStringLiteral("значение %1 должно быть положительным числом").arg(subject); break;
        case Kind::Missing: what = QStringLiteral("не указан параметр %1").arg(subject); break;
    }
    // The closing reminder of the required and optional parameters is the same whatever the fault
    // kind.
    return QStringLiteral("Модель диода: %1. Нужны IS, N и RS, можно также BV, CJO и TT, каждый один раз.").arg(what);
}

}  // namespace quimbrell::analysis_window
