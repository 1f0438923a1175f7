// SPDX-License-Identifier: MIT
#include "analysis_window/transient_tab.h"

#include "analysis_window/analysis_window_interface.h"
#include "analysis_window/number_texts.h"
#include "analysis_window/run_panel.h"
#include "analysis_window/tab_parts.h"
#include "analysis_window/transient_chart.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <variant>

namespace quimbrell::analysis_window {

namespace {

// Shown by the run panel while there is no run and no result.
const QString Idle_text = QStringLiteral(
    "Моделирование в ngspice показывает, что происходит при включении фильтра и при скачке тока нагрузки. "
    "Выберите сценарий и нажмите «Моделировать».");

struct Figure_row {
    QString caption;
    QString value;
};

class Figure_texts {
public:
    explicit Figure_texts(const QString& separator) : s_(separator) {}
    // Figures are written with 4 as Number_text's second argument for volts, ohms and times, and
    // with 3 for ripple, currents and factors, each with its unit after a space.
    QString Volts(double value) const { return Number_text(value, 4, s_) + QStringLiteral(" В"); }
    QString Ripple(double value) const { return Number_text(value, 3, s_) + QStringLiteral(" В"); }
    QString Amperes(double value) const { return Number_text(value, 3, s_) + QStringLiteral(" А"); }
    QString Factor(double value) const { return Number_text(value, 3, s_); }
    QString Ohms(double value) const { return Number_text(value, 4, s_) + QStringLiteral(" Ом"); }
    QString Milliseconds(double seconds) const { return Number_text(seconds * 1e3, 4, s_) + QStringLiteral(" мс"); }
    QString Percent(double value) const {
        // The sign is written apart from the magnitude: a true minus sign (U+2212) or a "+", so a
        // rise and a fall read alike.
        return (value < 0 ? QString(QChar(0x2212)) : QStringLiteral("+")) + Number_text(std::fabs(value), 3, s_) +
               QStringLiteral(" %");
    }
    // An empty time means the output did not stay within ±1 % before the end. The text then names
    // the span that was watched, `simulated_s`, in seconds.
    QString Settling(const std::optional<double>& time, double simulated_s) const {
        return time ? QStringLiteral("через %1").arg(Milliseconds(*time))
                    : QStringLiteral("не установилось за %1 с").arg(Number_text(simulated_s, 3, s_));
    }

private:
    QString s_;
};

std::vector<Figure_row> Power_on_rows(const Power_on_result& p, const QString& choke, const Figure_texts& t) {
    // When the simulation ended before the switch-on peak, the rating row says so, and no
    // explanation rows are added at all.
    const bool peak_not_reached = p.capacitor_rating_basis == protocol::Rating_basis::Peak_not_reached;
    // The "Пульсации совпадают?" row reads a three-state optional<bool>: empty means "cannot
    // compare, the output did not settle". A missing capacitor rating is written as "более 1000
    // В".
    std::vector<Figure_row> rows = {
        {QStringLiteral("Наибольшее напряжение на выходе"),
         QStringLiteral("%1 через %2").arg(t.Volts(p.output_peak_v), t.Milliseconds(p.output_peak_time_s))},
        {QStringLiteral("Превышение над напряжением источника"),
         QStringLiteral("%1 (U = %2)").arg(t.Percent(p.output_peak_percent), t.Volts(p.supply_voltage_v))},
        {QStringLiteral("Наибольшее напряжение на конденсаторе"),
         QStringLiteral("%1 (%2)").arg(t.Volts(p.capacitor_peak_v), QString::fromStdString(p.capacitor_peak_name))},
        {QStringLiteral("Бросок тока через дроссель %1").arg(choke),
         QStringLiteral("%1 через %2").arg(t.Amperes(p.inrush_current_a), t.Milliseconds(p.inrush_time_s))},
        {QStringLiteral("Установление выхода (±1 %)"), t.Settling(p.settling_time_s, p.simulated_time_s)},
        {p.ripple_out_v ? QStringLiteral("Пульсация на выходе (последние %1 пер.)").arg(p.ripple_periods)
                        : QStringLiteral("Пульсация на выходе"),
         p.ripple_out_v ? t.Ripple(*p.ripple_out_v) : QStringLiteral("не измерена: меньше одного периода")},
        {QStringLiteral("Пульсация в установившемся режиме"), t.Ripple(p.steady_ripple_out_v)},
        {QStringLiteral("Пульсации совпадают?"),
         !p.ripple_agrees ? QStringLiteral("не сравнить: выход не установился")
         : *p.ripple_agrees ? QStringLiteral("да, в пределах 5 %")
                            : QStringLiteral("нет, расходятся более чем на 5 %")},
        {QStringLiteral("Номинальное напряжение конденсаторов"),
         peak_not_reached       ? QStringLiteral("не определено: моделирование закончилось раньше пика при включении")
         : p.capacitor_rating_v ? t.Volts(*p.capacitor_rating_v)
                                : QStringLiteral("более 1000 В")},
    };
    if (peak_not_reached) return rows;
    // The rating came from the analysis's exact switch-on peak, so the steady-state product below
    // does not apply.
    if (p.capacitor_rating_basis == protocol::Rating_basis::Exact_switch_on) {
        rows.push_back({QStringLiteral("Номинал определяет"),
                        QStringLiteral("точный пик при включении из анализа: моделирование закончилось раньше пика")});
        return rows;
    }
    // The steady-state case is shown as its product. Example: a steady peak of 250 V is written as
    // 1.2 × 250 = 300 V.
    const QString steady = QStringLiteral("%1 × %2 = %3")
                               .arg(t.Factor(1.2), t.Volts(p.capacitor_steady_peak_v), t.Volts(1.2 * p.capacitor_steady_peak_v));
    // Both texts give the figure that sets the rating first and the other one in brackets.
    rows.push_back({QStringLiteral("Номинал определяет"),
                    p.capacitor_rating_basis == protocol::Rating_basis::Power_on
                        ? QStringLiteral("пик при включении %1 (по установившемуся режиму: %2)")
                              .arg(t.Volts(p.capacitor_peak_v), steady)
                        : QStringLiteral("установившийся режим: %1 (пик при включении %2)")
                              .arg(steady, t.Volts(p.capacitor_peak_v))});
    return rows;
}

// Halving the load current is shown as the load resistance doubling, for example 100 Ом → 200 Ом.
// The first settling span runs from the step down to the step up, and the second from the step up
// to the end of the simulation.
std::vector<Figure_row> Load_step_rows(const Load_step_result& l, const Figure_texts& t) {
    return {
        {QStringLiteral("Ток нагрузки уменьшен вдвое"),
         QStringLiteral("в %1 (%2 → %3)")
             .arg(t.Milliseconds(l.step_down_time_s), t.Ohms(l.load_resistance_ohm), t.Ohms(2 * l.load_resistance_ohm))},
        {QStringLiteral("Ток нагрузки восстановлен"), QStringLiteral("в %1").arg(t.Milliseconds(l.step_up_time_s))},
        {QStringLiteral("Наибольшее напряжение на выходе"),
         QStringLiteral("%1 в %2").arg(t.Volts(l.output_max_v), t.Milliseconds(l.output_max_time_s))},
        {QStringLiteral("Наименьшее напряжение на выходе"),
         QStringLiteral("%1 в %2").arg(t.Volts(l.output_min_v), t.Milliseconds(l.output_min_time_s))},
        {QStringLiteral("Установление после уменьшения тока (±1 %)"),
         t.Settling(l.settling_times_s[0], l.step_up_time_s - l.step_down_time_s)},
        {QStringLiteral("Установление после восстановления тока (±1 %)"),
         t.Settling(l.settling_times_s[1], l.simulated_time_s - l.step_up_time_s)},
    };
}

}  // namespace

// The variant box belongs to the window and is not parented or laid out here; the tab only reads
// its current data.
Transient_tab::Transient_tab(Analysis_host& host, QComboBox* variant, QWidget* parent)
    : QWidget(parent),
      host_(host),
      scenario_(Hinted(new QComboBox(this), "Scenario",
                       QStringLiteral("Включение: источник включается в момент 0. Скачок нагрузки: из установившегося "
                                      "режима ток нагрузки падает вдвое и затем возвращается"))),
      variant_(variant),
      source_resistance_(
          Resistance_box("Source_resistance",
                         QStringLiteral("Внутреннее сопротивление источника (выпрямителя и трансформатора)"), this)),
      simulate_(Hinted(new QPushButton(QStringLiteral("&Моделировать"), this), "Simulate",
                       QStringLiteral("Рассчитать переходный процесс в ngspice"))),
      run_(new Run_panel(this, {"Transient_status", "Simulation_progress", "Cancel_simulation"}, Idle_text)),
      chart_(new Transient_chart(this)),
      figures_(Read_only_table("Transient_figures", this)) {
    setObjectName(QStringLiteral("Transient_tab"));
    // Each item's data is the word passed after --simulate.
    scenario_->addItem(QStringLiteral("Включение"), QStringLiteral("power-on"));
    scenario_->addItem(QStringLiteral("Скачок нагрузки"), QStringLiteral("load-step"));
    figures_->setColumnCount(2);
    figures_->setHorizontalHeaderLabels({QStringLiteral("Величина"), QStringLiteral("Значение")});
    // Read_only_table turned word wrap off. Here it is on, with rows sized to their contents, so
    // long values wrap in the stretched second column.
    figures_->setWordWrap(true);
    figures_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    figures_->horizontalHeader()->setStretchLastSection(true);
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* choices = new QHBoxLayout;
    // The buddy makes the & mnemonic in a caption move the focus to its field.
    const auto add = [this](QHBoxLayout* row, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        row->addSpacing(12);
    };
    // The variant is the window's, chosen at its foot.
    add(choices, QStringLiteral("С&ценарий:"), scenario_);
    add(choices, QStringLiteral("Сопротивление &источника:"), source_resistance_);
    choices->addStretch(1);
    choices->addWidget(simulate_);

    auto* status_row = new QHBoxLayout;
    status_row->addWidget(run_->Status(), 1);
    status_row->addWidget(run_->Progress());
    status_row->addWidget(run_->Cancel_button());

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(chart_);
    split->addWidget(figures_);
    split->setStretchFactor(0, 1);
    // The initial sizes are given explicitly so that the plot starts wider than the figures,
    // whatever width their texts would ask for.
    split->setSizes({600, 400});  // the plot wider than the figures, whatever their texts' widths

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(status_row);
    layout->addWidget(split, 1);

    connect(simulate_, &QPushButton::clicked, this, &Transient_tab::Simulate);
    connect(run_, &Run_panel::Running_changed, this, &Transient_tab::Set_running);
    connect(run_->Run(), &Simulation_run::Finished, this, &Transient_tab::Show_result);
    // Puts the controls into the idle state. Simulate stays disabled because no inputs have been
    // stored yet.
    Set_running(false);
    simulate_->setEnabled(false);  // until there is an analysis to simulate
}

void Transient_tab::Show(const Simulation_inputs& inputs) {
    // A run for the earlier inputs is stopped and its result cleared before the new inputs are
    // stored, so a result is never left beside inputs it was not run for.
    Cancel();
    Forget_result();
    inputs_ = inputs;
    // If the run panel still reports a run after the cancel, the button waits for Set_running to
    // enable it.
    simulate_->setEnabled(!run_->Running());
}

void Transient_tab::Clear() {
    Cancel();
    Forget_result();
    inputs_.reset();
    simulate_->setEnabled(false);
}

void Transient_tab::Cancel() { run_->Cancel(); }

void Transient_tab::Forget_result() {
    run_->Forget_result();
    chart_->Clear();
    figures_->setRowCount(0);
}

void Transient_tab::Simulate() {
    // Does nothing without inputs or while a run is going, so a second click cannot start a second
    // process.
    if (!inputs_ || run_->Running()) return;
    const Simulation_inputs& in = *inputs_;
    // The variant is read from the window's box once, at the start; later changes to the box do
    // not affect this run.
    const auto variant = static_cast<analysis::Variant>(variant_->currentData().toInt());
    const QString& s = in.separator;
    // Every number is written with the same separator that --decimal-separator announces, so the
    // calculator reads it back as the same double.
    QStringList arguments{
        QStringLiteral("--decimal-separator"), s,
        QStringLiteral("--simulate"), scenario_->currentData().toString(),
        QStringLiteral("--variant"), Latin_text(analysis::Variant_name(variant)),
        QStringLiteral("--source-resistance"), Argument_number(source_resistance_->value(), s),
        QStringLiteral("--series"), Latin_text(analysis::Series_name(in.options.series)),
        QStringLiteral("--choke-resistance"), Argument_number(in.options.choke_resistance, s),
        QStringLiteral("--esr"), Argument_number(in.options.esr, s),
    };
    // The analysis's field texts follow the options.
    arguments << Answer_arguments(in.field_texts);
    // The title records the scenario, the variant and the source resistance as they were when the
    // run started. It is shown again with the result, because the window's variant box may have
    // changed since.
    run_->Start(host_.Calculator_program(), arguments,
                QStringLiteral("%1, вариант «%2», сопротивление источника %3 Ом.")
                    .arg(scenario_->currentText(), variant_->currentText(),
                         Number_text(source_resistance_->value(), 4, s)));
}

void Transient_tab::Set_running(bool running) {
    // The variant stays free: the run took it when it started, and says so in its title.
    for (QWidget* control : {static_cast<QWidget*>(scenario_), static_cast<QWidget*>(source_resistance_)})
        control->setEnabled(!running);
    // Simulate is enabled only when nothing is running and there are inputs to simulate.
    simulate_->setEnabled(!running && inputs_);
}

void Transient_tab::Show_result(const Simulation_answer& result) {
    // Falls back to "." if the inputs have been cleared since the run started.
    const QString texts_separator = inputs_ ? inputs_->separator : QStringLiteral(".");
    const Figure_texts texts(texts_separator);
    // The rows are chosen by which result the variant holds; only the switch-on rows name the
    // first choke.
    const std::vector<Figure_row> rows =
        std::holds_alternative<Power_on_result>(result.figures)
            ? Power_on_rows(std::get<Power_on_result>(result.figures), result.first_choke, texts)
            : Load_step_rows(std::get<Load_step_result>(result.figures), texts);
    figures_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < figures_->rowCount(); ++r) {
        const Figure_row& row = rows[static_cast<std::size_t>(r)];
        figures_->setItem(r, 0, new QTableWidgetItem(row.caption));
        auto* value = new QTableWidgetItem(row.value);
        // A tooltip repeats the whole value, in case a long wrapped text is cut off by the row's
        // height.
        value->setToolTip(row.value);
        figures_->setItem(r, 1, value);
    }
    chart_->Show(result, texts_separator);
    // Hands the run's title back to the panel, so the status line names what the figures shown
    // belong to.
    run_->Result_shown(run_->Run_title());
}

}  // namespace quimbrell::analysis_window
