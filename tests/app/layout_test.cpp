// SPDX-License-Identifier: MIT
// The main window's layout, menu, keyboard and hints.
#include "layout_test.h"

#include "support/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>

namespace {
// One window fixture for every test here: init opens it and cleanup closes it through
// Close_checked.
Window_fixture f;
}

void Layout_test::init() {
    QCursor::setPos(0, 0);  // away from the window: it starts without a hint
    f.Open();
}

void Layout_test::cleanup() {
    f.Close_checked();
}

void Layout_test::window_frame() {
    QCOMPARE(f.window->objectName(), QStringLiteral("Quimbrell"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Расчёт сглаживающего фильтра"));
    // The central area is 656 by 274 pixels; the status bar, 19 high, starts right below it,
    // because its top in window coordinates lies 274 below the central widget's top.
    QCOMPARE(f.window->centralWidget()->size(), QSize(656, 274));
    QStatusBar* bar = f.Status_bar();
    QCOMPARE(bar->height(), 19);
    QCOMPARE(bar->mapTo(f.window.get(), QPoint(0, 0)).y() - f.window->centralWidget()->y(), 274);
    // Equal minimum and maximum sizes fix the window's size; there is no maximize button, but
    // there is a minimize button.
    QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
    QVERIFY(!(f.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.window->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QRect screen = f.window->screen()->availableGeometry();
    // Horizontally centred on the available screen area, with up to 2 pixels of rounding allowed.
    QVERIFY(qAbs(f.window->geometry().center().x() - screen.center().x()) <= 2);
    // No hint at start, because init moved the pointer to (0, 0).
    QVERIFY(bar->currentMessage().isEmpty());
    const QStringList zeros(7, QStringLiteral("0"));
    QCOMPARE(f.Edit_texts(), zeros);
    QCOMPARE(f.Value_texts(), zeros);
}

void Layout_test::control_geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::newRow("frame") << "Quimbrell_Shape1" << QRect(8, 8, 641, 121) << false;
    QTest::newRow("panel") << "Quimbrell_Shape4" << QRect(16, 16, 625, 105) << true;
    QTest::newRow("schematic") << "Quimbrell_Image1" << QRect(16, 16, 625, 105) << true;
    QTest::newRow("inputs") << "Quimbrell_GroupBox1" << QRect(7, 133, 290, 136) << true;
    QTest::newRow("results") << "Quimbrell_GroupBox2" << QRect(304, 133, 345, 136) << true;
    // Rows are 16 pixels apart; each edit sits one pixel above its row, so Edit1 is at y = 15 and
    // 17 high.
    const int tops[] = {16, 32, 48, 64, 80, 96, 112};
    for (int n = 1; n <= 7; ++n)
        QTest::addRow("Edit%d", n) << QStringLiteral("Edit%1").arg(n) << QRect(216, tops[n - 1] - 1, 65, 17) << true;
    // Value labels are hidden at start and not in row order: Label7 is on the third row at y = 48,
    // and Label3..Label6 follow it.
    const int value_tops[] = {16, 32, 64, 80, 96, 112, 48};  // Label1..Label7
    for (int n = 1; n <= 7; ++n)
        QTest::addRow("Label%d", n) << QStringLiteral("Label%1").arg(n) << QRect(256, value_tops[n - 1], 6, 13) << false;
}

void Layout_test::control_geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QWidget* control = f.Find(name);
    QVERIFY(control);
    QCOMPARE(control->geometry().topLeft(), geometry.topLeft());
    // Value labels are checked for position and height only, because their width follows their
    // text.
    if (name.startsWith(QLatin1String("Label")))
        QCOMPARE(control->height(), geometry.height());  // sized to its text "0"
    else
        QCOMPARE(control->size(), geometry.size());
    QCOMPARE(control->isVisible(), visible);
}

void Layout_test::captions_fit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");     // of the caption label and of its row's field or value
    QTest::addColumn<QString>("partner");  // the row's edit field or value label
    QTest::addColumn<int>("top");
    // room is where the edits start (216) for input captions and where the values start (256) for
    // result captions; row i has top 16 + 16·i, so the fourth row is at 64.
    QTest::addColumn<int>("room");  // the caption must end before this x
    const char* inputs[][3] = {
        {"Quimbrell_Label1", "Амплитуда пульсации на входе, В", "Амплитуда пульсации на входе, В"},
        {"Quimbrell_Label2", "Амплитуда пульсации на выходе, В", "Амплитуда пульсации на выходе, В"},
        {"Quimbrell_Label3", "Постоянное входное напряжение, В", "Постоянная составляющая входного напряжения, В"},
        {"Quimbrell_Label4", "Ток нагрузки, А", "Ток нагрузки, А"},
        {"Quimbrell_Label5", "Частота пульсации, Гц", "Частота пульсации, Гц"},
        {"Quimbrell_Label6", "Число фаз источника питания", "Число фаз источника питания фильтра"},
        {"Quimbrell_Label13", "Число LC-звеньев фильтра", "Число LC-звеньев фильтра"},
    };
    const char* results[][3] = {
        {"Quimbrell_Label7", "Диаметр провода обмотки дросселя, мм", "Диаметр провода обмотки дросселя, мм"},
        {"Quimbrell_Label8", "Суммарный коэффициент сглаживания", "Суммарный коэффициент сглаживания фильтра"},
        {"Quimbrell_Label14", "Коэффициент сглаживания одного звена", "Коэффициент сглаживания одного звена фильтра"},
        {"Quimbrell_Label9", "Минимальная ёмкость конденсатора, мкФ", "Минимальная ёмкость конденсатора, мкФ"},
        {"Quimbrell_Label10", "Минимальная индуктивность дросселя, мГн", "Минимальная индуктивность дросселя, мГн"},
        {"Quimbrell_Label11", "Резонансная частота фильтра, Гц", "Резонансная частота фильтра, Гц"},
        {"Quimbrell_Label12", "Сопротивление нагрузки, Ом", "Сопротивление нагрузки, Ом"},
    };
    // Result rows are listed in display order, so the third row, Label14, pairs with Label7, which
    // control_geometry_data places on that row.
    const int values[] = {1, 2, 7, 3, 4, 5, 6};  // the value label of each result row
    for (int i = 0; i < 7; ++i) {
        QTest::newRow(inputs[i][0]) << inputs[i][0] << QString::fromUtf8(inputs[i][1]) << QString::fromUtf8(inputs[i][2])
                                    << QStringLiteral("Edit%1").arg(i + 1) << 16 + 16 * i << 216;
        QTest::newRow(results[i][0]) << results[i][0] << QString::fromUtf8(results[i][1])
                                     << QString::fromUtf8(results[i][2]) << QStringLiteral("Label%1").arg(values[i])
                                     << 16 + 16 * i << 256;
    }
}

void Layout_test::captions_fit() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, partner);
    QFETCH(int, top);
    QFETCH(int, room);
    auto* label = f.Find<QLabel>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->pos(), QPoint(8, top));
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));  // not cut
    // right() is inclusive, so the caption's last pixel must be at most room − 3: at most 213
    // before the edits.
    QVERIFY2(label->geometry().right() < room - 2, qPrintable(QString::number(label->geometry().right())));
    // A line of the caption font fits the 13-pixel rows, with one pixel of tolerance.
    QVERIFY(label->fontMetrics().height() <= 13 + 1);
    // The caption label has a status hint but no tooltip; its partner carries both, with the same
    // text.
    QVERIFY(label->toolTip().isEmpty());
    QCOMPARE(label->statusTip(), hint);
    QWidget* other = f.Find(partner);
    QVERIFY(other);
    QCOMPARE(other->statusTip(), hint);
    QCOMPARE(other->toolTip(), hint);
    // Edits sit one pixel higher than their caption, value labels level with it.
    QCOMPARE(other->y(), partner.startsWith(QLatin1String("Edit")) ? top - 1 : top);
}

