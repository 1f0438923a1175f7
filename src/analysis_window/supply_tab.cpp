// SPDX-License-Identifier: MIT
#include "analysis_window/supply_tab.h"

#include "core/number_text.h"
#include "analysis_window/number_texts.h"
#include "analysis_window/run_panel.h"
#include "analysis_window/supply_chart.h"
#include "analysis_window/tab_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quimbrell::analysis_window {

namespace {

// Passed to the Run_panel as its idle text.
const QString Idle_text = QStringLiteral(
    "«Оценить» сразу даёт напряжение и пульсацию на входе фильтра; «Моделировать» рассчитывает весь источник "
    "в ngspice: включение и установившийся режим.");

// A number text as the command line reads it, or nothing.
std::optional<double> Read_number(const QString& text, const QString& separator) {
    const std::string utf8 = text.toStdString();
    const auto value = Parse_number_text(utf8, quimbrell::Decimal_separator(separator.toStdString()));
    if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
    return static_cast<double>(*value);
}

// Keyboard tracking is off, so valueChanged, and with it the saving done by Controls_changed,
// comes when editing ends rather than on each keystroke. The unit follows the value after a space.
QDoubleSpinBox* Number_box(const char* name, const QString& hint, const QString& unit, double low, double high,
                           int decimals, QWidget* parent) {
    auto* box = Hinted(new QDoubleSpinBox(parent), name, hint);
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSuffix(QLatin1Char(' ') + unit);
    box->setAccelerated(true);
    box->setKeyboardTracking(false);
    return box;
}

// Item data of the diode box, in index order. Index 2, custom, is tested by index elsewhere, so
// the order must stay.
const char* const Diode_names[] = {"silicon", "schottky", "custom"};

}  // namespace

