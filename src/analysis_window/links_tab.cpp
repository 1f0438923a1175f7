// SPDX-License-Identifier: MIT
#include "analysis_window/links_tab.h"

#include "analysis_window/number_texts.h"
#include "analysis_window/tab_parts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace quimbrell::analysis_window {

namespace {

// The headers, with the units of the shown inductances and capacitances.
QStringList Headers(const Display_unit& henry, const Display_unit& farad, const Display_unit& corrected_farad) {
    // Eight headers, one per column the constructor sets. Only the L and both C columns carry a
    // unit, and Show picks that unit once for the whole column.
    return {
        QStringLiteral("Звеньев"),
        QStringLiteral("L, ") + henry.name,
        QStringLiteral("C, ") + farad.name,
        QStringLiteral("Пульсация на выходе, В"),
        QStringLiteral("Увеличение ёмкости, раз"),
        QStringLiteral("C увеличенная, ") + corrected_farad.name,
        QStringLiteral("Запасённая энергия, Дж"),
        QStringLiteral("Примечание"),
    };
}

// The unit of a column, as large as its largest value.
template <typename Unit_of, typename Value_of>
Display_unit Column_unit(const std::vector<analysis::Table_row>& rows, Unit_of unit_of, Value_of value_of) {
    // Start from the unit that zero reads in, which is the first and smallest unit, and move only
    // to larger ones.
    Display_unit unit = unit_of({0.0});
    for (const analysis::Table_row& row : rows) {
        // Rows whose design failed count as zero, so their meaningless values cannot pull the
        // column to a larger unit.
        const Display_unit one = unit_of({row.fault ? 0.0 : value_of(row)});
        // A smaller scale means a larger unit, so keeping the smallest scale gives the unit the
        // largest value needs. For example, 0.5 H reads in mH (scale 1000) but 2 H needs H (scale
        // 1), so the column shows H and 0.5 H reads 0.5.
        if (one.scale < unit.scale) unit = one;
    }
    return unit;
}

}  // namespace

Links_tab::Links_tab(QWidget* parent)
    : QWidget(parent),
      explanation_(new QLabel(this)),
      table_(Read_only_table("Links_table", this)),
      apply_(Hinted(new QPushButton(QStringLiteral("&Применить"), this), "Apply_links",
                    QStringLiteral("Записать выбранное число звеньев в поле «Число LC-звеньев фильтра» и выполнить "
                                   "расчёт"))) {
    setObjectName(QStringLiteral("Links_tab"));
    explanation_->setObjectName(QStringLiteral("Links_explanation"));
    explanation_->setWordWrap(true);

    // The link count, six values and the notes: the same eight columns as Headers and the cells
    // Show builds for each row.
    table_->setColumnCount(8);
    // Only one whole row can be selected, and that row is the one Apply and double-click use.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    Lay_out_tab(this, explanation_, table_, {apply_});

    // The button is live only while a row that can be applied is selected.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { apply_->setEnabled(Chosen_links() > 0); });
    // Double-clicking acts like the button. A fault row or an empty choice gives 0 and emits
    // nothing.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (const int links = Chosen_links()) emit Apply_requested(links);
    });
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (const int links = Chosen_links()) emit Apply_requested(links);
    });
}

int Links_tab::Chosen_links() const {
    const int row = table_->currentRow();
    // The current row alone is not enough, because after clearSelection it can still point at a
    // row, so column 0 must also be selected. A row outside rows_ also gives 0.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || !table_->item(row, 0)->isSelected()) return 0;
    const analysis::Table_row& chosen = rows_[static_cast<std::size_t>(row)];
    // A failed row has no design to apply.
    return chosen.fault ? 0 : chosen.links;
}

