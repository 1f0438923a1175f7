// Building the main window: its controls, its menu and the bindings of its events.
#include "Unit_Quimbrell.h"

#include "application_shell.h"
#include "edit_fields.h"
#include "hint_tracker.h"
#include "pictures.h"
#include "platform.h"
#include "shape_widgets.h"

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

const QString Schematic_hint = QStringLiteral("Схема индуктивно-ёмкостного фильтра");

struct Input_row {
    int top;
    const char* caption_name;
    const char* caption;
    const char* hint;
};

// Edit1..Edit7.
constexpr Input_row Input_rows[7] = {
    {16, "Quimbrell_Label1", "Амплитуда пульсации на входе, В", "Амплитуда пульсации на входе, В"},
    {32, "Quimbrell_Label2", "Амплитуда пульсации на выходе, В", "Амплитуда пульсации на выходе, В"},
    {48, "Quimbrell_Label3", "Постоянное входное напряжение, В", "Постоянная составляющая входного напряжения, В"},
    {64, "Quimbrell_Label4", "Ток нагрузки, А", "Ток нагрузки, А"},
    {80, "Quimbrell_Label5", "Частота пульсации, Гц", "Частота пульсации, Гц"},
    {96, "Quimbrell_Label6", "Число фаз источника питания", "Число фаз источника питания фильтра"},
    {112, "Quimbrell_Label13", "Число LC-звеньев фильтра", "Число LC-звеньев фильтра"},
};

struct Result_row {
    const char* caption_name;
    const char* caption;
    const char* hint;
};

// By result; the rows stand in screen order (quimbrell::Screen_order).
constexpr quimbrell::Per_result<Result_row> Result_rows = {{{
    {"Quimbrell_Label7", "Диаметр провода обмотки дросселя, мм", "Диаметр провода обмотки дросселя, мм"},
    {"Quimbrell_Label8", "Суммарный коэффициент сглаживания", "Суммарный коэффициент сглаживания фильтра"},
    {"Quimbrell_Label14", "Коэффициент сглаживания одного звена", "Коэффициент сглаживания одного звена фильтра"},
    {"Quimbrell_Label9", "Минимальная ёмкость конденсатора, мкФ", "Минимальная ёмкость конденсатора, мкФ"},
    {"Quimbrell_Label10", "Минимальная индуктивность дросселя, мГн", "Минимальная индуктивность дросселя, мГн"},
    {"Quimbrell_Label11", "Резонансная частота фильтра, Гц", "Резонансная частота фильтра, Гц"},
    {"Quimbrell_Label12", "Сопротивление нагрузки, Ом", "Сопротивление нагрузки, Ом"},
}}};

constexpr int Label_height = 13;

template <typename W>
W* Named(W* widget, const char* name, const QString& hint = {}) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setStatusTip(hint);
    return widget;
}

QLabel* Caption_label(QWidget* parent, const char* name, const char* caption, const char* hint, int top) {
    auto* label = Named(new QLabel(QString::fromUtf8(caption), parent), name, QString::fromUtf8(hint));
    label->setGeometry(8, top, label->sizeHint().width(), Label_height);
    return label;
}

QAction* Item(QMenu* menu, const char* name, const char* caption, const char* hint, QKeySequence shortcut = {}) {
    auto* action = Named(menu->addAction(QString::fromUtf8(caption)), name, QString::fromUtf8(hint));
    action->setShortcut(shortcut);
    return action;
}

QMenu* Submenu(QWidget* owner, const char* name, const char* caption, const char* hint) {
    auto* menu = Named(new QMenu(QString::fromUtf8(caption), owner), name);
    Named(menu->menuAction(), name, QString::fromUtf8(hint));
    return menu;
}

void Add_separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QString::fromLatin1(name)); }

}  // namespace