// The variant box is the caller's; this tab only reads its current data and text.
Supply_tab::Supply_tab(Analysis_host& host, QComboBox* variant, QWidget* parent)
    : QWidget(parent),
      host_(host),
      variant_(variant),
      rectifier_(Hinted(new QComboBox(this), "Rectifier",
                        QStringLiteral("Схема выпрямителя; предлагаются схемы с числом фаз из шестого поля"))),
      voltage_(Number_box("Secondary_voltage",
                          QStringLiteral("Действующее напряжение одной обмотки (для трёхфазных — фазное)"),
                          QStringLiteral("В"), 0.01, 1e6, 2, this)),
      auto_voltage_(Hinted(new QCheckBox(QStringLiteral("подо&брать"), this), "Auto_voltage",
                           QStringLiteral("Подобрать напряжение обмотки, при котором на выходе фильтра постоянное "
                                          "напряжение из третьего поля"))),
      mains_(Number_box("Mains_frequency",
                        QStringLiteral("Частота напряжения обмоток; пока её не изменили, берётся из пятого поля"),
                        QStringLiteral("Гц"), 0.01, 1e6, 2, this)),
      winding_resistance_(Resistance_box(
          "Winding_resistance", QStringLiteral("Сопротивление каждой обмотки, приведённое ко вторичной"), this)),
      leakage_(Number_box("Leakage_inductance",
                          QStringLiteral("Индуктивность рассеяния каждой обмотки, приведённая ко вторичной"),
                          QStringLiteral("мГн"), 0, 1e6, 3, this)),
      reservoir_(Number_box("Reservoir_capacitance",
                            QStringLiteral("Конденсатор на выходе выпрямителя (ёмкостный вход фильтра); 0 — без него, "
                                           "дроссельный вход"),
                            QStringLiteral("мкФ"), 0, 1e7, 2, this)),
      diode_(Hinted(new QComboBox(this), "Diode", QStringLiteral("Модель диодов выпрямителя для ngspice"))),
      diode_model_(Hinted(new QLineEdit(this), "Diode_model",
                          QStringLiteral("Параметры своей модели диода: IS=… N=… RS=… и, если нужно, BV=… CJO=… TT=…"))),
      estimate_(Hinted(new QPushButton(QStringLiteral("О&ценить"), this), "Supply_estimate",
                       QStringLiteral("Оценить постоянное напряжение и пульсацию на входе фильтра без моделирования"))),
      apply_fields_(Hinted(new QPushButton(QStringLiteral("Подставить в по&ля"), this), "Supply_apply_fields",
                           QStringLiteral("Записать оценку в первое и третье поля главного окна и рассчитать фильтр"))),
      simulate_(Hinted(new QPushButton(QStringLiteral("&Моделировать"), this), "Supply_simulate",
                       QStringLiteral("Рассчитать весь источник в ngspice: трансформатор, выпрямитель и фильтр"))),
      estimate_text_(new QLabel(this)),
      run_(new Run_panel(this, {"Supply_status", "Supply_progress", "Supply_cancel"}, Idle_text)),
      span_(Hinted(new QComboBox(this), "Supply_span", QStringLiteral("Какой отрезок времени показан на графике"))),
      chart_(new Supply_chart(this)),
      figures_(Read_only_table("Supply_figures", this)),
      agreement_(new QLabel(this)) {
    setObjectName(QStringLiteral("Supply_tab"));
    diode_->addItem(QStringLiteral("Кремниевые"), QLatin1String(Diode_names[0]));
    diode_->addItem(QStringLiteral("Шоттки"), QLatin1String(Diode_names[1]));
    diode_->addItem(QStringLiteral("Своя модель…"), QLatin1String(Diode_names[2]));
    diode_model_->setPlaceholderText(QStringLiteral("IS=5e-9 N=1.9 RS=0.02"));
    // This text is shown when the box is at its minimum of 0, which Chosen and Settings read as no
    // reservoir.
    reservoir_->setSpecialValueText(QStringLiteral("нет (дроссельный вход)"));
    // Index 0 is the steady state and index 1 the switch-on, as the span handler maps them; index
    // 0 matches the chart's default span.
    span_->addItem(QStringLiteral("Установившийся режим, 2 периода сети"));
    span_->addItem(QStringLiteral("Включение"));
    for (QLabel* label : {estimate_text_, agreement_}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    estimate_text_->setObjectName(QStringLiteral("Supply_estimate_text"));
    estimate_text_->setVisible(false);  // until there is an estimate
    agreement_->setObjectName(QStringLiteral("Supply_agreement"));
    // Two columns, caption and value, filled by Take_answer.
    figures_->setColumnCount(2);
    figures_->setHorizontalHeaderLabels({QStringLiteral("Величина"), QStringLiteral("Значение")});
    figures_->setWordWrap(true);
    figures_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    figures_->horizontalHeader()->setStretchLastSection(true);
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // The controls, the estimate and the run's state in a column at the
    // left; the plot over the figures at the right.
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("Supply_controls"));
    auto* left = new QVBoxLayout(column);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Build_controls());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(estimate_);
    buttons->addWidget(apply_fields_);
    buttons->addStretch(1);
    left->addLayout(buttons);
    left->addWidget(estimate_text_);
    auto* run_row = new QHBoxLayout;
    run_row->addWidget(simulate_);
    run_row->addWidget(run_->Progress(), 1);
    run_row->addWidget(run_->Cancel_button());
    run_row->addStretch(0);
    left->addLayout(run_row);
    left->addWidget(run_->Status());
    left->addWidget(agreement_);
    left->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area keeps the whole control column reachable when the window is short.
    scroll->setMinimumWidth(340);

    auto* plot = new QWidget(this);
    auto* plot_layout = new QVBoxLayout(plot);
    plot_layout->setContentsMargins(0, 0, 0, 0);
    auto* span_row = new QHBoxLayout;
    auto* span_label = new QLabel(QStringLiteral("Пока&зать:"), plot);
    span_label->setBuddy(span_);
    span_row->addWidget(span_label);
    span_row->addWidget(span_, 1);
    plot_layout->addLayout(span_row);
    plot_layout->addWidget(chart_, 1);
    chart_->setMinimumHeight(200);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->setChildrenCollapsible(false);
    right->addWidget(plot);
    right->addWidget(figures_);
    right->setSizes({330, 170});  // the plot taller than the figures' first rows

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(scroll);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({380, 520});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);

    const auto changed = [this] { Controls_changed(); };
    // The user's choice is stored in wanted_rectifier_ only outside updating_. Offer_rectifiers
    // refills the box under that flag, and its index changes would otherwise overwrite the choice.
    // So a three-phase choice survives a switch to one phase and is reselected when three phases
    // are offered again.
    connect(rectifier_, &QComboBox::currentIndexChanged, this, [this] {
        if (!updating_ && rectifier_->currentIndex() >= 0) wanted_rectifier_ = rectifier_->currentData().toString();
        Controls_changed();
    });
    for (QDoubleSpinBox* box : {voltage_, winding_resistance_, leakage_, reservoir_})
        connect(box, &QDoubleSpinBox::valueChanged, this, changed);
    // A change made by the user marks the frequency as the user's own, after which Follow_mains no
    // longer overwrites it. Changes made under updating_ do not mark it.
    connect(mains_, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!updating_) mains_own_ = true;
        Controls_changed();
    });
    // The voltage box stays disabled while the voltage is solved for, or while a run is going.
    connect(auto_voltage_, &QCheckBox::toggled, this, [this](bool on) {
        voltage_->setEnabled(!on && !running_);
        Controls_changed();
    });
    connect(diode_, &QComboBox::currentIndexChanged, this, [this] {
        diode_model_->setVisible(diode_->currentIndex() == 2);
        Controls_changed();
    });
    // Handled only when editing ends, so a half-typed model is not saved.
    connect(diode_model_, &QLineEdit::editingFinished, this, changed);
    // Changing the span only replots the held answer; no new run starts.
    connect(span_, &QComboBox::currentIndexChanged, this, [this](int index) {
        chart_->Set_span(index == 0 ? Supply_chart::Span::Steady : Supply_chart::Span::Switch_on);
    });
    connect(estimate_, &QPushButton::clicked, this, &Supply_tab::Estimate);
    connect(apply_fields_, &QPushButton::clicked, this, &Supply_tab::Apply_fields);
    connect(simulate_, &QPushButton::clicked, this, &Supply_tab::Simulate);
    // The run panel reports when a run starts and ends; Set_running locks the controls for the
    // length of the run.
    connect(run_, &Run_panel::Running_changed, this, &Supply_tab::Set_running);

    // The separator is read first, because remembered numbers are kept with a point and converted
    // to it. Set_settings then writes them back and tells the host, and Set_running(false) enables
    // the controls.
    separator_ = host_.Decimal_separator();
    Set_settings(Remembered_supply_settings(separator_));
    Set_running(false);
}