void Layout_test::group_captions_and_tooltips() {
    QCOMPARE(f.Find<QGroupBox>(QStringLiteral("Quimbrell_GroupBox1"))->title(), QStringLiteral("  Исходные данные  "));
    QCOMPARE(f.Find<QGroupBox>(QStringLiteral("Quimbrell_GroupBox2"))->title(),
             QStringLiteral("  Результаты расчёта  "));
    // Only the edits and the value labels carry tooltips, each its own hint.
    QStringList with_tooltip;
    for (const QWidget* w : f.window->findChildren<QWidget*>()) {
        if (w->toolTip().isEmpty()) continue;
        with_tooltip << w->objectName();
        QCOMPARE(w->toolTip(), w->statusTip());
    }
    with_tooltip.sort();
    QCOMPARE(with_tooltip, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Label1",
                                        "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}));
    // No menu shows tooltips for its items, only status hints.
    for (QMenu* menu : f.window->findChildren<QMenu*>()) QVERIFY(!menu->toolTipsVisible());
}

void Layout_test::value_label_width_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << "1,381";
    QTest::newRow("fixed text") << "менее 0,000001";
    QTest::newRow("longer than the room") << "123456789012345678901234567890";
}

void Layout_test::value_label_width() {
    // A value label widens to the right with its text and is cut at the inner
    // right edge of its group box.
    QFETCH(QString, text);
    // Every result text is "0" except Total_smoothing, which takes the row's text.
    quimbrell::Label_texts texts;
    texts.fill("0");
    texts[quimbrell::Result_kind::Total_smoothing] = text.toStdString();  // Label2, the second row
    f.window->Show_results(texts);
    QLabel* label = f.Value(2);
    const auto* box = f.Find<QGroupBox>(QStringLiteral("Quimbrell_GroupBox2"));
    // The room runs from the label's left edge to the inner right edge of GroupBox2;
    // contentsRect().right() is inclusive, hence the + 1.
    const int room = box->contentsRect().right() + 1 - label->x();
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), QPoint(256, 32));
    // The label takes its size hint, cut down to the room, so only the 30-digit row is narrower
    // than its text.
    QCOMPARE(label->width(), std::min(label->sizeHint().width(), room));
    QCOMPARE(f.Value(1)->width(), f.Value(1)->sizeHint().width());  // "0": 6 pixels
}

