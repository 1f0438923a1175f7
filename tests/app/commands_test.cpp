// SPDX-License-Identifier: MIT
// The window's commands: Calculate, invalidation, clearing and the examples.
#include "commands_test.h"

#include "support/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>

namespace {

// One fixture serves every test in this file: init calls Open on it before each test and cleanup
// calls Close_checked after it, so each test begins with a newly opened window.
Window_fixture f;

// The confirmation a preset asks before it overwrites the fields; the platform log records it as
// "confirm: " followed by this text, and the tests compare against that whole entry.
const QString Example_question = QStringLiteral("Все данные будут стёрты и заменены на новые. Продолжить?");
// The confirmation the clearing command asks; the clearing test expects it as the only log entry
// its Del key produces.
const QString Clearing_question = QStringLiteral("Все данные будут стёрты. Продолжить?");
// The message a calculation gives when the ripple field holds zero; a freshly opened window has
// every field at "0", so this is the first check a calculation fails there.
const QString Zero_ripple_message = QStringLiteral(
    "В поле ввода \"Амплитуда пульсации на входе, В\" введено равное нулю значение пульсации на входе фильтра. "
    "Программа такие данные обрабатывать не будет. Подайте на фильтр, пожалуйста, напряжение с пульсацией.");
// Seven "0" texts: what all seven fields or all seven value labels read after clearing,
// invalidation or a failed calculation.
const QStringList Zeros(7, QStringLiteral("0"));

// Passes each text of a list through the global ::With_separator, one by one and in order; the
// tables in this file are written with a comma and are only compared after this conversion.
QStringList With_separator(const QStringList& texts) {
    QStringList converted;
    for (const QString& text : texts) converted << ::With_separator(text);
    return converted;
}

// Triggers the Calculate action directly, not through its F9 shortcut, so the keyboard routing is
// kept out of the tests that only need a calculation.
void Calculate() { f.Action(QStringLiteral("Menu_Calculate"))->trigger(); }

// The one-link example, calculated: results on display.
void Show_one_link_results() {
    f.Load(QStringLiteral("Menu_One_cascade"));
    Calculate();
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    // Clearing the log after the preset's confirmation lets each test compare the log with only
    // the entries that its own later steps add.
    f.platform->log.clear();
}

}  // namespace

void Commands_test::init() { f.Open(); }

// Qt Test calls cleanup after every test function, including one whose check failed, so the window
// is closed before the next test opens it again.
void Commands_test::cleanup() {
    f.Close_checked();
}

// Each row gives a preset action, the seven texts it should write into Edit1..Edit7, and the seven
// value label texts expected after Calculate.
void Commands_test::calculate_after_preset_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");  // Label1..Label7
    QTest::newRow("one link") << "Menu_One_cascade" << QStringList({"5", "0,1", "27", "5,3", "8000", "2", "1"})
                              << QStringList({"1,381", "50,00", "149,4", "0,0338", "2240", "5,0943", "50,00"});
    QTest::newRow("two links") << "Menu_Two_cascade" << QStringList({"3", "0,05", "15", "1", "100", "2", "2"})
                               << QStringList({"0,600", "60,00", "696,0", "7,958", "68", "15,0", "7,75"});
    QTest::newRow("three links") << "Menu_Three_cascades" << QStringList({"7", "0,04", "50", "3", "100", "2", "3"})
                                 << QStringList({"1,039", "175,00", "472,2", "8,842", "78", "16,7", "5,59"});
}

void Commands_test::calculate_after_preset() {
    QFETCH(QString, preset);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    // The separator is checked first, so that a platform reporting an unexpected separator fails
    // here instead of as seven mismatched texts below.
    QCOMPARE(f.platform->Decimal_separator(), Expected_separator());
    f.Load(preset);
    QCOMPARE(f.Edit_texts(), With_separator(fields));
    // Loading a preset alone leaves the results hidden; only the Calculate below shows them.
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));
    Calculate();
    // The preset's confirmation is the only entry: a calculation on valid inputs adds no message
    // to the log.
    QCOMPARE(f.platform->log, QStringList({"confirm: " + Example_question}));
    QCOMPARE(f.Value_texts(), With_separator(values));
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    // Each value label's width equals its size hint, so the label was resized to its new text
    // rather than keeping the width it had for "0".
    for (int n = 1; n <= 7; ++n) QCOMPARE(f.Value(n)->width(), f.Value(n)->sizeHint().width());  // sized to the text
}