void Links_tab::Show(const analysis::Analysis& a, const QString& s) {
    // Keep a copy of the rows, because Chosen_links reads them later when the user picks a row.
    rows_ = a.links_table;
    const std::optional<int> recommended = a.recommended_links;
    explanation_->setText(
        recommended
            ? QStringLiteral(
                  "Рекомендуемое число звеньев — %1 (★): наименьшее, у которого запасённая энергия (мера размеров "
                  "и стоимости дросселей и конденсаторов) не больше чем на 25 % превышает наименьшую. "
                  "Выбор — из вариантов без резонанса, стандартные номиналы которых после увеличения ёмкости "
                  "обеспечивают заданную пульсацию и в худшем случае допусков, и без предупреждений, кроме "
                  "подъёма напряжения на холостом ходу и звона, который устраняет демпфирующая цепь.")
                  .arg(*recommended)
            : QStringLiteral(
                  "Ни один вариант от 1 до 8 звеньев не подходит: нужен вариант без резонанса, стандартные "
                  "номиналы которого обеспечивают заданную пульсацию в худшем случае допусков, без предупреждений "
                  "о непрактичных элементах, номинале выше 450 В или резонансе у частоты сети."));

    // Each value column gets one unit for all its rows, so the figures compare down the column.
    const Display_unit henry = Column_unit(rows_, Inductance_unit,
                                           [](const analysis::Table_row& row) { return row.inductance_h; });
    const Display_unit farad = Column_unit(rows_, Capacitance_unit,
                                           [](const analysis::Table_row& row) { return row.capacitance_f; });
    // Rows without a corrected capacitance count as zero when the unit is chosen.
    const Display_unit corrected_farad = Column_unit(rows_, Capacitance_unit, [](const analysis::Table_row& row) {
        return row.corrected_capacitance_f.value_or(0.0);
    });
    table_->setHorizontalHeaderLabels(Headers(henry, farad, corrected_farad));
    table_->setRowCount(static_cast<int>(rows_.size()));
    int chosen_row = -1;
    for (int r = 0; r < table_->rowCount(); ++r) {
        const analysis::Table_row& row = rows_[static_cast<std::size_t>(r)];
        QStringList cells{QString::number(row.links)};
        QStringList notes;
        if (row.fault) {
            // Six dashes fill columns 1 to 6 so the notes still land in the eighth column.
            for (int c = 1; c < 7; ++c) cells << QStringLiteral("—");
            notes << QStringLiteral("расчёт невозможен");
        } else {
            // A missing optional value shows a dash. The corrected capacitance is multiplied by
            // its column's scale here, while the factor and the energy are shown as they are.
            const auto optional = [&s](const std::optional<double>& value, double scale, int digits) {
                return value ? Number_text(*value * scale, digits, s) : QStringLiteral("—");
            };
            cells << In_unit(row.inductance_h, henry, 4, s) << In_unit(row.capacitance_f, farad, 4, s)
                  << Number_text(row.ripple_out_v, 3, s) << optional(row.corrected_factor, 1, 4)
                  << optional(row.corrected_capacitance_f, corrected_farad.scale, 4)
                  << optional(row.stored_energy_j, 1, 4);
            if (row.resonance_warning) notes << QStringLiteral("возможен резонанс");
            // With no factor the worst-case note is skipped, because there is no increased
            // capacitance to judge.
            if (!row.corrected_factor) notes << QStringLiteral("увеличение ёмкости не помогает");
            else if (!row.meets_target_worst_case) notes << QStringLiteral("с допусками пульсация больше заданной");
            for (const analysis::Warning_code code : row.warnings) {
                using analysis::Warning_code;
                if (code == Warning_code::Capacitance_impractical) notes << QStringLiteral("конденсатор непрактичен");
                if (code == Warning_code::Current_impractical) notes << QStringLiteral("токи непрактичны");
                if (code == Warning_code::Rating_needs_stack) notes << QStringLiteral("номинал выше 450 В");
                if (code == Warning_code::Mains_resonance) notes << QStringLiteral("резонанс у частоты сети");
                if (code == Warning_code::Single_phase_half_wave) notes << QStringLiteral("одна фаза");
            }
        }
        // This marks the row whose link count the current design uses.
        if (row.links == a.design.links) notes << QStringLiteral("в расчёте");
        // The recommendation is prepended so it comes first among the notes.
        if (recommended && row.links == *recommended) notes.prepend(QStringLiteral("★ рекомендуется"));
        cells << notes.join(QStringLiteral("; "));

        const bool marked = recommended && row.links == *recommended;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Number columns align right and the notes column aligns left.
            item->setTextAlignment((c < 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            // A failed row shows its fault text on every cell. Otherwise only the notes cell gets
            // a tooltip, repeating its own text, which can be longer than the column.
            if (row.fault)
                item->setToolTip(QString::fromUtf8(row.fault->data(), static_cast<qsizetype>(row.fault->size())));
            else if (c == cells.size() - 1)
                item->setToolTip(cells[c]);
            if (marked) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                // The recommended row gets bold text on a fixed light green background, with black
                // text set alongside so it contrasts with that background.
                item->setBackground(QColor(0xdf, 0xf0, 0xd8));
                item->setForeground(Qt::black);
            }
            table_->setItem(r, c, item);
        }
        // Preselect the recommended row, or, when there is no recommendation, the row of the
        // current design's link count.
        if (marked || (!recommended && row.links == a.design.links)) chosen_row = r;
    }
    // Clear first so a previous selection does not survive when no row is chosen.
    table_->clearSelection();
    if (chosen_row >= 0) table_->selectRow(chosen_row);
    // Set the button state here as well, so it matches the selection even if no selection signal
    // fired.
    apply_->setEnabled(Chosen_links() > 0);
}

}  // namespace quimbrell::analysis_window