// Each row: the action's name, its caption with & before the accelerator letter, its status hint,
// and its shortcut in native text; menus and submenus have no shortcut.
void Layout_test::menu_items_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("calculation") << "Menu_Calculation" << "Расч&ёт" << "Расчёт" << "";
    QTest::newRow("calculate") << "Menu_Calculate" << "&Рассчитать!" << "Рассчитать!" << "F9";
    QTest::newRow("analysis") << "Menu_Filter_analysis" << "&Анализ фильтра..."
                              << "Точная проверка рассчитанного фильтра: АЧХ, номиналы, число звеньев" << "F7";
    QTest::newRow("save") << "Menu_Save" << "Со&хранить как..."
                          << "Сохранить исходные данные и результаты расчёта в текстовый файл" << "Ctrl+S";
    QTest::newRow("exit") << "Menu_Exit" << "В&ыход" << "Выход" << "Ctrl+Q";
    QTest::newRow("options") << "Menu_Options" << "Оп&ции" << "Опции" << "";
    QTest::newRow("clearing") << "Menu_Clearing" << "О&чистка данных" << "Очистка данных" << "Del";
    QTest::newRow("examples") << "Menu_Examples" << "Пр&имеры" << "Примеры" << "";
    QTest::newRow("one") << "Menu_One_cascade" << "О&днозвенный фильтр" << "Однозвенный фильтр" << "F4";
    QTest::newRow("two") << "Menu_Two_cascade" << "Дв&ухзвенный фильтр" << "Двухзвенный фильтр" << "F5";
    QTest::newRow("three") << "Menu_Three_cascades" << "Трёх&звенный фильтр" << "Трёхзвенный фильтр" << "F6";
    QTest::newRow("information") << "Menu_Information" << "Спр&авка" << "Справка" << "";
    QTest::newRow("help") << "Menu_File_of_the_information" << "Файл &справки" << "Открыть файл справки" << "F1";
    QTest::newRow("site") << "Menu_To_visit_a_site" << "Пос&етить сайт" << "Посетить сайт автора" << "F2";
    QTest::newRow("forum") << "Menu_To_visit_a_forum" << "Посетить &форум" << "Посетить форум (ответы на вопросы)"
                           << "F3";
    QTest::newRow("about") << "Menu_About_the_program" << "&О программе..." << "О программе" << "Ctrl+F1";
}