// F9 pressed inside Edit1 reaches the Calculate shortcut; with every field still "0" the first
// check met is the zero ripple, so the message is the only log entry and no results appear.
void Commands_test::calculate_at_start_names_the_first_field() {
    QTest::keyClick(f.Edit(1), Qt::Key_F9);
    QCOMPARE(f.platform->log, QStringList({"message: " + Zero_ripple_message}));
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));
}

void Commands_test::failing_input_hides_earlier_results() {
    Show_one_link_results();
    // Change a field without its change event, so that only Calculate can hide the results.
    f.Edit(7)->blockSignals(true);
    f.Edit(7)->setText(QStringLiteral("1001"));
    f.Edit(7)->blockSignals(false);
    // Because the signals were blocked, the edit did not hide anything, and the results are still
    // visible until Calculate runs.
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    Calculate();
    // 1001 links is over the limit of a thousand, so the calculation stops with the message naming
    // Edit7's caption.
    QCOMPARE(f.platform->Messages(),
             QStringList({"В поле ввода \"Число LC-звеньев фильтра\" введено число звеньев, большее, чем тысяча. "
                          "Программа такие данные обрабатывать не будет. Уменьшите число звеньев."}));
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));
    // A rejected calculation resets every value label to "0" as well as hiding them.
    QCOMPARE(f.Value_texts(), Zeros);
}

void Commands_test::display_fault_leaves_every_result_at_zero() {
    const QStringList fields({"1000", "1e-34", "2000", "1", "100", "2", "1"});
    // The inputs pass and the design succeeds; only rounding the smoothing overflows.
    const auto separator = quimbrell::Decimal_separator::dot();
    // The chained assignment fills utf8[i] first and then texts[i] from it; utf8 stays alive until
    // the function returns.
    std::array<std::string, 7> utf8;
    quimbrell::Input_texts texts;
    for (int i = 0; i < 7; ++i) texts[i] = utf8[i] = fields[i].toStdString();
    // The dot separator is used here so that "1e-34" is read without depending on the separator
    // the window uses.
    const auto inputs = quimbrell::Read_inputs(texts, separator);
    QVERIFY(std::holds_alternative<quimbrell::Input_set>(inputs));
    const auto results = quimbrell::Compute_results(std::get<quimbrell::Input_set>(inputs));
    QVERIFY(std::holds_alternative<quimbrell::Result_set>(results));
    QVERIFY(std::holds_alternative<quimbrell::Message>(
        quimbrell::Result_texts(std::get<quimbrell::Result_set>(results), separator)));

    // Then the window gets the same seven texts after a one-link calculation; setText raises
    // change events, so the results are hidden even before Calculate runs.
    Show_one_link_results();
    for (int n = 1; n <= 7; ++n) f.Edit(n)->setText(fields[n - 1]);
    Calculate();
    // The window reports only a general calculation error, not which result could not be
    // formatted.
    QCOMPARE(f.platform->Messages(), QStringList({"При выполнении расчёта произошла ошибка."}));
    // Not even the wire diameter, whose text comes before the failing one.
    QCOMPARE(f.Value_texts(), Zeros);
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));
}

// Each row clicks a point in the local coordinates of a named widget; calculates says whether that
// click should run Calculate. Image1 is 625 by 105, so (624, 104) is its last pixel, and (4, 60)
// in Shape1 is window point (12, 68), left of Image1 at x = 16.
void Commands_test::picture_clicks_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("calculates");
    QTest::newRow("drawing") << "Quimbrell_Image1" << QPoint(300, 50) << true;
    QTest::newRow("empty top-left corner") << "Quimbrell_Image1" << QPoint(0, 0) << true;
    QTest::newRow("empty bottom-right corner") << "Quimbrell_Image1" << QPoint(624, 104) << true;
    QTest::newRow("green rim") << "Quimbrell_Shape1" << QPoint(4, 60) << false;
}

