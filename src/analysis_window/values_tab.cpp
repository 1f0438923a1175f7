// SPDX-License-Identifier: MIT
#include "analysis_window/values_tab.h"

#include "analysis_window/number_texts.h"
#include "analysis_window/tab_parts.h"
#include "analysis_window/verdict_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace quimbrell::analysis_window {

namespace {

// The combo box's item order follows this array, so a combo index maps straight to a series in
// Options() and back. Index 1 is E12, the default chosen in the constructor.
constexpr analysis::Series Series_choices[3] = {analysis::Series::E6, analysis::Series::E12, analysis::Series::E24};
// Show and Table_text both rely on exactly four columns. Heading rows span all four, and one-value
// rows span the last three.
constexpr int Columns = 4;  // the quantity, then the design, the corrected design, the standard values

// One row of the table: a caption and up to three cells; a row with one
// value has it across the three value columns, a row with none is a heading.
struct Row {
    // Shown in column 0. Heading rows are drawn in bold.
    QString caption;
    // Filled from the left into columns 1 to 3. A missing entry comes back empty from
    // QStringList::value, so a row with two values leaves the last column blank.
    QStringList values;
    // Put on the caption and on every cell of the row. An empty string means no tooltip.
    QString tooltip = {};
};

// Joins two already-formatted values into one cell, e.g. "4,7; 0,25" for a resistance and its
// power.
QString Pair(const QString& first, const QString& second) { return first + QStringLiteral("; ") + second; }

// The tolerances and the worst case, switch-on and no load, the DC drop, and
// the damping's options and parts.
void Add_robustness_rows(std::vector<Row>& rows, const analysis::Analysis& a, const QString& s) {
    // Both formatters pass the separator s to Number_text. Only the digit argument differs, 3 or
    // 4.
    const auto n3 = [&s](double value) { return Number_text(value, 3, s); };
    const auto n4 = [&s](double value) { return Number_text(value, 4, s); };
    const QString none = QStringLiteral("—");
    // Formats a tolerance as "low … high" and swaps each ASCII hyphen for the Unicode minus
    // U+2212. For example, -10 and 20 become "−10 … 20" (separator aside).
    const auto range = [&s](const analysis::Tolerance_range& r) {
        QString text = Number_text(r.low_pct, 3, s) + QStringLiteral(" … ") + Number_text(r.high_pct, 3, s);
        return text.replace(QLatin1Char('-'), QChar(0x2212));
    };
    const auto verdict = [](const analysis::Worst_case& w) {
        return w.meets_target ? QStringLiteral("да") : QStringLiteral("нет");
    };
    const analysis::Stress& st = a.stress;
    // Absent when there is no corrected design. Every cell in that column then shows the dash
    // `none`.
    const std::optional<analysis::Correction>& corrected = a.corrected;

    rows.push_back({QStringLiteral("Допуски и худший случай"), {}});
    rows.push_back({QStringLiteral("Допуск ёмкости, %"), {range(a.options.capacitor_tolerance)}});
    rows.push_back({QStringLiteral("Допуск индуктивности, %"), {range(a.options.inductor_tolerance)}});
    rows.push_back({QStringLiteral("Пульсация в худшем случае, В"),
                    {n3(a.worst.ripple_out_v), corrected ? n3(corrected->worst.ripple_out_v) : none,
                     n3(a.standard.worst.ripple_out_v)},
                    QStringLiteral("Наибольшая пульсация, когда все конденсаторы и все дроссели отклоняются от "
                                   "номинала в пределах допусков (сетка 9 × 9)")});
    rows.push_back({QStringLiteral("Заданная пульсация в худшем случае обеспечена"),
                    {verdict(a.worst), corrected ? verdict(corrected->worst) : none, verdict(a.standard.worst)}});
    // The step counts apply only to the standard values, so the design and corrected columns show
    // the dash.
    rows.push_back({QStringLiteral("Стандартные номиналы подняты по ряду (C; L), шагов"),
                    {none, none,
                     QStringLiteral("%1; %2").arg(a.standard.capacitance_steps).arg(a.standard.inductance_steps)}});

    rows.push_back({QStringLiteral("Включение и холостой ход"), {}});
    rows.push_back({QStringLiteral("Пик напряжения на конденсаторе при включении, В"), {n4(st.switch_on_peak_v)},
                    QStringLiteral("Наибольшее напряжение на выводах конденсаторов, когда напряжение U подаётся на "
                                   "разряженный фильтр (без пульсаций)")});
    // The literal is written with a decimal comma, which is replaced by s. With s = "." the factor
    // reads "1.1", matching the other numbers.
    rows.push_back({QStringLiteral("Номинал выбран по"),
                    {st.capacitor_rating_basis == analysis::Rating_basis::Power_on
                         ? QStringLiteral("пику при включении × 1,1 (сеть +10 %)").replace(QStringLiteral(","), s)
                         : QStringLiteral("установившемуся пику × 1,1 (сеть +10 %)").replace(QStringLiteral(","), s)}});
    rows.push_back({QStringLiteral("Напряжение холостого хода, В"), {n4(st.no_load_voltage_v)},
                    QStringLiteral("Пик выпрямленного напряжения со средним U: до него поднимается выход фильтра с "
                                   "индуктивным входом без нагрузки")});
    // When the optional is empty, the cell shows the text "более 1000" instead of a number.
    rows.push_back({QStringLiteral("Номинальное напряжение без балластного резистора, В"),
                    {st.capacitor_rating_no_load_v ? n3(*st.capacitor_rating_no_load_v) : QStringLiteral("более 1000")}});
    // Expects the bleeder power to be set whenever the resistance is, since both are read under
    // one check. Without a resistance, the whole row is a dash.
    rows.push_back({QStringLiteral("Балластный резистор: сопротивление, Ом; мощность, Вт"),
                    {st.bleeder_resistance_ohm ? Pair(n4(*st.bleeder_resistance_ohm), n3(*st.bleeder_power_w)) : none},
                    QStringLiteral("Наибольшее сопротивление нагрузки, при котором ток дросселя ещё непрерывен")});

    // One tooltip shared by the load-current and output-voltage rows, because both are lowered by
    // the same winding resistance.
    const QString why_less = QStringLiteral(
        "С сопротивлением обмоток дросселей ток нагрузки U / (R + n·R_L) меньше введённого, а выходное напряжение "
        "ниже U: поэтому пиковый ток дросселя может оказаться ниже введённого тока нагрузки.");
    rows.push_back({QStringLiteral("Постоянный ток"), {}});
    rows.push_back({QStringLiteral("Ток нагрузки, А"), {n4(a.load_current_a)}, why_less});
    rows.push_back({QStringLiteral("Выходное постоянное напряжение, В"), {n4(a.output_dc_v)}, why_less});
    rows.push_back({QStringLiteral("Мощность потерь в каждом дросселе, Вт"), {n3(a.choke_loss_w)}});

    rows.push_back({QStringLiteral("Демпфирование: варианты и детали"), {}});
    rows.push_back({QStringLiteral("Мощность резистора Rd, Вт"), {n3(a.damping.resistor_power_w)}});
    // Adds one row per damping option, so the number of rows varies between analyses. This is why
    // Show clears the spans before refilling.
    for (const analysis::Damping_option& o : a.damping.options)
        rows.push_back({QStringLiteral("Cd = %1·C: Rd, Ом; подъём АЧХ, дБ").arg(n3(o.capacitance_ratio)),
                        {Pair(n4(o.resistance_ohm), Decibel_text(o.peak_gain_db, s))}});
    // The unit is picked from this single capacitance, so Cd is scaled on its own and not with the
    // filter capacitors.
    const Display_unit standard_cd = Capacitance_unit({a.damping.standard.capacitance_f});
    rows.push_back({QStringLiteral("Стандартные Rd (E24), Ом; Cd (%1), %2").arg(Series_label(a.options.series), standard_cd.name),
                    {Pair(n3(a.damping.standard.resistance_ohm),
                          In_unit(a.damping.standard.capacitance_f, standard_cd, 4, s))}});
    rows.push_back({QStringLiteral("Подъём АЧХ со стандартными Rd и Cd, дБ"),
                    {Decibel_text(a.damping.standard.peak_gain_db, s)}});
    rows.push_back({QStringLiteral("Мощность стандартного резистора Rd, Вт"),
                    {n3(a.damping.standard.resistor_power_w)}});
}

}  // namespace