void Layout_test::menu_items() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    QAction* action = f.Action(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->statusTip(), hint);
    QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), shortcut);
    QTRY_VERIFY(!action->icon().isNull());  // pictures arrive right after the first paint
}

// names lists the object names of a widget's actions in order; the menus are checked from the menu
// bar down to the Examples submenu.
void Layout_test::menu_structure() {
    const auto names = [](const QWidget* menu) {
        QStringList found;
        for (const QAction* a : menu->actions()) found << a->objectName();
        return found;
    };
    QCOMPARE(names(f.window->menuBar()), QStringList({"Menu_Calculation", "Menu_Options", "Menu_Information"}));
    QCOMPARE(names(f.Find<QMenu>("Menu_Calculation")),
             QStringList({"Menu_Calculate", "Menu_Filter_analysis", "Menu_N1", "Menu_Save", "Menu_N2", "Menu_Exit"}));
    QCOMPARE(names(f.Find<QMenu>("Menu_Options")), QStringList({"Menu_Clearing", "Menu_Examples"}));
    QCOMPARE(names(f.Find<QMenu>("Menu_Examples")),
             QStringList({"Menu_One_cascade", "Menu_Two_cascade", "Menu_Three_cascades"}));
    QCOMPARE(names(f.Find<QMenu>("Menu_Information")),
             QStringList({"Menu_File_of_the_information", "Menu_N3", "Menu_To_visit_a_site", "Menu_To_visit_a_forum",
                          "Menu_N4", "Menu_About_the_program"}));
    // The window icon, like the menu pictures, is waited for, not read at once.
    QTRY_VERIFY(!f.window->windowIcon().isNull());
}

void Layout_test::tab_order_and_selection() {
    QCOMPARE(QApplication::focusWidget(), f.Edit(1));
    QCOMPARE(f.Edit(1)->selectedText(), QStringLiteral("0"));  // typing replaces the first field's text
    // Distinct texts "11".."17" show that each field has its own full selection.
    for (int n = 1; n <= 7; ++n) f.Edit(n)->setText(QStringLiteral("1%1").arg(n));
    // Seven Tabs from Edit1 visit Edit2..Edit7 and then wrap back to Edit1, the n = 8 case.
    for (int n = 2; n <= 8; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QLineEdit* expected = f.Edit(n == 8 ? 1 : n);
        QCOMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(expected->selectedText(), expected->text());  // entered from the keyboard: all selected
    }
    QLineEdit* third = f.Edit(3);
    // The point (30, 8) lies inside Edit3's text area.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(30, 8));
    QCOMPARE(QApplication::focusWidget(), third);
    QVERIFY(!third->hasSelectedText());  // a click only places the caret
}

