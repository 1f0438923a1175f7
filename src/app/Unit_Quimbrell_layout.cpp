// SPDX-License-Identifier: MIT
// Building the main window: its controls, its menu and the bindings of its events.
#include "app/Unit_Quimbrell.h"

#include "app/application_shell.h"
#include "app/edit_fields.h"
#include "app/hint_tracker.h"
#include "app/pictures.h"
#include "app/platform.h"
#include "app/shape_widgets.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace {

using quimbrell::Picture_box;
using quimbrell::Rounded_shape;

// One status hint shared by the frame, the shape behind the schematic and the schematic picture,
// so pointing at any of them shows the same text.
const QString Schematic_hint = QStringLiteral("Схема индуктивно-ёмкостного фильтра");

// The fixed geometry of the controls, in pixels, as the form was designed.
struct Form_geometry {
    // Fixed size of the central widget. Build_controls pins it with setFixedSize, so every control
    // below is placed by these numbers and never by a layout.
    QSize surface;
    // Each QRect here is x, y, width, height in its parent's coordinates, and all four of these
    // rectangles sit on the central surface.
    QRect result_frame;  // Quimbrell_Shape1
    QRect schematic;     // Quimbrell_Shape4 and Quimbrell_Image1
    QRect input_group;   // Quimbrell_GroupBox1
    QRect result_group;  // Quimbrell_GroupBox2
    int status_bar_height;
    // The rows of both group boxes: a caption, then a field or a value label.
    int first_row_top;
    int row_pitch;
    int caption_left;
    int label_height;  // captions and value labels
    // Only edit's top is an offset: Build_input_rows moves it down by the row top, so the field of
    // row 2 (top 48) lands at (216, 47, 65, 17), one pixel above its caption.
    QRect edit;        // its top relative to its row's
    int value_left;

    // The row index is zero-based and is cast to int before the multiply, so Row_top(3) = 16 +
    // 16·3 = 64.
    constexpr int Row_top(std::size_t row) const { return first_row_top + row_pitch * static_cast<int>(row); }
};

// Designated initialisers must follow the member order above. The input fields end at x = 216 + 65
// = 281, inside the 290-pixel input group.
constexpr Form_geometry Geometry = {
    .surface = {656, 274},
    .result_frame = {8, 8, 641, 121},
    .schematic = {16, 16, 625, 105},
    .input_group = {7, 133, 290, 136},
    .result_group = {304, 133, 345, 136},
    .status_bar_height = 19,
    .first_row_top = 16,
    .row_pitch = 16,
    .caption_left = 8,
    .label_height = 13,
    .edit = {216, -1, 65, 17},
    .value_left = 256,
};

// The caption's object name is read as Latin-1, while the caption and hint are read as UTF-8.
struct Caption_row {
    const char* caption_name;
    const char* caption;
    const char* hint;  // of the caption and of its field or value label
};

// Edit1..Edit7, top to bottom.
constexpr Caption_row Input_rows[7] = {
    {"Quimbrell_Label1", "Амплитуда пульсации на входе, В", "Амплитуда пульсации на входе, В"},
    {"Quimbrell_Label2", "Амплитуда пульсации на выходе, В", "Амплитуда пульсации на выходе, В"},
    {"Quimbrell_Label3", "Постоянное входное напряжение, В", "Постоянная составляющая входного напряжения, В"},
    {"Quimbrell_Label4", "Ток нагрузки, А", "Ток нагрузки, А"},
    {"Quimbrell_Label5", "Частота пульсации, Гц", "Частота пульсации, Гц"},
    {"Quimbrell_Label6", "Число фаз источника питания", "Число фаз источника питания фильтра"},
    {"Quimbrell_Label13", "Число LC-звеньев фильтра", "Число LC-звеньев фильтра"},
};