// Each label is the buddy of its field, so the & mnemonics move focus to the fields. The auto tick
// box sits beside the voltage, and the diode model row has no label.
QWidget* Supply_tab::Build_controls() {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const auto add = [&](const QString& caption, QWidget* field, QWidget* beside = nullptr) {
        auto* label = new QLabel(caption, box);
        label->setBuddy(field);
        if (!beside) return form->addRow(label, field);
        auto* pair = new QHBoxLayout;
        pair->addWidget(field, 1);
        pair->addWidget(beside);
        form->addRow(label, pair);
    };
    add(QStringLiteral("Т&ип:"), rectifier_);
    add(QStringLiteral("Напряжение &обмотки:"), voltage_, auto_voltage_);
    add(QStringLiteral("Частота с&ети:"), mains_);
    add(QStringLiteral("Со&противление обмотки:"), winding_resistance_);
    add(QStringLiteral("Индуктивность &рассеяния:"), leakage_);
    add(QStringLiteral("Накопительный &конденсатор:"), reservoir_);
    add(QStringLiteral("&Диоды:"), diode_);
    form->addRow(QString(), diode_model_);
    return box;
}

// Only rectifiers of the given phase count are offered. The wanted one is reselected when it is
// offered, otherwise the first item is; with none offered the box is empty and Chosen reports that
// there is no rectifier.
void Supply_tab::Offer_rectifiers(int phases) {
    rectifier_->clear();
    for (const supply::Rectifier_traits& traits : supply::All_rectifiers())
        if (traits.phases == phases) rectifier_->addItem(Rectifier_caption(traits.type), Latin_text(traits.name));
    const int wanted = rectifier_->findData(wanted_rectifier_);
    rectifier_->setCurrentIndex(wanted >= 0 ? wanted : 0);
}

