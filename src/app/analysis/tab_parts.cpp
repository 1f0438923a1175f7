// SPDX-License-Identifier: MIT
#include "tab_parts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quimbrell::analysis_window {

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

void Lay_out_tab(QWidget* tab, QWidget* above, QTableWidget* table, std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* button : buttons) row->addWidget(button);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(above);
    layout->addWidget(table, 1);
    layout->addLayout(row);
}

}  // namespace quimbrell::analysis_window