// By result; the rows stand in screen order (quimbrell::Screen_order).
constexpr quimbrell::Per_result<Caption_row> Result_rows = {{{
    {"Quimbrell_Label7", "Диаметр провода обмотки дросселя, мм", "Диаметр провода обмотки дросселя, мм"},
    {"Quimbrell_Label8", "Суммарный коэффициент сглаживания", "Суммарный коэффициент сглаживания фильтра"},
    {"Quimbrell_Label14", "Коэффициент сглаживания одного звена", "Коэффициент сглаживания одного звена фильтра"},
    {"Quimbrell_Label9", "Минимальная ёмкость конденсатора, мкФ", "Минимальная ёмкость конденсатора, мкФ"},
    {"Quimbrell_Label10", "Минимальная индуктивность дросселя, мГн", "Минимальная индуктивность дросселя, мГн"},
    {"Quimbrell_Label11", "Резонансная частота фильтра, Гц", "Резонансная частота фильтра, Гц"},
    {"Quimbrell_Label12", "Сопротивление нагрузки, Ом", "Сопротивление нагрузки, Ом"},
}}};

// Sets the object name and the status tip and hands the same pointer back, so it can wrap a new
// expression. With no hint, the status tip is set empty.
template <typename W>
W* Named(W* widget, const char* name, const QString& hint = {}) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setStatusTip(hint);
    return widget;
}

// The caption is a child of the group box and as wide as its own size hint, so the text is not
// clipped. It is returned so the caller can make it a buddy.
QLabel* Caption_label(QWidget* parent, const Caption_row& row, int top) {
    auto* label = Named(new QLabel(QString::fromUtf8(row.caption), parent), row.caption_name,
                        QString::fromUtf8(row.hint));
    label->setGeometry(Geometry.caption_left, top, label->sizeHint().width(), Geometry.label_height);
    return label;
}

// Resolves a file name under the :/pictures/ resource prefix and passes the pixel ratio on to
// Menu_picture.
QIcon Picture(const char* file, qreal ratio) {
    return quimbrell::Menu_picture(QStringLiteral(":/pictures/") + QString::fromLatin1(file), ratio);
}

}  // namespace

// A menu of the menu bar, or a submenu.
struct TQuimbrell::Submenu {
    QMenu* TQuimbrell::*member;
    // A parent must come earlier in Submenus than its child, because Build_menu reads
    // this->*parent while it creates the child.
    QMenu* TQuimbrell::*parent;  // nullptr: the menu bar
    const char* name;
    const char* caption;
    const char* hint;
    const char* picture;  // under :/pictures/
};

// A menu command: its item, its key and its handler.
struct TQuimbrell::Command {
    // Must be a member listed in Submenus, since Build_menu creates every menu before any command
    // is added.
    QMenu* TQuimbrell::*menu;
    const char* separator_before;  // the name of a separator line above the item, or nullptr
    QAction* TQuimbrell::*member;
    const char* name;
    const char* caption;
    const char* hint;
    QKeyCombination shortcut;
    const char* picture;  // under :/pictures/
    // Called inside Run_guarded when the action is triggered; the connection is made in
    // Bind_events.
    void (TQuimbrell::*handler)();
};

// In order: the menus fill the bar, and a submenu follows the commands of its menu.
std::span<const TQuimbrell::Submenu> TQuimbrell::Submenus() {
    // Static storage keeps the returned span valid after the call returns.
    static constexpr Submenu rows[] = {
        {&TQuimbrell::Menu_Calculation, nullptr, "Menu_Calculation", "Расч&ёт", "Расчёт", "menu_calculation.svg"},
        {&TQuimbrell::Menu_Options, nullptr, "Menu_Options", "Оп&ции", "Опции", "menu_options.svg"},
        {&TQuimbrell::Menu_Examples, &TQuimbrell::Menu_Options, "Menu_Examples", "Пр&имеры", "Примеры",
         "menu_examples.svg"},
        {&TQuimbrell::Menu_Information, nullptr, "Menu_Information", "Спр&авка", "Справка", "menu_information.svg"},
    };
    return rows;
}