// Does nothing once the user has set the frequency.
void Supply_tab::Follow_mains(double field_frequency_hz) {
    if (!mains_own_) mains_->setValue(field_frequency_hz);
}

// Ignored under updating_, so changes made in code are neither saved nor reported. Otherwise the
// settings are remembered and the host is told before the buttons are updated.
void Supply_tab::Controls_changed() {
    if (updating_) return;
    Remember_supply_settings(Settings(), host_.Decimal_separator());
    host_.Settings_changed();
    Update_buttons();
}

// Any run is cancelled and the old result dropped before the new inputs are taken. The analysis is
// kept by pointer and must stay alive until the next Show or Clear. The offer and the frequency
// are set under updating_, so the settings are not rewritten here. An estimate already shown is
// redone for the new analysis.
void Supply_tab::Show(const Simulation_inputs& inputs, const analysis::Analysis& analysis) {
    Cancel();
    Forget_result();
    inputs_ = inputs;
    analysis_ = &analysis;
    separator_ = inputs.separator;
    updating_ = true;
    Offer_rectifiers(static_cast<int>(analysis.filter.Inputs.Phase_count));
    Follow_mains(analysis.filter.Inputs.Ripple_frequency);
    updating_ = false;
    if (estimate_shown_) Estimate();
    Update_buttons();
}

// With no analysis the buttons end up disabled.
void Supply_tab::Clear() {
    Cancel();
    Forget_result();
    inputs_.reset();
    analysis_ = nullptr;
    Update_buttons();
}

void Supply_tab::Cancel() { run_->Cancel(); }

void Supply_tab::Forget_result() {
    run_->Forget_result();
    chart_->Clear();
    figures_->setRowCount(0);
    agreement_->clear();
    agreement_->setVisible(false);
}

// Simulate also needs inputs, which it checks when clicked.
void Supply_tab::Update_buttons() {
    const bool ready = analysis_ && !running_;
    estimate_->setEnabled(ready);
    apply_fields_->setEnabled(ready);
    simulate_->setEnabled(ready);
}

// Reads the controls into a supply, returning either the choice or a message for the first fault
// found. The boxes show millihenries and microfarads, while the supply takes henries and farads:
// 2.2 mH becomes 0.0022 H and 470 µF becomes 0.00047 F. A reservoir of 0 leaves the capacitance
// unset, which means a choke input.
std::variant<Supply_tab::Choice, QString> Supply_tab::Chosen() const {
    Choice choice;
    supply::Supply& s = choice.supply;
    const auto type = supply::Rectifier_named(rectifier_->currentData().toString().toStdString());
    if (!type) return QStringLiteral("Нет схемы выпрямителя для этого числа фаз.");
    s.type = *type;
    choice.auto_voltage = auto_voltage_->isChecked();
    s.secondary_voltage_v = voltage_->value();
    // The frequency comes from the box when the user set it or when there is no analysis;
    // otherwise it is the analysis's ripple frequency.
    s.mains_frequency_hz =
        mains_own_ || !analysis_ ? mains_->value() : static_cast<double>(analysis_->filter.Inputs.Ripple_frequency);
    s.winding_resistance_ohm = winding_resistance_->value();
    s.leakage_inductance_h = leakage_->value() / 1e3;
    if (reservoir_->value() > 0) s.reservoir_capacitance_f = reservoir_->value() / 1e6;
    s.diode_name = diode_->currentData().toString().toStdString();
    if (s.diode_name == "schottky") s.diode = supply::Schottky_diode();
    // A custom model is checked with the tab's separator, and its fault text is returned instead
    // of a choice.
    if (s.diode_name == "custom") {
        auto model = supply::Check_diode_model(diode_model_->text().toStdString(),
                                               quimbrell::Decimal_separator(separator_.toStdString()));
        if (const auto* fault = std::get_if<supply::Diode_model_fault>(&model)) return Diode_model_fault_text(*fault);
        s.diode = std::get<supply::Diode_model>(model);
    }
    return choice;
}