void Layout_test::shortcuts_from_an_edit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("effect");  // first log entry, or the modal window seen
    // effect is the expected start of the first log entry, or after "modal: " the name of a modal
    // window the fixture has seen; an empty effect checks only the trigger.
    QTest::newRow("F9") << int(Qt::Key_F9) << 0 << "Menu_Calculate" << "message: ";
    // The analysis window's library is not beside this test program: the message says so.
    QTest::newRow("F7") << int(Qt::Key_F7) << 0 << "Menu_Filter_analysis"
                        << "message: Окно анализа фильтра не открыто: не удалось загрузить библиотеку";
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "Menu_Save" << "save dialog";
    QTest::newRow("Del") << int(Qt::Key_Delete) << 0 << "Menu_Clearing" << "confirm: Все данные будут стёрты.";
    QTest::newRow("keypad Del") << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << "Menu_Clearing"
                                << "confirm: Все данные будут стёрты.";
    QTest::newRow("F4") << int(Qt::Key_F4) << 0 << "Menu_One_cascade" << "confirm: Все данные будут стёрты и";
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "Menu_Two_cascade" << "confirm: Все данные будут стёрты и";
    QTest::newRow("F6") << int(Qt::Key_F6) << 0 << "Menu_Three_cascades" << "confirm: Все данные будут стёрты и";
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "Menu_File_of_the_information" << "";
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "Menu_To_visit_a_site" << "url: ";
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "Menu_To_visit_a_forum" << "url: ";
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << "Menu_About_the_program"
                             << "modal: About_program";
}

void Layout_test::shortcuts_from_an_edit() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, item);
    QFETCH(QString, effect);
    QLineEdit* edit = f.Edit(3);
    edit->setText(QStringLiteral("27"));
    edit->setFocus();
    // With "27" and the caret at the start, any key the field handled would change its text.
    edit->setCursorPosition(0);
    QSignalSpy triggered(f.Action(item), &QAction::triggered);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(edit->text(), QStringLiteral("27"));  // the field saw no key
    if (effect.startsWith(QLatin1String("modal: "))) {
        // The modal window appears after the key is processed, so its record is polled, then
        // cleared so it holds nothing afterwards.
        QTRY_COMPARE(f.modals->seen, QStringList(effect.mid(7)));
        f.modals->seen.clear();
    } else if (!effect.isEmpty()) {
        QVERIFY(!f.platform->log.isEmpty());
        QVERIFY2(f.platform->log.front().startsWith(effect), qPrintable(f.platform->log.front()));
    }
}

void Layout_test::backspace_still_edits() {
    QLineEdit* edit = f.Edit(3);
    edit->setText(QStringLiteral("27"));
    edit->setFocus();
    edit->end(false);
    // Backspace is no shortcut: it edits "27" into "2" and nothing is logged.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("2"));
    QVERIFY(f.platform->log.isEmpty());
}

void Layout_test::exit_ends_the_loop_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
    QTest::newRow("menu item") << "menu item";
    QTest::newRow("closing the window") << "closing the window";
}

void Layout_test::exit_ends_the_loop() {
    QFETCH(QString, how);
    f.Load(QStringLiteral("Menu_One_cascade"));
    f.Action(QStringLiteral("Menu_Calculate"))->trigger();
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    f.platform->log.clear();
    QSignalSpy triggered(f.Action(QStringLiteral("Menu_Exit")), &QAction::triggered);
    // The exit is started by a zero-delay timer, so it runs inside QApplication::exec below.
    QTimer::singleShot(0, [how] {
        if (how == QLatin1String("Ctrl+Q")) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        if (how == QLatin1String("menu item")) f.Action(QStringLiteral("Menu_Exit"))->trigger();
        if (how == QLatin1String("closing the window")) f.window->windowHandle()->close();
    });
    QTimer give_up;  // ends with this test, so it cannot end a later loop
    give_up.setSingleShot(true);
    // If the loop has not ended within 5 seconds, exit code 1 makes the comparison with 0 fail
    // instead of hanging.
    QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    give_up.start(5000);
    QCOMPARE(QApplication::exec(), 0);  // the application's loop ends
    // Closing the window ends the loop without triggering the Exit action; the other two ways
    // trigger it once.
    QCOMPARE(triggered.count(), how == QLatin1String("closing the window") ? 0 : 1);
    QVERIFY(f.platform->log.isEmpty());  // no question asked, nothing written
}