// Every menu command, in menu order. A new command is one row here and its handler.
std::span<const TQuimbrell::Command> TQuimbrell::Commands() {
    using T = TQuimbrell;
    // The first row, Calculate on F9, runs Quimbrell_Image1Click, the same handler as clicking the
    // schematic.
    static constexpr Command rows[] = {
        {&T::Menu_Calculation, nullptr, &T::Menu_Calculate, "Menu_Calculate", "&Рассчитать!", "Рассчитать!",
         Qt::Key_F9, "menu_calculate.svg", &T::Quimbrell_Image1Click},
        {&T::Menu_Calculation, nullptr, &T::Menu_Filter_analysis, "Menu_Filter_analysis", "&Анализ фильтра...",
         "Точная проверка рассчитанного фильтра: АЧХ, номиналы, число звеньев", Qt::Key_F7, "menu_filter_analysis.svg",
         &T::Menu_Filter_analysisClick},
        {&T::Menu_Calculation, "Menu_N1", &T::Menu_Save, "Menu_Save", "Со&хранить как...",
         "Сохранить исходные данные и результаты расчёта в текстовый файл", Qt::CTRL | Qt::Key_S, "menu_save.svg",
         &T::Menu_SaveClick},
        {&T::Menu_Calculation, "Menu_N2", &T::Menu_Exit, "Menu_Exit", "В&ыход", "Выход", Qt::CTRL | Qt::Key_Q,
         "menu_exit.svg", &T::Menu_ExitClick},
        {&T::Menu_Options, nullptr, &T::Menu_Clearing, "Menu_Clearing", "О&чистка данных", "Очистка данных",
         Qt::Key_Delete, "menu_clearing.svg", &T::Menu_ClearingClick},
        {&T::Menu_Examples, nullptr, &T::Menu_One_cascade, "Menu_One_cascade", "О&днозвенный фильтр",
         "Однозвенный фильтр", Qt::Key_F4, "menu_one_cascade.svg", &T::Menu_One_cascadeClick},
        {&T::Menu_Examples, nullptr, &T::Menu_Two_cascade, "Menu_Two_cascade", "Дв&ухзвенный фильтр",
         "Двухзвенный фильтр", Qt::Key_F5, "menu_two_cascade.svg", &T::Menu_Two_cascadeClick},
        {&T::Menu_Examples, nullptr, &T::Menu_Three_cascades, "Menu_Three_cascades", "Трёх&звенный фильтр",
         "Трёхзвенный фильтр", Qt::Key_F6, "menu_three_cascades.svg", &T::Menu_Three_cascadesClick},
        {&T::Menu_Information, nullptr, &T::Menu_File_of_the_information, "Menu_File_of_the_information",
         "Файл &справки", "Открыть файл справки", Qt::Key_F1, "menu_help_file.svg",
         &T::Menu_File_of_the_informationClick},
        {&T::Menu_Information, "Menu_N3", &T::Menu_To_visit_a_site, "Menu_To_visit_a_site", "Пос&етить сайт",
         "Посетить сайт автора", Qt::Key_F2, "menu_site.svg", &T::Menu_To_visit_a_siteClick},
        {&T::Menu_Information, nullptr, &T::Menu_To_visit_a_forum, "Menu_To_visit_a_forum", "Посетить &форум",
         "Посетить форум (ответы на вопросы)", Qt::Key_F3, "menu_forum.svg", &T::Menu_To_visit_a_forumClick},
        {&T::Menu_Information, "Menu_N4", &T::Menu_About_the_program, "Menu_About_the_program", "&О программе...",
         "О программе", Qt::CTRL | Qt::Key_F1, "menu_about.svg", &T::Menu_About_the_programClick},
    };
    return rows;
}