// The ladder of the variant chosen in the shared variant box. Without an analysis there is none.
std::optional<analysis::Ladder> Supply_tab::Ladder() const {
    if (!analysis_) return std::nullopt;
    return analysis::Variant_ladder(*analysis_, static_cast<analysis::Variant>(variant_->currentData().toInt()));
}

// Marks the estimate as shown, so the next Show redoes it. Faults are shown in red and return
// false, leaving fields_ as the last successful estimate set them.
bool Supply_tab::Estimate() {
    const auto fail = [this](const QString& message) {
        estimate_text_->setText(message);
        estimate_text_->setStyleSheet(QStringLiteral("color: #b00000;"));
        return false;
    };
    estimate_shown_ = true;
    estimate_text_->setVisible(true);
    estimate_text_->setStyleSheet(QString());
    const auto chosen = Chosen();
    if (const auto* message = std::get_if<QString>(&chosen)) return fail(*message);
    Choice choice = std::get<Choice>(chosen);
    const std::optional<analysis::Ladder> ladder = Ladder();
    if (!ladder)
        return fail(QStringLiteral("Выбранного варианта фильтра («%1») нет в этом анализе.").arg(variant_->currentText()));
    supply::Supply& s = choice.supply;
    // With auto, the winding voltage is solved so that the output DC matches the analysis's DC
    // voltage. It is written into the box under updating_, so the remembered text stays auto
    // rather than that number.
    if (choice.auto_voltage) {
        const double target = analysis_->filter.Inputs.Dc_voltage;
        const std::optional<double> found = supply::Secondary_voltage_for(s, *ladder, target);
        if (!found)
            return fail(QStringLiteral("Оценка: ни при каком напряжении обмотки на выходе не получается %1 В.")
                                 .arg(Number_text(target, 4, separator_)));
        s.secondary_voltage_v = *found;
        updating_ = true;
        voltage_->setValue(*found);
        updating_ = false;
    }
    const supply::Estimate e = supply::Estimate_supply(s, *ladder);
    const Decimal_separator separator(separator_.toStdString());
    // fields_[0] is the ripple text and fields_[1] the DC text, the order in which Apply_fields
    // passes them to the host.
    fields_ = {QString::fromStdString(supply::Field_text(e.filter_input_ripple_v, separator)),
               QString::fromStdString(supply::Field_text(e.filter_input_dc_v, separator))};
    estimate_text_->setText(Estimate_text(e, s, choice.auto_voltage, separator_) +
                            QStringLiteral("\nВ поля: «Амплитуда пульсации на входе» %1, «Постоянное входное "
                                           "напряжение» %2.")
                                .arg(fields_[0], fields_[1]));
    return true;
}

// The estimate is redone first so that the fields follow the present controls; nothing is applied
// when it fails.
void Supply_tab::Apply_fields() {
    if (Estimate()) host_.Apply_supply_fields(fields_[0], fields_[1]);
}