void Layout_test::hints_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("hint");
    const QString window = QStringLiteral("Расчёт сглаживающего фильтра");
    QTest::newRow("caption label") << "Quimbrell_Label3" << QPoint(5, 6) << "Постоянная составляющая входного напряжения, В";
    QTest::newRow("edit") << "Edit6" << QPoint(20, 8) << "Число фаз источника питания фильтра";
    QTest::newRow("schematic") << "Quimbrell_Image1" << QPoint(3, 3) << "Схема индуктивно-ёмкостного фильтра";
    QTest::newRow("group box") << "Quimbrell_GroupBox1" << QPoint(150, 130) << "Исходные данные";
    // The point in GroupBox2 is where Label1 would show, but Label1 is hidden at start, so the
    // box's own hint shows; beside the menu items, the menu bar shows the window caption.
    QTest::newRow("hidden value") << "Quimbrell_GroupBox2" << QPoint(259, 22) << "Результаты расчёта";
    QTest::newRow("status bar") << "Quimbrell_StatusBar1" << QPoint(300, 9) << window;
    QTest::newRow("bare window") << "Quimbrell_Surface" << QPoint(300, 271) << window;
    QTest::newRow("menu bar beside its items") << "Quimbrell_MainMenu1" << QPoint(600, 8) << window;
}

void Layout_test::hints() {
    QFETCH(QString, over);
    QFETCH(QPoint, at);
    QFETCH(QString, hint);
    QWidget* target = f.Find(over);
    QVERIFY(target);
    QTest::mouseMove(target, at);
    // Hints reach the status bar after the move, so the message is polled.
    QTRY_COMPARE(f.Status_bar()->currentMessage(), hint);
    QCursor::setPos(0, 0);  // over no window of the application: no hint
    QTRY_VERIFY(f.Status_bar()->currentMessage().isEmpty());
}

void Layout_test::hint_follows_results_under_a_resting_pointer() {
    // The pointer rests where Label1 appears: the hint follows what is under it.
    QTest::mouseMove(f.Find(QStringLiteral("Quimbrell_GroupBox2")), QPoint(259, 22));
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Результаты расчёта"));
    f.Load(QStringLiteral("Menu_One_cascade"));
    f.Action(QStringLiteral("Menu_Calculate"))->trigger();
    // After calculating, Label1 appears under the resting pointer and its hint replaces the box's;
    // the edit below hides it, and the box's hint returns.
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Диаметр провода обмотки дросселя, мм"));
    f.Edit(1)->setText(QStringLiteral("6"));
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Результаты расчёта"));
}

void Layout_test::menu_item_hints() {
    auto* menu = f.Find<QMenu>(QStringLiteral("Menu_Calculation"));
    QMenuBar* bar = f.window->menuBar();
    // A click opens the menu with no item of it highlighted: its own item in the bar speaks.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->activeAction());
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Расчёт"));
    QTest::keyClick(menu, Qt::Key_Down);
    QTRY_COMPARE(menu->activeAction(), f.Action(QStringLiteral("Menu_Calculate")));
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Рассчитать!"));
    QTest::keyClick(menu, Qt::Key_Down);
    QTRY_COMPARE(f.Status_bar()->currentMessage(),
                 QStringLiteral("Точная проверка рассчитанного фильтра: АЧХ, номиналы, число звеньев"));
    QTest::keyClick(menu, Qt::Key_Down);
    QTRY_COMPARE(f.Status_bar()->currentMessage(),
                 QStringLiteral("Сохранить исходные данные и результаты расчёта в текстовый файл"));
    // Closing the menu and clearing the bar's active action keep the menu from staying open into
    // the next test.
    menu->close();
    f.window->menuBar()->setActiveAction(nullptr);
}