// All widgets are created with this tab as parent, so Qt's parent ownership deletes them with the
// tab.
Values_tab::Values_tab(QWidget* parent)
    : QWidget(parent),
      series_(
          Hinted(new QComboBox(this), "Series", QStringLiteral("Ряд стандартных номиналов (ГОСТ 28884, МЭК 60063)"))),
      choke_resistance_(Resistance_box(
          "Choke_resistance", QStringLiteral("Сопротивление обмотки каждого дросселя постоянному току"), this)),
      esr_(Resistance_box("Esr", QStringLiteral("Эквивалентное последовательное сопротивление каждого конденсатора"),
                          this)),
      table_(Read_only_table("Values_table", this)) {
    setObjectName(QStringLiteral("Values_tab"));
    // Adding the first item already makes it current. The signal connections below are made only
    // after the default is set, so building the tab emits no Options_changed.
    for (const analysis::Series series : Series_choices) series_->addItem(Series_label(series));
    series_->setCurrentIndex(1);  // E12

    auto* options_row = new QWidget(this);
    auto* options = new QHBoxLayout(options_row);
    options->setContentsMargins(0, 0, 0, 0);
    // Puts each caption before its field and makes it the field's buddy. The '&' letter in a
    // caption then moves focus to that field.
    const auto add = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, options_row);
        label->setBuddy(field);
        options->addWidget(label);
        options->addWidget(field);
        options->addSpacing(12);
    };
    add(QStringLiteral("&Ряд номиналов:"), series_);
    add(QStringLiteral("Сопротивление &дросселя:"), choke_resistance_);
    add(QStringLiteral("&ESR конденсатора:"), esr_);
    options->addStretch(1);

    // The caption column takes the spare width, and the three value columns shrink to fit their
    // text.
    table_->setColumnCount(Columns);
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < Columns; ++column)
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    auto* copy = Hinted(new QPushButton(QStringLiteral("&Копировать"), this), "Copy_values",
                        QStringLiteral("Поместить таблицу в буфер обмена (столбцы разделены табуляцией)"));
    Lay_out_tab(this, options_row, table_, {copy});

    // All three editors forward to the one Options_changed signal. The extra index or value
    // argument is dropped, because the signal takes none.
    connect(series_, &QComboBox::currentIndexChanged, this, &Values_tab::Options_changed);
    connect(choke_resistance_, &QDoubleSpinBox::valueChanged, this, &Values_tab::Options_changed);
    connect(esr_, &QDoubleSpinBox::valueChanged, this, &Values_tab::Options_changed);
    // Copies whatever the table shows at the moment of the click, in the format of Table_text.
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(Table_text()); });
}