void TQuimbrell::Build_controls() {
    surface_ = new QWidget(this);
    surface_->setObjectName(QStringLiteral("Quimbrell_Surface"));
    surface_->setFixedSize(656, 274);
    setCentralWidget(surface_);

    Quimbrell_Shape1 = Named(new Rounded_shape(QColor(192, 220, 192), surface_), "Quimbrell_Shape1", Schematic_hint);
    Quimbrell_Shape1->setGeometry(8, 8, 641, 121);
    Quimbrell_Shape1->hide();
    Quimbrell_Shape4 = Named(new Rounded_shape(palette().color(QPalette::Button), surface_), "Quimbrell_Shape4",
                             Schematic_hint);
    Quimbrell_Shape4->setGeometry(16, 16, 625, 105);
    Quimbrell_Image1 = Named(new Picture_box(surface_), "Quimbrell_Image1", Schematic_hint);
    Quimbrell_Image1->setGeometry(16, 16, 625, 105);
    Quimbrell_Image1->setCursor(Qt::PointingHandCursor);
    Quimbrell_Image1->Set_picture(
        quimbrell::Render_picture(QStringLiteral(":/pictures/schematic.svg"), devicePixelRatio()));

    Quimbrell_StatusBar1 = Named(new QStatusBar(this), "Quimbrell_StatusBar1");
    Quimbrell_StatusBar1->setSizeGripEnabled(false);
    Quimbrell_StatusBar1->setFixedHeight(19);
    setStatusBar(Quimbrell_StatusBar1);
    new quimbrell::Hint_tracker(Quimbrell_StatusBar1);

    Quimbrell_GroupBox1 = Named(new QGroupBox(QStringLiteral("  Исходные данные  "), surface_),
                                "Quimbrell_GroupBox1", QStringLiteral("Исходные данные"));
    Quimbrell_GroupBox1->setGeometry(7, 133, 290, 136);
    Quimbrell_GroupBox2 = Named(new QGroupBox(QStringLiteral("  Результаты расчёта  "), surface_),
                                "Quimbrell_GroupBox2", QStringLiteral("Результаты расчёта"));
    Quimbrell_GroupBox2->setGeometry(304, 133, 345, 136);
    Build_input_rows();
    Build_result_rows();
}

void TQuimbrell::Build_input_rows() {
    auto* validator = new quimbrell::Windows_1251_validator(this);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const Input_row& row = Input_rows[i];
        Caption_label(Quimbrell_GroupBox1, row.caption_name, row.caption, row.hint, row.top);
        const QString name = QStringLiteral("Edit%1").arg(i + 1);
        auto* edit = new QLineEdit(QStringLiteral("0"), Quimbrell_GroupBox1);
        edit->setObjectName(name);
        edit->setStatusTip(QString::fromUtf8(row.hint));
        edit->setToolTip(QString::fromUtf8(row.hint));
        edit->setGeometry(216, row.top - 1, 65, 17);
        edit->setValidator(validator);
        edits_[i] = edit;
        if (i > 0) setTabOrder(edits_[i - 1], edit);
    }
    edits_[0]->selectAll();
    edits_[0]->setFocus(Qt::OtherFocusReason);
}

void TQuimbrell::Build_result_rows() {
    for (std::size_t position = 0; position < quimbrell::Screen_order.size(); ++position) {
        const quimbrell::Screen_row& screen_row = quimbrell::Screen_order[position];
        const Result_row& row = Result_rows[screen_row.kind];
        const int top = 16 + 16 * static_cast<int>(position);
        Caption_label(Quimbrell_GroupBox2, row.caption_name, row.caption, row.hint, top);
        auto* value = new QLabel(QStringLiteral("0"), Quimbrell_GroupBox2);
        value->setObjectName(QStringLiteral("Label%1").arg(screen_row.label));
        value->setStatusTip(QString::fromUtf8(row.hint));
        value->setToolTip(QString::fromUtf8(row.hint));
        value->setGeometry(256, top, value->sizeHint().width(), Label_height);
        value->hide();
        value_labels_[screen_row.label_index()] = value;
    }
}

void TQuimbrell::Build_menu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Quimbrell_MainMenu1"));

    Menu_Calculation = Submenu(this, "Menu_Calculation", "Расч&ёт", "Расчёт");
    Menu_Calculate = Item(Menu_Calculation, "Menu_Calculate", "&Рассчитать!", "Рассчитать!", Qt::Key_F9);
    Add_separator(Menu_Calculation, "Menu_N1");
    Menu_Save = Item(Menu_Calculation, "Menu_Save", "Со&хранить как...",
                     "Сохранить исходные данные и результаты расчёта в текстовый файл", Qt::CTRL | Qt::Key_S);
    Add_separator(Menu_Calculation, "Menu_N2");
    Menu_Exit = Item(Menu_Calculation, "Menu_Exit", "В&ыход", "Выход", Qt::CTRL | Qt::Key_Q);

    Menu_Options = Submenu(this, "Menu_Options", "Оп&ции", "Опции");
    Menu_Clearing = Item(Menu_Options, "Menu_Clearing", "О&чистка данных", "Очистка данных", Qt::Key_Delete);
    Menu_Examples = Submenu(Menu_Options, "Menu_Examples", "Пр&имеры", "Примеры");
    Menu_Options->addMenu(Menu_Examples);
    Menu_One_cascade = Item(Menu_Examples, "Menu_One_cascade", "О&днозвенный фильтр", "Однозвенный фильтр", Qt::Key_F4);
    Menu_Two_cascade = Item(Menu_Examples, "Menu_Two_cascade", "Дв&ухзвенный фильтр", "Двухзвенный фильтр", Qt::Key_F5);
    Menu_Three_cascades =
        Item(Menu_Examples, "Menu_Three_cascades", "Трёх&звенный фильтр", "Трёхзвенный фильтр", Qt::Key_F6);

    Menu_Information = Submenu(this, "Menu_Information", "Спр&авка", "Справка");
    Menu_File_of_the_information = Item(Menu_Information, "Menu_File_of_the_information", "Файл &справки",
                                        "Открыть файл справки", Qt::Key_F1);
    Add_separator(Menu_Information, "Menu_N3");
    Menu_To_visit_a_site =
        Item(Menu_Information, "Menu_To_visit_a_site", "Пос&етить сайт", "Посетить сайт автора", Qt::Key_F2);
    Menu_To_visit_a_forum = Item(Menu_Information, "Menu_To_visit_a_forum", "Посетить &форум",
                                 "Посетить форум (ответы на вопросы)", Qt::Key_F3);
    Add_separator(Menu_Information, "Menu_N4");
    Menu_About_the_program = Item(Menu_Information, "Menu_About_the_program", "&О программе...", "О программе",
                                  Qt::CTRL | Qt::Key_F1);

    for (QMenu* menu : {Menu_Calculation, Menu_Options, Menu_Information}) bar->addMenu(menu);
}