void Commands_test::picture_clicks() {
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, calculates);
    Show_one_link_results();
    // Ripple_in "0" without the change event: a calculation shows the zero message.
    f.Edit(1)->blockSignals(true);
    f.Edit(1)->setText(QStringLiteral("0"));
    f.Edit(1)->blockSignals(false);
    // The point is in the target's own coordinates, not the window's.
    QTest::mouseClick(f.Find(target), Qt::LeftButton, {}, at);
    if (calculates) {
        // A click that calculates meets the zero ripple, logs only that message and hides the
        // results.
        QCOMPARE(f.platform->log, QStringList({"message: " + Zero_ripple_message}));
        QCOMPARE(f.Results_visible(), std::optional<bool>(false));
    } else {
        // A click on the rim outside the schematic logs nothing and leaves the one-link results
        // visible.
        QCOMPARE(f.platform->log, QStringList());
        QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    }
}

// Four ways to change Edit5's text: a typed key, Backspace, a paste from the clipboard, and a
// setText call from code.
void Commands_test::edits_invalidate_results_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("typing") << "typing";
    QTest::newRow("deleting") << "deleting";
    QTest::newRow("pasting") << "pasting";
    QTest::newRow("a command writing") << "command";
}

void Commands_test::edits_invalidate_results() {
    QFETCH(QString, how);
    Show_one_link_results();
    QLineEdit* edit = f.Edit(5);
    // With the caret at the end, "8000" becomes "80001" when typing, "800" after Backspace, and
    // "80007" after pasting "7".
    edit->setFocus();
    edit->end(false);
    if (how == QLatin1String("typing")) QTest::keyClicks(edit, QStringLiteral("1"));
    if (how == QLatin1String("deleting")) QTest::keyClick(edit, Qt::Key_Backspace);
    if (how == QLatin1String("pasting")) {
        QApplication::clipboard()->setText(QStringLiteral("7"));
        edit->paste();
    }
    if (how == QLatin1String("command")) edit->setText(QStringLiteral("50"));
    // Confirms that each branch really changed the text; the checks below would prove nothing if
    // the text stayed "8000".
    QVERIFY(edit->text() != QStringLiteral("8000"));
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));
    // Invalidation resets every value text to "0", not only their visibility.
    QCOMPARE(f.Value_texts(), Zeros);
}

void Commands_test::writing_the_same_text_changes_nothing() {
    Show_one_link_results();
    QSignalSpy changed(f.Edit(2), &QLineEdit::textChanged);
    // The spy shows that writing the identical text raises no textChanged, so nothing is hidden.
    f.Edit(2)->setText(f.Edit(2)->text());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
}

// answer is the reply queued for the clearing confirmation; from_zero starts from the opened
// window, where every field is "0", instead of calculated results.
void Commands_test::clearing_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("from_zero");  // every field already "0"
    QTest::newRow("yes") << true << false;
    QTest::newRow("no") << false << false;
    QTest::newRow("yes with every field 0") << true << true;
}

void Commands_test::clearing() {
    QFETCH(bool, answer);
    QFETCH(bool, from_zero);
    // With every field at "0", only Value(3) is given a text and shown, so a "yes" still has a
    // visible result to clear.
    if (from_zero) {
        f.Value(3)->setText(QStringLiteral("12,5"));  // stands for a result the frame shows
        f.Value(3)->show();
    } else {
        Show_one_link_results();
    }
    const QStringList fields = f.Edit_texts();
    const QStringList values = f.Value_texts();
    // The queued reply is used by the clearing confirmation: Del in Edit2 reaches the clearing
    // shortcut instead of deleting a character.
    f.platform->answers.push_back(answer);
    QTest::keyClick(f.Edit(2), Qt::Key_Delete);
    QCOMPARE(f.platform->log, QStringList({"confirm: " + Clearing_question}));
    if (answer) {
        QCOMPARE(f.Edit_texts(), Zeros);
        QCOMPARE(f.Value_texts(), Zeros);
        QCOMPARE(f.Results_visible(), std::optional<bool>(false));
    } else {
        // Answering no leaves fields, values and visibility exactly as in the snapshot taken
        // before the key.
        QCOMPARE(f.Edit_texts(), fields);
        QCOMPARE(f.Value_texts(), values);
        QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    }
}

