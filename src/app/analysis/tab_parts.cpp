// SPDX-License-Identifier: MIT
#include "tab_parts.h"

#include <QChart>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLegend>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quimbrell::analysis_window {

// Rows get a fixed height of the font's line height plus 6 pixels, and word wrap is off, so each
// row stays one line.
QTableWidget* Read_only_table(const char* name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

// The layout is installed on tab. A leading stretch pushes the buttons to the right, and the
// table's stretch factor of 1 gives it all the spare height.
void Lay_out_tab(QWidget* tab, QWidget* above, QTableWidget* table, std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* button : buttons) row->addWidget(button);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(above);
    layout->addWidget(table, 1);
    layout->addLayout(row);
}

QComboBox* Variant_box(const char* name, const QString& hint, QWidget* parent) {
    using analysis::Variant;
    auto* box = Hinted(new QComboBox(parent), name, hint);
    // Items go in the order Design, Corrected, Standard, Damped, so index 0 is the design, which
    // Offer_corrected_variant falls back to.
    for (const auto& [variant, title] : {std::pair(Variant::Design, "расчёт"),
                                         std::pair(Variant::Corrected, "с увеличенной ёмкостью"),
                                         std::pair(Variant::Standard, "стандартные номиналы"),
                                         std::pair(Variant::Damped, "с демпфирующей цепью")})
        box->addItem(QString::fromUtf8(title), static_cast<int>(variant));
    return box;
}

void Offer_corrected_variant(QComboBox* variants, bool offered) {
    const int corrected = variants->findData(static_cast<int>(analysis::Variant::Corrected));
    // The fallback happens before the item is disabled, so a disabled item is not left as the
    // current choice.
    if (!offered && variants->currentIndex() == corrected) variants->setCurrentIndex(0);
    // Disabling goes through the standard item model; with any other model the item stays enabled.
    if (auto* model = qobject_cast<QStandardItemModel*>(variants->model())) model->item(corrected)->setEnabled(offered);
}

QChart* New_window_chart() {
    auto* chart = new QChart;
    // Numbers follow the default QLocale as it is when the chart is created.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QDoubleSpinBox* Resistance_box(const char* name, const QString& hint, QWidget* parent) {
    auto* box = Hinted(new QDoubleSpinBox(parent), name, hint);
    box->setRange(0, 100000);
    box->setDecimals(3);
    // Steps are 0.01 Ω, shown to three decimals, and acceleration speeds up stepping while an
    // arrow is held.
    box->setSingleStep(0.01);
    box->setSuffix(QStringLiteral(" Ом"));
    box->setAccelerated(true);
    return box;
}

}  // namespace quimbrell::analysis_window