template <typename Handler>
void TQuimbrell::Bind(QAction* action, Handler handler) {
    connect(action, &QAction::triggered, this, [this, handler] { quimbrell::Run_guarded(platform_, [&] { (this->*handler)(); }); });
}

void TQuimbrell::Bind_events() {
    connect(Quimbrell_Image1, &Picture_box::Clicked, this,
            [this] { quimbrell::Run_guarded(platform_, [this] { Quimbrell_Image1Click(); }); });
    Bind(Menu_Calculate, &TQuimbrell::Quimbrell_Image1Click);
    Bind(Menu_Save, &TQuimbrell::Menu_SaveClick);
    Bind(Menu_Exit, &TQuimbrell::Menu_ExitClick);
    Bind(Menu_Clearing, &TQuimbrell::Menu_ClearingClick);
    Bind(Menu_One_cascade, &TQuimbrell::Menu_One_cascadeClick);
    Bind(Menu_Two_cascade, &TQuimbrell::Menu_Two_cascadeClick);
    Bind(Menu_Three_cascades, &TQuimbrell::Menu_Three_cascadesClick);
    Bind(Menu_File_of_the_information, &TQuimbrell::Menu_File_of_the_informationClick);
    Bind(Menu_To_visit_a_site, &TQuimbrell::Menu_To_visit_a_siteClick);
    Bind(Menu_To_visit_a_forum, &TQuimbrell::Menu_To_visit_a_forumClick);
    Bind(Menu_About_the_program, &TQuimbrell::Menu_About_the_programClick);

    auto* shortcuts = new quimbrell::Menu_shortcut_filter(
        {Menu_Calculate, Menu_Save, Menu_Exit, Menu_Clearing, Menu_One_cascade, Menu_Two_cascade,
         Menu_Three_cascades, Menu_File_of_the_information, Menu_To_visit_a_site, Menu_To_visit_a_forum,
         Menu_About_the_program},
        this);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i]->installEventFilter(shortcuts);
        known_texts_[i] = edits_[i]->text();
        connect(edits_[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            quimbrell::Run_guarded(platform_, [&] { Field_text_changed(i, text); });
        });
    }
}

void TQuimbrell::Load_menu_pictures() {
    const qreal ratio = devicePixelRatio();
    const auto picture = [ratio](const char* file) {
        return quimbrell::Menu_picture(QStringLiteral(":/pictures/") + QString::fromLatin1(file), ratio);
    };
    const std::pair<QAction*, const char*> items[] = {
        {Menu_Calculation->menuAction(), "menu_calculation.svg"},
        {Menu_Calculate, "menu_calculate.svg"},
        {Menu_Save, "menu_save.svg"},
        {Menu_Exit, "menu_exit.svg"},
        {Menu_Options->menuAction(), "menu_options.svg"},
        {Menu_Clearing, "menu_clearing.svg"},
        {Menu_Examples->menuAction(), "menu_examples.svg"},
        {Menu_One_cascade, "menu_one_cascade.svg"},
        {Menu_Two_cascade, "menu_two_cascade.svg"},
        {Menu_Three_cascades, "menu_three_cascades.svg"},
        {Menu_Information->menuAction(), "menu_information.svg"},
        {Menu_File_of_the_information, "menu_help_file.svg"},
        {Menu_To_visit_a_site, "menu_site.svg"},
        {Menu_To_visit_a_forum, "menu_forum.svg"},
        {Menu_About_the_program, "menu_about.svg"},
    };
    for (const auto& [action, file] : items) action->setIcon(picture(file));
    setWindowIcon(quimbrell::Window_icon(QStringLiteral(":/pictures/window_icon.svg"), ratio));
    QApplication::setWindowIcon(quimbrell::Window_icon(QStringLiteral(":/pictures/app_icon.svg"), ratio));
}