// F5 in Edit1 asks before loading the two-link preset; answered no, Edit7 keeps the one-link "1"
// and the results stay as they were.
void Commands_test::preset_answered_no() {
    Show_one_link_results();
    const QStringList values = f.Value_texts();
    f.platform->answers.push_back(false);
    QTest::keyClick(f.Edit(1), Qt::Key_F5);
    QCOMPARE(f.platform->log, QStringList({"confirm: " + Example_question}));
    QCOMPARE(f.Edit(7)->text(), QStringLiteral("1"));
    QCOMPARE(f.Value_texts(), values);
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
}

void Commands_test::same_preset_twice() {
    Show_one_link_results();
    const QStringList values = f.Value_texts();
    QSignalSpy changed(f.Edit(1), &QLineEdit::textChanged);
    // Loading the same preset writes the texts already there, so Edit1 raises no textChanged.
    f.Load(QStringLiteral("Menu_One_cascade"));
    QCOMPARE(changed.count(), 0);
    // Hidden, but the texts still belong to these very inputs.
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));
    QCOMPARE(f.Value_texts(), values);
}

void Commands_test::preset_after_preset_raises_one_change_per_field() {
    f.Load(QStringLiteral("Menu_One_cascade"));
    // The spies are held by unique_ptr because QSignalSpy is a QObject and cannot be copied or
    // moved into the vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int n = 1; n <= 7; ++n) spies.push_back(std::make_unique<QSignalSpy>(f.Edit(n), &QLineEdit::textChanged));
    f.Load(QStringLiteral("Menu_Two_cascade"));
    // From one link to two links every field changes except Edit6, which holds "2" in both
    // presets, so each spy counts exactly one change and the sixth counts none.
    for (int n = 1; n <= 7; ++n) QCOMPARE(spies[n - 1]->count(), n == 6 ? 0 : 1);
    QCOMPARE(f.Value_texts(), Zeros);
}

// Each row is a text inserted at the end of Edit4 and the part the field keeps, in order;
// characters the field cannot hold are dropped, and "nothing holdable" keeps nothing at all.
void Commands_test::fields_keep_only_code_page_characters_data() {
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain number") << "1,5" << "1,5";
    QTest::newRow("Cyrillic and signs") << "Ёё№–€" << "Ёё№–€";
    QTest::newRow("euro kept, yen dropped") << "5€¥" << "5€";
    QTest::newRow("CJK dropped") << "7中8" << "78";
    QTest::newRow("emoji dropped") << QStringLiteral("9\U0001F600") << "9";
    QTest::newRow("nothing holdable") << "中¥" << "";
}

void Commands_test::fields_keep_only_code_page_characters() {
    QFETCH(QString, inserted);
    QFETCH(QString, kept);
    // Each row runs twice, first typing the characters one key at a time and then pasting the
    // whole text; each round calculates again and takes a new before text.
    for (const bool paste : {false, true}) {
        Show_one_link_results();
        QLineEdit* edit = f.Edit(4);
        const QString before = edit->text();
        edit->setFocus();
        edit->end(false);
        if (paste) {
            QApplication::clipboard()->setText(inserted);
            edit->paste();
        } else {
            // Key_unknown with the character as event text delivers it as typed input without any
            // key code.
            for (const QChar c : inserted) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
        }
        QCOMPARE(edit->text(), before + kept);
        // Only a real change of the text hides the results.
        QCOMPARE(f.Results_visible(), std::optional<bool>(kept.isEmpty()));
    }
}