void TQuimbrell::Build_controls() {
    // The surface comes first because every control built below, except the status bar, is its
    // descendant.
    surface_ = new QWidget(this);
    surface_->setObjectName(QStringLiteral("Quimbrell_Surface"));
    surface_->setFixedSize(Geometry.surface);
    setCentralWidget(surface_);

    // The frame covers the whole results area and starts hidden; nothing in this file shows it.
    Quimbrell_Shape1 = Named(new Rounded_shape(QColor(192, 220, 192), surface_), "Quimbrell_Shape1", Schematic_hint);
    Quimbrell_Shape1->setGeometry(Geometry.result_frame);
    Quimbrell_Shape1->hide();
    // Shape4 is created before Image1 with the same rectangle. Later siblings draw on top, so the
    // picture lies over the shape.
    Quimbrell_Shape4 = Named(new Rounded_shape(QPalette::Button, surface_), "Quimbrell_Shape4", Schematic_hint);
    Quimbrell_Shape4->setGeometry(Geometry.schematic);
    Quimbrell_Image1 = Named(new Picture_box(surface_), "Quimbrell_Image1", Schematic_hint);
    Quimbrell_Image1->setGeometry(Geometry.schematic);
    Quimbrell_Image1->setCursor(Qt::PointingHandCursor);
    Quimbrell_Image1->setAccessibleName(QStringLiteral("Схема фильтра"));
    Quimbrell_Image1->setAccessibleDescription(QStringLiteral("Схема фильтра; щелчок — рассчитать"));
    // The drawing is prepared once, for the device pixel ratio at build time.
    Quimbrell_Image1->Set_line_drawing(
        quimbrell::Line_drawing(QStringLiteral(":/pictures/schematic.svg"), devicePixelRatio()));

    Quimbrell_StatusBar1 = Named(new QStatusBar(this), "Quimbrell_StatusBar1");
    Quimbrell_StatusBar1->setSizeGripEnabled(false);
    Quimbrell_StatusBar1->setFixedHeight(Geometry.status_bar_height);
    setStatusBar(Quimbrell_StatusBar1);
    // The tracker is given the status bar and no pointer to it is kept here.
    new quimbrell::Hint_tracker(Quimbrell_StatusBar1);

    Quimbrell_GroupBox1 = Named(new QGroupBox(QStringLiteral("  Исходные данные  "), surface_),
                                "Quimbrell_GroupBox1", QStringLiteral("Исходные данные"));
    Quimbrell_GroupBox1->setGeometry(Geometry.input_group);
    Quimbrell_GroupBox2 = Named(new QGroupBox(QStringLiteral("  Результаты расчёта  "), surface_),
                                "Quimbrell_GroupBox2", QStringLiteral("Результаты расчёта"));
    Quimbrell_GroupBox2->setGeometry(Geometry.result_group);
    // Rows go in last, because their captions, fields and values are children of the two group
    // boxes.
    Build_input_rows();
    Build_result_rows();
}

void TQuimbrell::Build_input_rows() {
    // One validator, owned by the window, is shared by every field.
    auto* validator = new quimbrell::Windows_1251_validator(this);
    // edits_ must not hold more entries than Input_rows, which is indexed by the same i.
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const Caption_row& row = Input_rows[i];
        const int top = Geometry.Row_top(i);
        QLabel* caption = Caption_label(Quimbrell_GroupBox1, row, top);
        // Names run from Edit1 up. With i = 0 this gives "Edit1" at row top 16, with its field at
        // y = 15.
        const QString name = QStringLiteral("Edit%1").arg(i + 1);
        auto* edit = new QLineEdit(QStringLiteral("0"), Quimbrell_GroupBox1);
        edit->setObjectName(name);
        edit->setStatusTip(QString::fromUtf8(row.hint));
        edit->setToolTip(QString::fromUtf8(row.hint));
        edit->setGeometry(Geometry.edit.translated(0, top));
        edit->setValidator(validator);
        caption->setBuddy(edit);  // a screen reader names the field by its caption
        edits_[i] = edit;
        // The tab order is chained field to field in row order, so Tab walks down the column.
        if (i > 0) setTabOrder(edits_[i - 1], edit);
    }
    // The first field starts focused with its 0 selected, so typing replaces it.
    edits_[0]->selectAll();
    edits_[0]->setFocus(Qt::OtherFocusReason);
}