// Ignored without inputs, without an analysis, or while a run is going.
void Supply_tab::Simulate() {
    if (!inputs_ || !analysis_ || run_->Running()) return;
    const auto chosen = Chosen();
    if (const auto* message = std::get_if<QString>(&chosen)) return run_->Show_status(*message, true);
    const Choice& choice = std::get<Choice>(chosen);
    const supply::Supply& s = choice.supply;
    const Simulation_inputs& in = *inputs_;
    const QString& sep = in.separator;
    const auto variant = static_cast<analysis::Variant>(variant_->currentData().toInt());
    // Numbers are written with the inputs' separator, which --decimal-separator passes to the
    // calculator. With auto, the calculator solves the voltage itself.
    QStringList arguments{
        QStringLiteral("--decimal-separator"), sep,
        QStringLiteral("--supply"),
        QStringLiteral("--rectifier"), Latin_text(supply::Traits(s.type).name),
        QStringLiteral("--secondary-voltage"),
        choice.auto_voltage ? QStringLiteral("auto") : Argument_number(s.secondary_voltage_v, sep),
    };
    // The frequency is passed only when the user set it; otherwise the option is left out.
    if (mains_own_) arguments << QStringLiteral("--mains-frequency") << Argument_number(s.mains_frequency_hz, sep);
    arguments << QStringLiteral("--winding-resistance") << Argument_number(s.winding_resistance_ohm, sep)
              << QStringLiteral("--leakage-inductance") << Argument_number(s.leakage_inductance_h, sep);
    if (s.reservoir_capacitance_f)
        arguments << QStringLiteral("--reservoir-capacitance") << Argument_number(*s.reservoir_capacitance_f, sep);
    // A custom model is passed as typed; Chosen has already checked it.
    if (s.diode_name == "custom")
        arguments << QStringLiteral("--diode-model") << diode_model_->text();
    else
        arguments << QStringLiteral("--diode") << QString::fromStdString(s.diode_name);
    arguments << QStringLiteral("--variant") << Latin_text(analysis::Variant_name(variant))
              << QStringLiteral("--series") << Latin_text(analysis::Series_name(in.options.series))
              << QStringLiteral("--choke-resistance") << Argument_number(in.options.choke_resistance, sep)
              << QStringLiteral("--esr") << Argument_number(in.options.esr, sep) << Answer_arguments(in.field_texts);

    // The targets are taken when the run starts, for Agreement_text to compare with the answer
    // when it arrives.
    run_targets_ = Design_targets_of(*analysis_);
    const QString title = QStringLiteral("%1, обмотка %2, %3, вариант «%4».")
                     .arg(rectifier_->currentText(),
                          choice.auto_voltage ? QStringLiteral("подбирается")
                                              : Number_text(s.secondary_voltage_v, 4, sep) + QStringLiteral(" В"),
                          s.reservoir_capacitance_f
                              ? QStringLiteral("накопительный конденсатор %1")
                                    .arg(Capacitance_text(*s.reservoir_capacitance_f, 4, sep))
                              : QStringLiteral("дроссельный вход"),
                          variant_->currentText());
    // Take_answer reads the answer, and its true or false goes back to the run.
    run_->Start(host_.Calculator_program(), arguments, title,
                [this](const QByteArray& json) { return Take_answer(json); });
}

// Returns false without touching the tab when the answer does not read.
bool Supply_tab::Take_answer(const QByteArray& json) {
    const std::optional<Supply_answer> answer = Read_supply_answer(json);
    if (!answer) return false;
    const std::vector<Supply_row> rows = Supply_rows(*answer, separator_);
    figures_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < figures_->rowCount(); ++r) {
        const Supply_row& row = rows[static_cast<std::size_t>(r)];
        figures_->setItem(r, 0, new QTableWidgetItem(row.caption));
        // The tooltip repeats the whole value.
        auto* value = new QTableWidgetItem(row.value);
        value->setToolTip(row.value);
        figures_->setItem(r, 1, value);
    }
    chart_->Show(*answer, separator_);
    agreement_->setText(Agreement_text(*answer, run_targets_, separator_));
    agreement_->setVisible(true);
    if (answer->solved_voltage_v) {
        // The voltage found goes into its field; "подобрать" stays as chosen.
        updating_ = true;
        // Set under updating_, so this value is not saved and the host is not told.
        voltage_->setValue(*answer->solved_voltage_v);
        updating_ = false;
    }
    const QString& title = run_->Run_title();
    // The status is the run's title, with the solved voltage added when there is one.
    run_->Result_shown(answer->solved_voltage_v
                           ? QStringLiteral("%1 Напряжение обмотки подобрано: %2.")
                                 .arg(title, Number_text(*answer->solved_voltage_v, 4, separator_) + QStringLiteral(" В"))
                           : title);
    return true;
}