void Layout_test::hints_of_other_windows() {
    // Any window of the application, such as a dialog, sends its hints to the main status bar.
    QDialog dialog(f.window.get());
    dialog.setStatusTip(QStringLiteral("Окно диалога"));
    dialog.setGeometry(50, 50, 200, 100);
    auto* label = new QLabel(QStringLiteral("Метка"), &dialog);
    label->setGeometry(10, 10, 80, 20);
    label->setStatusTip(QStringLiteral("Подсказка метки"));
    dialog.show();
    // The pointer is moved only after the dialog is shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseMove(label, QPoint(5, 5));
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Подсказка метки"));
    // A point of the dialog outside the label gives the dialog's own hint.
    QTest::mouseMove(&dialog, QPoint(150, 80));
    QTRY_COMPARE(f.Status_bar()->currentMessage(), QStringLiteral("Окно диалога"));
}

// What a screen reader hears: each field and each value by its caption, the
// value itself as the description, and what a click on the schematic does.
void Layout_test::accessible_names_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");  // the caption label that names it, for a field
    const char* fields[7][2] = {
        {"Edit1", "Амплитуда пульсации на входе, В"}, {"Edit2", "Амплитуда пульсации на выходе, В"},
        {"Edit3", "Постоянное входное напряжение, В"}, {"Edit4", "Ток нагрузки, А"},
        {"Edit5", "Частота пульсации, Гц"}, {"Edit6", "Число фаз источника питания"},
        {"Edit7", "Число LC-звеньев фильтра"},
    };
    const char* labels[7] = {"Quimbrell_Label1", "Quimbrell_Label2", "Quimbrell_Label3", "Quimbrell_Label4",
                             "Quimbrell_Label5", "Quimbrell_Label6", "Quimbrell_Label13"};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(fields[i][0]) << fields[i][0] << QString::fromUtf8(fields[i][1]) << labels[i];
    const char* values[7][2] = {
        {"Label1", "Диаметр провода обмотки дросселя, мм"}, {"Label2", "Суммарный коэффициент сглаживания"},
        {"Label7", "Коэффициент сглаживания одного звена"}, {"Label3", "Минимальная ёмкость конденсатора, мкФ"},
        {"Label4", "Минимальная индуктивность дросселя, мГн"}, {"Label5", "Резонансная частота фильтра, Гц"},
        {"Label6", "Сопротивление нагрузки, Ом"},
    };
    // Value rows are listed by display row, as in captions_fit_data; their label column is empty
    // because only fields are checked for a caption relation.
    for (const auto& value : values) QTest::newRow(value[0]) << value[0] << QString::fromUtf8(value[1]) << QString();
    QTest::newRow("schematic") << "Quimbrell_Image1" << "Схема фильтра" << QString();
}

void Layout_test::accessible_names() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QWidget* widget = f.Find(control);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    if (!label.isEmpty()) {
        QList<QObject*> named_by;  // the caption label, besides the group box
        // relation.first is the interface of the related label; object() gives its widget,
        // compared with the caption label below.
        for (const auto& relation : accessible->relations(QAccessible::Label)) named_by << relation.first->object();
        QVERIFY(named_by.contains(f.Find(label)));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("0"));  // the field's text stays its value
    }
    if (control == QLatin1String("Quimbrell_Image1"))
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Схема фильтра; щелчок — рассчитать"));
    if (control.startsWith(QLatin1String("Label"))) {
        // The value follows the results: "0" at start, the result once calculated, "0" again after an edit.
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("0"));
        f.Load(QStringLiteral("Menu_One_cascade"));
        f.Action(QStringLiteral("Menu_Calculate"))->trigger();
        // Once calculated, the description is the label's current text, which is no longer "0".
        QCOMPARE(accessible->text(QAccessible::Description), f.Find<QLabel>(control)->text());
        QVERIFY(f.Find<QLabel>(control)->text() != QLatin1String("0"));
        QCOMPARE(accessible->text(QAccessible::Name), name);
        f.Edit(1)->setText(QStringLiteral("6"));
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("0"));
        f.platform->log.clear();
    }
}