// Only the series, choke resistance and ESR come from the widgets. Every other field keeps the
// default of analysis::Options.
analysis::Options Values_tab::Options() const {
    analysis::Options options;
    // currentIndex() is -1 when the combo has no current item. The clamp turns that into 0 (E6)
    // and caps the index at the last entry of Series_choices.
    options.series = Series_choices[std::clamp(series_->currentIndex(), 0, 2)];
    options.choke_resistance = choke_resistance_->value();
    options.esr = esr_->value();
    return options;
}

void Values_tab::Show(const analysis::Analysis& a, const QString& s) {
    const std::optional<analysis::Correction>& corrected = a.corrected;
    // One unit a row, as large as the row's largest value.
    const Display_unit henry = Inductance_unit({a.design.inductance_h, a.standard.inductance_h});
    // Without a correction, 0.0 stands in for the corrected capacitance. It cannot be the largest
    // value, so the unit is set by the other two.
    const Display_unit farad = Capacitance_unit(
        {a.design.capacitance_f, corrected ? corrected->capacitance_f : 0.0, a.standard.capacitance_f});
    const Display_unit damping_farad = Capacitance_unit({a.damping.capacitance_f});
    const auto mh = [&](double henries) { return In_unit(henries, henry, 4, s); };
    const auto uf = [&](double farads) { return In_unit(farads, farad, 4, s); };
    const auto volts = [&s](double value) { return Number_text(value, 3, s); };
    const QString none = QStringLiteral("—");

    // The first four rows fill all three value columns. The rows after the stress heading carry a
    // single value spread across them.
    std::vector<Row> rows = {
        {QStringLiteral("Индуктивность дросселя, ") + henry.name,
         {mh(a.design.inductance_h), corrected ? mh(a.design.inductance_h) : none, mh(a.standard.inductance_h)}},
        {QStringLiteral("Ёмкость конденсатора, ") + farad.name,
         {uf(a.design.capacitance_f), corrected ? uf(corrected->capacitance_f) : none, uf(a.standard.capacitance_f)}},
        {QStringLiteral("Пульсация на выходе, В"),
         {volts(a.check.ripple_out_v), corrected ? volts(corrected->ripple_out_v) : none,
          volts(a.standard.ripple_out_v)}},
        {QStringLiteral("Ёмкость увеличена, раз"),
         {QStringLiteral("1"), corrected ? Number_text(corrected->factor, 4, s) : none, none}},
        {corrected ? QStringLiteral("Нагрузки на элементы (с увеличенной ёмкостью)")
                   : QStringLiteral("Нагрузки на элементы (расчёт)"),
         {}},
        {QStringLiteral("Наибольшее напряжение на конденсаторе, В"), {volts(a.stress.capacitor_voltage_peak_v)}},
        {QStringLiteral("Номинальное напряжение конденсаторов, В"),
         {a.stress.capacitor_rating_v ? Number_text(*a.stress.capacitor_rating_v, 3, s)
                                      : QStringLiteral("более 1000")}},
    };
    // Adds one row per capacitor, numbered from C1, so the row count follows the length of the
    // stress vectors.
    for (std::size_t i = 0; i < a.stress.capacitor_ripple_current_a_rms.size(); ++i)
        rows.push_back({QStringLiteral("Ток пульсаций конденсатора C%1 (действующий), А").arg(i + 1),
                        {Number_text(a.stress.capacitor_ripple_current_a_rms[i], 3, s)}});
    for (std::size_t i = 0; i < a.stress.choke_current_peak_a.size(); ++i)
        rows.push_back({QStringLiteral("Пиковый ток дросселя L%1, А").arg(i + 1),
                        {Number_text(a.stress.choke_current_peak_a[i], 3, s)},
                        a.options.choke_resistance > 0
                            ? QStringLiteral("Постоянный ток U / (R + n·R_L) плюс амплитуда тока пульсаций; с "
                                             "сопротивлением обмоток он меньше введённого тока нагрузки")
                            : QString()});
    // An empty wire text from the filter's results becomes a dash.
    const std::string& wire = a.filter.Label_texts_shown[Result_kind::Wire_diameter];
    rows.push_back({QStringLiteral("Диаметр провода обмотки дросселя (по расчёту), мм"),
                    {wire.empty() ? none : QString::fromStdString(wire)}});
    rows.push_back({QStringLiteral("Демпфирующая цепь на каждом конденсаторе"), {}});
    rows.push_back({QStringLiteral("Сопротивление Rd, Ом"), {Number_text(a.damping.resistance_ohm, 3, s)}});
    rows.push_back(
        {QStringLiteral("Ёмкость Cd, ") + damping_farad.name, {In_unit(a.damping.capacitance_f, damping_farad, 4, s)}});
    rows.push_back(
        {QStringLiteral("Наибольший подъём АЧХ с демпфированием, дБ"), {Decibel_text(a.damping.peak_gain_db, s)}});
    Add_robustness_rows(rows, a, s);

    // Spans from the previous Show would otherwise stay on their row numbers. Those rows may now
    // hold a different kind of row, for example after the number of damping options changes.
    table_->clearSpans();
    table_->setRowCount(static_cast<int>(rows.size()));
    // Set on every Show because the standard column names the series the analysis used.
    table_->setHorizontalHeaderLabels({QStringLiteral("Величина"), QStringLiteral("Расчёт"),
                                       QStringLiteral("Увеличенная ёмкость"),
                                       QStringLiteral("Стандартные (%1)").arg(Series_label(a.standard.series))});
    // Each row gets an item in every column, spanned over or not. Table_text can therefore read
    // any cell it counts without meeting a missing item.
    for (int r = 0; r < table_->rowCount(); ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        auto* caption = new QTableWidgetItem(row.caption);
        caption->setToolTip(row.tooltip);
        // A row with no values is a bold heading spanning all four columns. A row with one value
        // spans its value across columns 1 to 3.
        if (row.values.isEmpty()) {
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            table_->setSpan(r, 0, 1, Columns);
        } else if (row.values.size() == 1) {
            table_->setSpan(r, 1, 1, Columns - 1);
        }
        table_->setItem(r, 0, caption);
        for (int c = 1; c < Columns; ++c) {
            auto* cell = new QTableWidgetItem(row.values.value(c - 1));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setToolTip(row.tooltip);
            table_->setItem(r, c, cell);
        }
    }
}

// The header items exist only after Show has set the labels, so this must run after a Show.
QString Values_tab::Table_text() const {
    QStringList lines;
    QStringList header;
    for (int c = 0; c < Columns; ++c) header << table_->horizontalHeaderItem(c)->text();
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < table_->rowCount(); ++r) {
        QStringList cells;
        // A heading is one cell, a row with one value two.
        const int used = table_->columnSpan(r, 0) == Columns       ? 1
                         : table_->columnSpan(r, 1) == Columns - 1 ? 2
                                                                   : Columns;
        for (int c = 0; c < used; ++c) cells << table_->item(r, c)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    // Ends with a newline after the last row as well.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace quimbrell::analysis_window