// Every setting control is locked during a run. The voltage box also stays locked while auto is
// ticked.
void Supply_tab::Set_running(bool running) {
    running_ = running;
    for (QWidget* control : std::initializer_list<QWidget*>{rectifier_, auto_voltage_, mains_, winding_resistance_,
                                                            leakage_, reservoir_, diode_, diode_model_})
        control->setEnabled(!running);
    voltage_->setEnabled(!running && !auto_voltage_->isChecked());
    Update_buttons();
}

// The controls as option texts in the tab's separator. The rectifier saved is the wanted one, not
// the one shown, so a choice not offered for this phase count is still remembered. A frequency
// that follows the fields, and a reservoir of 0, give empty texts.
Supply_settings Supply_tab::Settings() const {
    const QString& s = separator_;
    Supply_settings settings;
    settings.rectifier = wanted_rectifier_;
    settings.secondary_voltage = auto_voltage_->isChecked() ? QStringLiteral("auto") : Argument_number(voltage_->value(), s);
    settings.mains_frequency = mains_own_ ? Argument_number(mains_->value(), s) : QString();
    settings.winding_resistance = Argument_number(winding_resistance_->value(), s);
    settings.leakage_inductance = Argument_number(leakage_->value() / 1e3, s);
    settings.reservoir_capacitance = reservoir_->value() > 0 ? Argument_number(reservoir_->value() / 1e6, s) : QString();
    // A custom diode keeps only its model text; the others keep only their name.
    const bool custom = diode_->currentIndex() == 2;
    settings.diode = custom ? QString() : diode_->currentData().toString();
    settings.diode_model = custom ? diode_model_->text() : QString();
    return settings;
}

// Runs under updating_, so no single box change is saved or reported. The one Controls_changed at
// the end writes the settings back in normal form and tells the host.
void Supply_tab::Set_settings(const Supply_settings& settings) {
    const QString& s = separator_;
    updating_ = true;
    // An unknown rectifier name is passed over. A known one that is not offered now is only stored
    // as wanted.
    if (supply::Rectifier_named(settings.rectifier.toStdString())) {
        wanted_rectifier_ = settings.rectifier;
        if (const int index = rectifier_->findData(wanted_rectifier_); index >= 0) rectifier_->setCurrentIndex(index);
    }
    auto_voltage_->setChecked(settings.secondary_voltage == QLatin1String("auto"));
    // Text that does not read as a number leaves the box as it is.
    if (const auto v = Read_number(settings.secondary_voltage, s)) voltage_->setValue(*v);
    // Without a positive frequency the box follows the analysis, when there is one.
    mains_own_ = false;
    if (const auto f = Read_number(settings.mains_frequency, s); f && *f > 0) {
        mains_own_ = true;
        mains_->setValue(*f);
    } else if (analysis_) {
        mains_->setValue(analysis_->filter.Inputs.Ripple_frequency);
    }
    if (const auto r = Read_number(settings.winding_resistance, s)) winding_resistance_->setValue(*r);
    if (const auto l = Read_number(settings.leakage_inductance, s)) leakage_->setValue(*l * 1e3);
    const auto c = Read_number(settings.reservoir_capacitance, s);
    // An empty or unreadable capacitance means no reservoir, and the box goes to 0.
    reservoir_->setValue(c ? *c * 1e6 : 0);
    if (!settings.diode_model.isEmpty()) {
        diode_model_->setText(settings.diode_model);
        diode_->setCurrentIndex(2);
    } else {
        // An unknown diode name makes findData return -1, so the first item, silicon, is chosen.
        diode_->setCurrentIndex(std::max(0, diode_->findData(settings.diode)));
    }
    diode_model_->setVisible(diode_->currentIndex() == 2);
    updating_ = false;
    Controls_changed();
}

}  // namespace quimbrell::analysis_window