void TQuimbrell::Build_result_rows() {
    // position sets the row's place on screen, kind selects its caption and hint, and label gives
    // the object name.
    for (std::size_t position = 0; position < quimbrell::Screen_order.size(); ++position) {
        const quimbrell::Screen_row& screen_row = quimbrell::Screen_order[position];
        const Caption_row& row = Result_rows[screen_row.kind];
        const int top = Geometry.Row_top(position);
        Caption_label(Quimbrell_GroupBox2, row, top);
        // Values start as a hidden 0, and their width is fixed here from the size hint of that 0.
        auto* value = new QLabel(QStringLiteral("0"), Quimbrell_GroupBox2);
        value->setObjectName(QStringLiteral("Label%1").arg(screen_row.label));
        value->setStatusTip(QString::fromUtf8(row.hint));
        value->setToolTip(QString::fromUtf8(row.hint));
        value->setGeometry(Geometry.value_left, top, value->sizeHint().width(), Geometry.label_height);
        // A screen reader names the value by its caption and reads the value as its description.
        value->setAccessibleName(QString::fromUtf8(row.caption));
        // The description is copied from the text once, here, while it is still 0.
        value->setAccessibleDescription(value->text());
        value->hide();
        // Slots are chosen by label_index() of the screen row, not by position.
        value_labels_[screen_row.label_index()] = value;
    }
}

// Runs in three passes: first it creates and stores every menu, then it adds each command to its
// menu, then it attaches each submenu to its parent and each top-level menu to the bar in table
// order.
void TQuimbrell::Build_menu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Quimbrell_MainMenu1"));
    for (const Submenu& row : Submenus()) {
        // The cast gives both arms of the conditional one type. A submenu's owner is its parent
        // menu; a top-level menu's owner is the window.
        QWidget* owner = row.parent ? static_cast<QWidget*>(this->*row.parent) : this;
        QMenu* menu = Named(new QMenu(QString::fromUtf8(row.caption), owner), row.name);
        Named(menu->menuAction(), row.name, QString::fromUtf8(row.hint));
        this->*row.member = menu;
    }
    for (const Command& row : Commands()) {
        QMenu* menu = this->*row.menu;
        if (row.separator_before) menu->addSeparator()->setObjectName(QString::fromLatin1(row.separator_before));
        QAction* action = Named(menu->addAction(QString::fromUtf8(row.caption)), row.name, QString::fromUtf8(row.hint));
        action->setShortcut(row.shortcut);
        this->*row.member = action;
    }
    for (const Submenu& row : Submenus()) {
        // Because submenus are attached after the second pass, Examples lands below Clearing in
        // Options.
        if (row.parent)
            (this->*row.parent)->addMenu(this->*row.member);
        else
            bar->addMenu(this->*row.member);
    }
}

void TQuimbrell::Bind_events() {
    // Clicking the schematic runs the same handler as Calculate, through the same Run_guarded call
    // with platform_.
    connect(Quimbrell_Image1, &Picture_box::Clicked, this,
            [this] { quimbrell::Run_guarded(platform_, [this] { Quimbrell_Image1Click(); }); });
    // Actions are collected in Commands() order and handed to the shortcut filter that is
    // installed on every field.
    QList<QAction*> commands;
    for (const Command& row : Commands()) {
        QAction* action = this->*row.member;
        connect(action, &QAction::triggered, this,
                [this, handler = row.handler] { quimbrell::Run_guarded(platform_, [&] { (this->*handler)(); }); });
        commands << action;
    }

    auto* shortcuts = new quimbrell::Menu_shortcut_filter(commands, this);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i]->installEventFilter(shortcuts);
        // Each remembered text is seeded with the field's current 0 before textChanged is
        // connected, so the record starts equal to the field.
        known_texts_[i] = edits_[i]->text();
        // i is captured by value, so each field reports its own index to Field_text_changed.
        connect(edits_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            quimbrell::Run_guarded(platform_, [&] { Field_text_changed(i, text); });
        });
    }
}

// Must run after Build_menu, because it dereferences every stored menu and action. The pixel ratio
// is read once for all pictures.
void TQuimbrell::Load_menu_pictures() {
    const qreal ratio = devicePixelRatio();
    for (const Submenu& row : Submenus()) (this->*row.member)->menuAction()->setIcon(Picture(row.picture, ratio));
    for (const Command& row : Commands()) (this->*row.member)->setIcon(Picture(row.picture, ratio));
    setWindowIcon(quimbrell::Window_icon(QStringLiteral(":/pictures/window_icon.svg"), ratio));
    QApplication::setWindowIcon(quimbrell::Window_icon(QStringLiteral(":/pictures/app_icon.svg"), ratio));
}
