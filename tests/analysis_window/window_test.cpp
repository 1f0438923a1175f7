// SPDX-License-Identifier: MIT
// The analysis window against the engine: the verdict and the tables carry
// the engine's figures, a message greys the window, the resonance warning
// still shows the plot, options analyse again, "Применить" calculates in the
// main window, the curve passes through the engine's ripple, the netlist is
// the calculator's, and the plot can be zoomed, read and saved; the keys,
// the out-of-date state, Tab through the tables, the SVG's clip, the zoomed
// axis's labels and the one way numbers and units are written.
#include "analysis/analysis.h"
#include "analysis_fixture.h"
#include "app/application_shell.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>

namespace {

namespace an = quimbrell::analysis;

// Every helper and test below works through this one object; init opens it and cleanup closes it
// with Close_checked, so each test function starts from a freshly opened main window.
Analysis_fixture f;

// The engine's analysis of the main window's fields.
an::Analysis Engine(const an::Options& options = {}) {
    // utf8 keeps its own std::string copy of each field for as long as the call runs, while texts
    // gets the same text; field n lands at index n − 1, so the engine sees the seven fields in the
    // window's order.
    std::array<std::string, 7> utf8;
    quimbrell::Input_texts texts;
    for (int n = 1; n <= 7; ++n) texts[n - 1] = utf8[n - 1] = f.Edit(n)->text().toStdString();
    // The engine gets the decimal separator the test expects the window to use, so it reads the
    // fields the way Set_fields and With_decimal_separator wrote them.
    an::Analysis_outcome outcome = an::Analyse(texts, quimbrell::Decimal_separator(Expected_separator().toStdString()),
                                               options);
    // qFatal stops the whole run rather than failing one test: every caller reads fields that must
    // give an analysis, and the figures compared later would mean nothing without one.
    if (!std::holds_alternative<an::Analysis>(outcome)) qFatal("the engine gave a message for these fields");
    return std::get<an::Analysis>(std::move(outcome));
}

// Reads the fields as Engine does, but with default options; the result is the message's text, or
// an empty string whenever the outcome is an analysis instead.
QString Engine_message() {
    std::array<std::string, 7> utf8;
    quimbrell::Input_texts texts;
    for (int n = 1; n <= 7; ++n) texts[n - 1] = utf8[n - 1] = f.Edit(n)->text().toStdString();
    const an::Analysis_outcome outcome = an::Analyse(texts,
                                                     quimbrell::Decimal_separator(Expected_separator().toStdString()));
    const auto* message = std::get_if<quimbrell::Message>(&outcome);
    // The QString is built from the text's data and size, so no terminating zero is needed.
    return message ? QString::fromUtf8(message->text.data(), qsizetype(message->text.size())) : QString();
}

// Expects at least seven texts written with a comma as decimal mark, such as "0,04"; each goes
// through With_decimal_separator before landing in field n, so the same data rows serve whichever
// separator the test expects.
void Set_fields(const QStringList& texts) {
    for (int n = 1; n <= 7; ++n) f.Edit(n)->setText(With_decimal_separator(texts[n - 1]));
}

// The example calculated and the analysis window open on it.
void Open_on(const char* preset = "Menu_Three_cascades") {
    // Load picks the preset by its menu action's name, Calculate fills the main window, and F7
    // brings the analysis window up on that result; waiting until it is exposed lets later grabs,
    // mouse moves and geometry checks see a laid-out window.
    f.Load(QString::fromLatin1(preset));
    f.Calculate();
    f.Press_F7();
    QVERIFY(f.Analysis_window());
    QVERIFY(QTest::qWaitForWindowExposed(f.Analysis_window()));
}

// Each paragraph of the verdict is one line of the label's text; the examples give four lines, and
// a message gives exactly one.
QStringList Verdict_lines() { return f.In_analysis<QLabel>(QStringLiteral("Verdict_text"))->text().split(u'\n'); }
// The sign is told by its accessible name, such as "выполнено", "не выполнено" or "сообщение", not
// by its picture.
QString Verdict_sign() { return f.In_analysis(QStringLiteral("Verdict_sign"))->accessibleName(); }
bool Content_enabled() { return f.In_analysis(QStringLiteral("Analysis_content"))->isEnabled(); }
QChart* Chart() { return f.In_analysis<QChartView>(QStringLiteral("Response_chart"))->chart(); }

// True when a light veil lies over the whole plot.
bool Plot_greyed() {
    // Only the chart's direct child items are searched. A veil counts when it is visible, stacked
    // at z 100 or above, and its own bounding rectangle covers the chart's rect; the two
    // rectangles are compared as given, without mapping between coordinate systems.
    const QList<QGraphicsItem*> items = Chart()->childItems();
    return std::any_of(items.begin(), items.end(), [](const QGraphicsItem* item) {
        return item->isVisible() && item->zValue() >= 100 && item->boundingRect().contains(Chart()->rect());
    });
}

// Looks the curve up by objectName; gives null when no series has that name or it is not a
// QLineSeries, and callers dereference the result straight away.
QLineSeries* Series(const QString& name) {
    for (QAbstractSeries* series : Chart()->series())
        if (series->objectName() == name) return qobject_cast<QLineSeries*>(series);
    return nullptr;
}

// The numbers of a shown text read back, with the step of their last digit,
// and the text with "#" in their place. A number is written with the
// expected separator; "+" or "−" before it is its sign; digits after a
// letter ("E12", "C1") are not a number.
struct Figures {
    // The text with each number, its sign included, replaced by a single "#".
    QString shape;
    // The numbers in reading order.
    QList<double> values;
    // One step per value, 10 to the power of minus the count of decimals shown: 1 for "680",
    // 0.0001 for "0,0644".
    QList<double> steps;
};

Figures Read_figures(const QString& text) {
    // The lookbehind refuses a start right after a letter or digit, so "E12" and "C1" stay text
    // and a match always begins at the first digit of a run. Group 1 is an optional "+", "−"
    // (U+2212) or "-", group 2 the integer digits, group 3 the decimals after the escaped expected
    // separator only; with a comma expected, "0.5" reads as two numbers, 0 and 5.
    const QRegularExpression number(QStringLiteral("(?<![\\p{L}\\d])([+\\x{2212}-]?)(\\d+)(?:%1(\\d+))?")
                                        .arg(QRegularExpression::escape(Expected_separator())));
    Figures figures;
    qsizetype last = 0;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The text between the previous match and this one is kept and the number becomes "#"; for
        // "+11,9 дБ" the sign is swallowed too, giving "# дБ".
        figures.shape += text.mid(last, match.capturedStart() - last) + QLatin1Char('#');
        last = match.capturedEnd();
        const QString decimals = match.captured(3);
        double value = (match.captured(2) + QLatin1Char('.') + (decimals.isEmpty() ? QStringLiteral("0") : decimals))
                           .toDouble();
        // Any sign other than "+" negates, so "−8,8" and "-8,8" both give −8.8.
        if (!match.captured(1).isEmpty() && match.captured(1) != QLatin1String("+")) value = -value;
        figures.values << value;
        figures.steps << std::pow(10.0, -double(decimals.size()));
    }
    // The tail after the last number closes the shape; a text with no numbers gives itself as
    // shape and empty lists.
    figures.shape += text.mid(last);
    return figures;
}

// Each shown number is the engine's figure rounded to the digits shown.
void Compare_figures(const Figures& shown, const QList<double>& engine, const QString& where) {
    // Counts must match before any figure is compared, so a missing or extra number in the window
    // fails here.
    QCOMPARE(shown.values.size(), engine.size());
    for (qsizetype i = 0; i < engine.size(); ++i) {
        // The allowed error is half the step of the last shown digit, widened by a billionth of
        // itself and by 1e-12 of the engine's magnitude to absorb binary rounding. Example: shown
        // 0,0644 has step 1e-4, so about 5e-5 is allowed; an engine value of 0.06436 passes,
        // 0.06446 fails.
        const double allowed = shown.steps[i] / 2 * (1 + 1e-9) + 1e-12 * std::fabs(engine[i]);
        QVERIFY2(std::fabs(shown.values[i] - engine[i]) <= allowed,
                 qPrintable(QStringLiteral("%1, figure %2: shown %3, engine %4")
                                .arg(where)
                                .arg(i + 1)
                                .arg(shown.values[i], 0, 'g', 17)
                                .arg(engine[i], 0, 'g', 17)));
    }
}

// Henries to the millihenries the window writes.
double mH(double henries) { return henries * 1e3; }
// Farads to microfarads.
double uF(double farads) { return farads * 1e6; }

// A capacitance in the unit the window writes it in: мкФ, from 1000 мкФ on мФ.
struct Shown_value {
    double value;
    QString unit;
};
// The boundary goes up: exactly 1000 мкФ is written as 1 мФ. Example: 529.4e-6 F gives 529.4 мкФ,
// 1.2e-3 F gives 1.2 мФ.
Shown_value Farads_shown(double farads) {
    return uF(farads) < 1000 ? Shown_value{uF(farads), QStringLiteral("мкФ")}
                             : Shown_value{farads * 1e3, QStringLiteral("мФ")};
}

// The units of the capacitances (the corrected, then the standard) are filled in by Check_shape.
const QString Misses_shape = QStringLiteral(
    "Пульсация на выходе # В больше заданной # В. Ёмкость каждого конденсатора нужно увеличить в # раза, до # %1; "
    "стандартные номиналы (E12): # мГн, # %2 — пульсация # В.");
// Used when the check meets the target: there is no corrected value, so its one placeholder %1
// takes the standard capacitance's unit.
const QString Meets_shape = QStringLiteral(
    "Фильтр обеспечивает заданную пульсацию: # В при заданной # В. Стандартные номиналы (E12): # мГн, # %1 — "
    "пульсация # В.");
// %1: the unit of the damping capacitance.
const QString Resonance_shape = QStringLiteral(
    "Резонансный подъём # дБ на частоте # Гц; демпфирующая цепь # Ом + # %1 на каждом конденсаторе снижает его до # дБ.");
// Has no unit placeholders; its last "#" stands for the gain in dB, which the window writes with
// its sign, such as "+8,8".
const QString Entered_shape = QStringLiteral(
    "Расчёт принимает частоту пульсаций равной m·f = # Гц. Если # Гц — частота самих пульсаций, фильтр пропустит # В "
    "из # В (# дБ).");

// QString::arg fills the lowest-numbered placeholder left, so the order of the calls decides which
// unit goes where: for Misses_shape the first call puts the corrected unit in %1 and the second
// the standard unit in %2; for Meets_shape only the second call runs and fills its %1. corrected
// is dereferenced only when the check misses the target.
QString Check_shape(const QString& shape, const an::Analysis& a) {
    QString filled = shape;
    if (!a.check.meets_target) filled = filled.arg(Farads_shown(a.corrected->capacitance_f).unit);
    return filled.arg(Farads_shown(a.standard.capacitance_f).unit);
}

// Figures in the order the shapes show them: the ripple obtained, the target (the entered output
// ripple), then factor and corrected capacitance only when the target is missed, then the standard
// choke in mH, the standard capacitance in its shown unit and the ripple with standard values.
QList<double> Check_figures(const an::Analysis& a) {
    QList<double> figures{a.check.ripple_out_v, a.filter.Inputs.Ripple_out};
    if (!a.check.meets_target) figures << a.corrected->factor << Farads_shown(a.corrected->capacitance_f).value;
    return figures << mH(a.standard.inductance_h) << Farads_shown(a.standard.capacitance_f).value
                   << a.standard.ripple_out_v;
}
// Peak gain, its frequency, Rd, Cd in its shown unit and the peak left with damping, in the order
// of the five "#" of Resonance_shape.
QList<double> Resonance_figures(const an::Analysis& a) {
    return {a.highest.gain_db, a.highest.frequency_hz, a.damping.resistance_ohm,
            Farads_shown(a.damping.capacitance_f).value, a.damping.peak_gain_db};
}
// check_at_entered_frequency must hold a value; the verdict test expects this line for every
// example. The gain is 20·log10(out/in): for the three-link example, 19,3 V out of 7 V gives
// 20·log10(2.757) ≈ +8.8 dB.
QList<double> Entered_figures(const an::Analysis& a) {
    const auto& entered = *a.check_at_entered_frequency;
    return {a.design.ripple_frequency_hz, entered.frequency_hz, entered.ripple_out_v, a.filter.Inputs.Ripple_in,
            20 * std::log10(entered.ripple_out_v / a.filter.Inputs.Ripple_in)};
}

// One verdict case: the preset's menu-action name, the expected sign text and the shape of the
// check line.
struct Example_case {
    const char* preset;
    const char* sign;
    QString check_shape;
};

// The single-link example meets its target and the two- and three-link ones miss it; data rows
// hold an index into this array.
const Example_case Examples[] = {
    {"Menu_One_cascade", "выполнено", Meets_shape},
    {"Menu_Two_cascade", "не выполнено", Misses_shape},
    {"Menu_Three_cascades", "не выполнено", Misses_shape},
};

// The shown table as caption → value cells.
QMap<QString, QStringList> Table_rows(QTableWidget* table) {
    // Rows are keyed by the column-0 caption; a repeated caption keeps only its last row.
    QMap<QString, QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        // A value cell is taken only when it exists and the caption cell spans one column; beyond
        // column 1 it also needs column 1 to span one column. So a row whose single value spans
        // the variant columns yields one cell, and a caption spanning the whole row yields none.
        for (int c = 1; c < table->columnCount(); ++c)
            if (table->item(r, c) && table->columnSpan(r, 0) == 1 && (c == 1 || table->columnSpan(r, 1) == 1))
                cells << table->item(r, c)->text();
        // Column 0 must have an item in every row.
        rows[table->item(r, 0)->text()] = cells;
    }
    return rows;
}

QChartView* Chart_view() { return f.In_analysis<QChartView>(QStringLiteral("Response_chart")); }
// front() needs the chart to have at least one axis in that orientation; qobject_cast gives null
// if the axis is of another type.
QLogValueAxis* Frequency_axis() { return qobject_cast<QLogValueAxis*>(Chart()->axes(Qt::Horizontal).front()); }
QCategoryAxis* Gain_axis() { return qobject_cast<QCategoryAxis*>(Chart()->axes(Qt::Vertical).front()); }
QTabWidget* Tabs() { return f.In_analysis<QTabWidget>(QStringLiteral("Analysis_tabs")); }

// The frequency axis's labels as shown, left to right.
QStringList Frequency_labels() {
    // Labels are the visible plain-text items that are direct children of the chart and sit below
    // the plot area, which leaves out the gain axis's labels at the side; dynamic_cast is needed
    // because graphics items are not QObjects.
    QList<QGraphicsSimpleTextItem*> labels;
    for (QGraphicsItem* item : Chart()->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            text && text->isVisible() && text->pos().y() > Chart()->plotArea().bottom())
            labels << text;
    // Sorted by x, so the result reads as the axis does, whatever order the items were created in.
    std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->pos().x() < b->pos().x(); });
    QStringList texts;
    for (auto* label : labels) texts << label->text();
    return texts;
}

// The analysis window active, so that its keys reach it.
void Activate_analysis() {
    // Activation goes through the window system, so the test waits for it; a failed wait fails the
    // calling test.
    f.Analysis_window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Analysis_window()));
}

// Pictures for a person to look at, when the environment names a folder for them.
void Save_screenshot(QWidget* widget, const char* name) {
    // Without the environment variable set nothing is written, so ordinary runs leave no files.
    const QString folder = qEnvironmentVariable("QUIMBRELL_SCREENSHOT_FOLDER");
    if (folder.isEmpty()) return;
    QTest::qWait(300);  // the charts lay their labels out later
    widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A number written the window's way: the expected separator, "−" for minus, digits never grouped.
bool Written_the_windows_way(const QString& text) {
    // Three rules, each a regex: a decimal mark other than the expected one between digits, a
    // hyphen-minus right before a digit (this also rejects a range such as "10-20"), and digit
    // grouping by a space, no-break space or narrow no-break space.
    static const QRegularExpression hyphen_minus(QStringLiteral("-\\d"));
    // (?!\d) stops the match when a fourth digit follows, so "1 061" fails but "12 3456" passes.
    static const QRegularExpression grouped(QStringLiteral("\\d[\\s\\x{00a0}\\x{202f}]\\d{3}(?!\\d)"));
    // The decimal regex matches both marks and a match is rejected only if it holds the other one.
    // With "," expected, "1.5" fails and "0,5" passes.
    const QChar other = Expected_separator() == QLatin1String(",") ? u'.' : u',';
    static const QRegularExpression decimal(QStringLiteral("\\d[.,]\\d"));
    for (auto it = decimal.globalMatch(text); it.hasNext();)
        if (it.next().captured().contains(other)) return false;
    return !hyphen_minus.match(text).hasMatch() && !grouped.match(text).hasMatch();
}

// U+2212 MINUS SIGN, the minus the window writes.
QString Minus() { return QString(QChar(0x2212)); }

// A key pressed as a Russian keyboard sends it: a Cyrillic letter with its text.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    // Codes below 0x400 go through QTest::keyClick, which makes the event text itself. Other codes
    // are sent with an explicit text, the code's character in lower case, as for the Alt+letter
    // rows of the key table.
    if (key < 0x400) return QTest::keyClick(widget, Qt::Key(key), modifiers);
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), QString(QChar(key).toLower()), modifiers);
}

// What a key in keys_do_what_the_help_says must do; Tab means only that the current tab changes.
enum class Key_effect { Help, Calculate, Close, Tab };

}  // namespace

// Registers Key_effect with the meta-type system so QTest::addColumn and QFETCH accept it; the
// macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Key_effect)

class Window_test : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a newly opened main window and stops at once if it did not appear.
    void init() {
        f.Open();
        QVERIFY(f.window);
    }
    // Close_checked ends every test, including those that closed the analysis window themselves.
    void cleanup() {
        f.Close_checked();
    }

    void examples_give_the_engines_verdict_data() {
        QTest::addColumn<int>("example");
        // Row names are the preset names; each row carries an index into Examples.
        for (int i = 0; i < 3; ++i) QTest::newRow(Examples[i].preset) << i;
    }
    void examples_give_the_engines_verdict() {
        QFETCH(int, example);
        const Example_case& c = Examples[example];
        Open_on(c.preset);
        const an::Analysis a = Engine();
        const QStringList lines = Verdict_lines();
        QCOMPARE(Verdict_sign(), QString::fromUtf8(c.sign));
        QVERIFY(Content_enabled());
        // Each example: the check, a resonance peak above +3 dB, m = 2, and the worst case.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[3].startsWith(QStringLiteral("С допусками (ёмкость −20…+20 %, индуктивность −10…+10 %)")));
        // Shapes for the first three lines, with units filled in from the engine's values: the
        // check, the resonance line with Cd's unit, and the entered-frequency line.
        const QString shapes[] = {Check_shape(c.check_shape, a), Resonance_shape.arg(Farads_shown(a.damping.capacitance_f).unit),
                                  Entered_shape};
        const QList<double> figures[] = {Check_figures(a), Resonance_figures(a), Entered_figures(a)};
        // Each line must have the expected wording once its numbers become "#", and every number
        // must round from the engine's figure at the digits shown.
        for (int i = 0; i < 3; ++i) {
            const Figures shown = Read_figures(lines[i]);
            QCOMPARE(shown.shape, shapes[i]);
            Compare_figures(shown, figures[i], lines[i]);
        }
    }

    // Each warning: an icon and its text, a link to its section of the help.
    void verdict_warnings_link_to_help() {
        Open_on();
        // The list must be shown, with one Warning_text label per expected code, two in all.
        auto* list = f.In_analysis<QWidget>(QStringLiteral("Verdict_warnings"));
        QVERIFY(list->isVisible());
        const QStringList codes = {QStringLiteral("ringing"), QStringLiteral("no_load_rise")};
        QCOMPARE(list->findChildren<QLabel*>(QStringLiteral("Warning_text")).size(), codes.size());
        for (const QString& code : codes) {
            auto* row = list->findChild<QWidget*>(QStringLiteral("Warning_") + code);
            QVERIFY2(row, qPrintable(code));
            auto* text = row->findChild<QLabel*>(QStringLiteral("Warning_text"));
            // The text starts with a link whose target is the warning's code.
            QVERIFY(text->text().startsWith(QStringLiteral("<a href=\"%1\">").arg(code)));
            // The row's first label in creation order is taken as the icon and must carry a
            // pixmap.
            QVERIFY(!row->findChildren<QLabel*>().front()->pixmap().isNull());
        }
    }

    // With the chokes' resistance the load current that flows and the output
    // DC voltage, and why the chokes' peak current falls below the entered load.
    void values_show_the_dc_drop() {
        Open_on();
        // The table is read right after setValue with no wait, so the window must re-analyse on
        // the change itself; the engine is given the same 0.5.
        f.In_analysis<QDoubleSpinBox>(QStringLiteral("Choke_resistance"))->setValue(0.5);
        an::Options options;
        options.choke_resistance = 0.5;
        const an::Analysis a = Engine(options);
        auto* table = f.In_analysis<QTableWidget>(QStringLiteral("Values_table"));
        const QMap<QString, QStringList> rows = Table_rows(table);
        Compare_figures(Read_figures(rows.value(QStringLiteral("Ток нагрузки, А")).value(0)), {a.load_current_a},
                        QStringLiteral("ток"));
        Compare_figures(Read_figures(rows.value(QStringLiteral("Выходное постоянное напряжение, В")).value(0)),
                        {a.output_dc_v}, QStringLiteral("напряжение"));
        // With this resistance the test expects the load current below 3 and the output voltage
        // below 50.
        QVERIFY(a.load_current_a < 3 && a.output_dc_v < 50);
        // Only the load-current row's value cell is checked for the tooltip explaining why the
        // chokes' peak current lies below the entered load.
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == QStringLiteral("Ток нагрузки, А"))
                QVERIFY(table->item(r, 1)->toolTip().contains(QStringLiteral("ниже введённого тока нагрузки")));
    }

    // The three-link example as it reads, to the digit.
    void three_link_verdict_as_it_reads() {
        Open_on();
        const QStringList lines = Verdict_lines();
        // The expected texts are written with a comma and converted, so the comparison holds for
        // either separator; value() gives an empty string for a missing line, turning that into a
        // mismatch rather than a crash.
        QCOMPARE(
            lines.value(0),
            With_decimal_separator(QStringLiteral(
                "Пульсация на выходе 0,0644 В больше заданной 0,04 В. Ёмкость каждого конденсатора нужно увеличить "
                "в 1,121 раза, до 529,4 мкФ; стандартные номиналы (E12): 10 мГн, 680 мкФ — пульсация 0,00962 В.")));
        QCOMPARE(lines.value(3),
                 With_decimal_separator(QStringLiteral(
                     "С допусками (ёмкость −20…+20 %, индуктивность −10…+10 %) в худшем случае пульсация: расчёт — "
                     "0,316 В (больше заданной), увеличенная ёмкость — 0,173 В (больше заданной), стандартные "
                     "номиналы — 0,0334 В (не больше заданной). Для этого номиналы подняты по ряду: ёмкость на 1, "
                     "индуктивность на 0 шаг(а).")));
        QCOMPARE(lines.value(2), With_decimal_separator(QStringLiteral(
                                     "Расчёт принимает частоту пульсаций равной m·f = 200 Гц. Если 100 Гц — частота "
                                     "самих пульсаций, фильтр пропустит 19,3 В из 7 В (+8,8 дБ).")));
        // Only the start of the resonance line is fixed here; the rest is checked figure by figure
        // in examples_give_the_engines_verdict.
        QVERIFY(lines.value(1).startsWith(
            With_decimal_separator(QStringLiteral("Резонансный подъём +11,9 дБ на частоте 140 Гц;"))));
    }

    // The same three example rows as the verdict test.
    void examples_give_the_engines_tables_data() { examples_give_the_engines_verdict_data(); }
    void examples_give_the_engines_tables() {
        QFETCH(int, example);
        Open_on(Examples[example].preset);
        const an::Analysis a = Engine();
        auto* values = f.In_analysis<QTableWidget>(QStringLiteral("Values_table"));
        const QMap<QString, QStringList> rows = Table_rows(values);
        const QString none = QStringLiteral("—");
        // NaN stands for a corrected column the engine does not have; the loop below expects "—"
        // in that cell.
        const auto corrected = [&](double value) { return a.corrected ? value : std::nan(""); };
        // One unit a row: the one its largest value reads in.
        const Shown_value row_farads = Farads_shown(std::max(
            {a.design.capacitance_f, a.corrected ? a.corrected->capacitance_f : 0.0, a.standard.capacitance_f}));
        // All three capacitances of the row use this scale. Example: a largest of 680e-6 F gives
        // мкФ and scale 1e6; a largest of 1.2e-3 F would give мФ and scale 1e3, and 529.4e-6 F
        // would then read 0.5294.
        const double row_scale = row_farads.unit == QStringLiteral("мкФ") ? 1e6 : 1e3;
        // Caption to engine values: three-column rows list design, corrected and standard;
        // single-value rows list one figure, matching the one cell Table_rows gives for a spanned
        // value.
        const QList<std::pair<QString, QList<double>>> expected = {
            {QStringLiteral("Индуктивность дросселя, мГн"),
             {mH(a.design.inductance_h), corrected(mH(a.design.inductance_h)), mH(a.standard.inductance_h)}},
            {QStringLiteral("Ёмкость конденсатора, ") + row_farads.unit,
             {a.design.capacitance_f * row_scale, corrected(a.corrected->capacitance_f * row_scale),
              a.standard.capacitance_f * row_scale}},
            {QStringLiteral("Пульсация на выходе, В"),
             {a.check.ripple_out_v, corrected(a.corrected->ripple_out_v), a.standard.ripple_out_v}},
            {QStringLiteral("Наибольшее напряжение на конденсаторе, В"), {a.stress.capacitor_voltage_peak_v}},
            {QStringLiteral("Номинальное напряжение конденсаторов, В"), {*a.stress.capacitor_rating_v}},
            {QStringLiteral("Сопротивление Rd, Ом"), {a.damping.resistance_ohm}},
            {QStringLiteral("Ёмкость Cd, ") + Farads_shown(a.damping.capacitance_f).unit,
             {Farads_shown(a.damping.capacitance_f).value}},
            {QStringLiteral("Наибольший подъём АЧХ с демпфированием, дБ"), {a.damping.peak_gain_db}},
            {QStringLiteral("Пульсация в худшем случае, В"),
             {a.worst.ripple_out_v, corrected(a.corrected->worst.ripple_out_v), a.standard.worst.ripple_out_v}},
            {QStringLiteral("Пик напряжения на конденсаторе при включении, В"), {a.stress.switch_on_peak_v}},
            {QStringLiteral("Напряжение холостого хода, В"), {a.stress.no_load_voltage_v}},
            {QStringLiteral("Ток нагрузки, А"), {a.load_current_a}},
            {QStringLiteral("Выходное постоянное напряжение, В"), {a.output_dc_v}},
            {QStringLiteral("Мощность резистора Rd, Вт"), {a.damping.resistor_power_w}},
        };
        // Two rows per link of the design, captioned C1, L1, C2, L2 and so on, so their count
        // follows a.design.links.
        QList<std::pair<QString, QList<double>>> per_link;
        for (int i = 0; i < a.design.links; ++i) {
            per_link.append({QStringLiteral("Ток пульсаций конденсатора C%1 (действующий), А").arg(i + 1),
                             {a.stress.capacitor_ripple_current_a_rms[std::size_t(i)]}});
            per_link.append({QStringLiteral("Пиковый ток дросселя L%1, А").arg(i + 1),
                             {a.stress.choke_current_peak_a[std::size_t(i)]}});
        }
        // Every caption must be present with exactly the expected count of cells; a NaN means the
        // cell must read "—", and any other cell must be a single number with nothing around it.
        // The numbers of one row are gathered and compared together.
        for (const auto& [caption, engine] : expected + per_link) {
            QVERIFY2(rows.contains(caption), qPrintable(caption));
            QStringList cells = rows[caption];
            QCOMPARE(cells.size(), engine.size());
            QList<double> present;
            Figures shown;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                if (std::isnan(engine[i])) {
                    QCOMPARE(cells[i], none);
                    continue;
                }
                const Figures cell = Read_figures(cells[i]);
                QCOMPARE(cell.shape, QStringLiteral("#"));
                shown.values << cell.values;
                shown.steps << cell.steps;
                present << engine[i];
            }
            Compare_figures(shown, present, caption);
        }
        // The wire is the calculation's own text.
        QCOMPARE(rows[QStringLiteral("Диаметр провода обмотки дросселя (по расчёту), мм")],
                 QStringList(f.window->findChild<QLabel*>(QStringLiteral("Label1"))->text()));

        // "Копировать": the whole table, tab-separated, a header first.
        f.In_analysis<QPushButton>(QStringLiteral("Copy_values"))->click();
        // Empty lines are dropped, so a trailing newline does not count; the copy must hold a
        // header line plus one line per table row.
        const QStringList copied = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(copied.size(), values->rowCount() + 1);
        // The header splits into four tab-separated fields.
        QCOMPARE(copied.front().split(u'\t').size(), 4);
        // The first data line must be the inductance caption followed by exactly the texts shown
        // in its cells.
        QCOMPARE(copied[1].split(u'\t'), QStringList({QStringLiteral("Индуктивность дросселя, мГн")}) +
                                             rows.value(QStringLiteral("Индуктивность дросселя, мГн")));

        // The link-count table, the recommended row marked and chosen.
        auto* links = f.In_analysis<QTableWidget>(QStringLiteral("Links_table"));
        // Eight link counts, both in the widget and in the engine's table.
        QCOMPARE(links->rowCount(), 8);
        QCOMPARE(int(a.links_table.size()), 8);
        // A column's unit is the one its largest value reads in below 1000.
        const QMap<QString, double> unit_scales = {{QStringLiteral("мГн"), 1e3}, {QStringLiteral("Гн"), 1},
                                                   {QStringLiteral("мкФ"), 1e6}, {QStringLiteral("мФ"), 1e3}};
        // Scales found for columns 1, 2 and 5 in that order; scales[0], scales[1] and scales[2]
        // serve L, C and corrected C below.
        QList<double> scales;
        for (const int column : {1, 2, 5}) {
            // The unit is the header text after ", ", such as "Гн" from "L, Гн".
            const QString unit = links->horizontalHeaderItem(column)->text().section(QStringLiteral(", "), 1);
            QVERIFY2(unit_scales.contains(unit), qPrintable(unit));
            scales << unit_scales[unit];
            // The largest value of the column over rows without a fault; column 5 reads the
            // corrected capacitance, which those rows must have.
            double largest = 0;
            for (const an::Table_row& row : a.links_table)
                if (!row.fault)
                    largest = std::max(largest, column == 1   ? row.inductance_h
                                                : column == 2 ? row.capacitance_f
                                                              : *row.corrected_capacitance_f);
            // The unit must keep the largest value below 1000 and be no larger than needed: unless
            // it is the smallest one (мГн or мкФ), the largest must read at least 1. Example:
            // 1.061 H in мГн reads 1061 and fails, in Гн reads 1.061 and passes; 680e-6 F in мФ
            // reads 0.68 and fails.
            const double smallest = column == 1 ? 1e3 : 1e6, shown = largest * scales.back();
            QVERIFY2(shown < 1000 && (scales.back() == smallest || shown >= 1), qPrintable(unit));
        }
        for (int r = 0; r < 8; ++r) {
            const an::Table_row& row = a.links_table[std::size_t(r)];
            QCOMPARE(links->item(r, 0)->text(), QString::number(row.links));
            // A faulty row is checked only for its link count.
            if (row.fault) continue;
            Figures shown;
            // Cells 1 to 6 are gathered into one list, so each must hold exactly its one number
            // for the counts to match.
            for (int c = 1; c <= 6; ++c) {
                const Figures cell = Read_figures(links->item(r, c)->text());
                shown.values << cell.values;
                shown.steps << cell.steps;
            }
            Compare_figures(shown,
                            {row.inductance_h * scales[0], row.capacitance_f * scales[1], row.ripple_out_v,
                             *row.corrected_factor, *row.corrected_capacitance_f * scales[2], *row.stored_energy_j},
                            QStringLiteral("links row %1").arg(r + 1));
            // Column 7 holds notes: "рекомендуется" exactly on the recommended row and "резонанс"
            // exactly where the engine flags resonance; the recommended row must also be selected.
            const bool recommended = a.recommended_links == row.links;
            QCOMPARE(links->item(r, 7)->text().contains(QStringLiteral("рекомендуется")), recommended);
            QCOMPARE(links->item(r, 7)->text().contains(QStringLiteral("резонанс")), row.resonance_warning);
            if (recommended) QVERIFY(links->item(r, 0)->isSelected());
        }
    }

    void message_greys_the_window_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");  // empty: the message of Calculate for these fields
        QTest::addColumn<QString>("box");      // what the main window's Calculate shows ("=": the same message)
        const QString same = QStringLiteral("=");
        // All seven fields zero: the main window's own box supplies both the expected message and
        // box.
        QTest::newRow("reading message") << QStringList(7, QStringLiteral("0")) << QString() << same;
        // A calculation that fails in the main window gives the same fault message in the box and
        // in the analysis window.
        QTest::newRow("calculation fault") << QStringList({"1000", "1e-36", "2000", "1", "100", "2", "1"})
                                           << QStringLiteral("При выполнении расчёта произошла ошибка.") << same;
        // Link counts the analysis refuses: 2,5 gives no box from Calculate at all, while 51 makes
        // Calculate show the resonance warning and the window still shows the link message.
        const QString links_message = QStringLiteral("Анализ возможен только для целого числа звеньев от 1 до 50.");
        QTest::newRow("fractional links")
            << QStringList({"7", "0,04", "50", "3", "100", "2", "2,5"}) << links_message << QString();
        QTest::newRow("51 links") << QStringList({"7", "0,04", "50", "3", "100", "2", "51"}) << links_message
                                  << QString::fromUtf8(quimbrell::Resonance_message.data(),
                                                       qsizetype(quimbrell::Resonance_message.size()));
    }
    void message_greys_the_window() {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        QFETCH(QString, box);
        Open_on();
        QVERIFY(Content_enabled());
        QVERIFY(!Plot_greyed());
        // The log is cleared so the boxes read after Calculate are only those it raised.
        f.platform->log.clear();

        Set_fields(fields);
        f.Calculate();
        const QStringList boxes = f.platform->Messages();  // the main window's own box, if any
        // QFETCH gives plain locals, so the row's placeholders are replaced in place: an empty
        // message becomes Calculate's first box, and "=" becomes that message.
        if (message.isEmpty()) message = boxes.value(0);
        if (box == QLatin1String("=")) box = message;
        QVERIFY(!message.isEmpty());
        // The window's single verdict line must be the engine's own message for these fields, word
        // for word.
        QCOMPARE(Engine_message(), message);
        QCOMPARE(Verdict_lines(), QStringList(message));
        QCOMPARE(Verdict_sign(), QStringLiteral("сообщение"));
        QVERIFY(!Content_enabled());
        QVERIFY(Plot_greyed());
        // No box of the analysis window's own: only Calculate's, when it has one.
        QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList(box));

        // The next good calculation brings it back.
        f.Load("Menu_Two_cascade");
        // A good calculation of another example must lift the grey and bring the check line back.
        f.Calculate();
        QVERIFY(Content_enabled());
        QVERIFY(!Plot_greyed());
        QCOMPARE(Read_figures(Verdict_lines().front()).shape, Check_shape(Misses_shape, Engine()));
    }

    void resonance_warning_still_shows_the_plot() {
        Open_on();
        f.platform->log.clear();
        // Fields for which Calculate warns of resonance yet still gives a result to analyse.
        Set_fields({"10", "1", "15", "1", "100", "2", "3"});
        f.Calculate();
        const QString warning = QString::fromUtf8(quimbrell::Resonance_message.data(),
                                                  qsizetype(quimbrell::Resonance_message.size()));
        QCOMPARE(f.platform->Messages(), QStringList(warning));  // Calculate warns as ever
        const QStringList lines = Verdict_lines();
        // The warning leads the verdict and the check line follows, with the engine's figures.
        QCOMPARE(lines.value(0), warning);
        QVERIFY(lines.size() >= 2);
        const an::Analysis a = Engine();
        QVERIFY(a.design.resonance_warning);
        Compare_figures(Read_figures(lines[1]), Check_figures(a), lines[1]);
        QVERIFY(Content_enabled());
        QVERIFY(!Plot_greyed());
        // The design curve must still be drawn, with more than 100 points.
        QVERIFY(Series(QStringLiteral("Curve_design"))->count() > 100);
        QCOMPARE(f.In_analysis<QTableWidget>(QStringLiteral("Values_table"))->item(0, 1)->text(),
                 With_decimal_separator(QStringLiteral("13,11")));  // the warned design's own choke
    }

    void options_analyse_again_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("standard");  // L (mH) and C (µF) of the standard column; empty: as E12
        // Stepped up the series until the worst case over the tolerances meets the target.
        QTest::newRow("E6") << "Series" << 0.0 << QStringList({"10", "680"});
        // E6 and E12 reach the same standard values for this example; E24 gives 9,1 mH and 750 µF.
        QTest::newRow("E12") << "Series" << 1.0 << QStringList({"10", "680"});
        QTest::newRow("E24") << "Series" << 2.0 << QStringList({"9,1", "750"});
        // For the resistances the standard column is not pinned; only headers and ripple figures
        // are checked.
        QTest::newRow("choke resistance") << "Choke_resistance" << 0.5 << QStringList();
        QTest::newRow("ESR") << "Esr" << 0.02 << QStringList();
    }
    void options_analyse_again() {
        QFETCH(QString, option);
        QFETCH(double, value);
        QFETCH(QStringList, standard);
        Open_on();
        an::Options options;
        // The series is chosen by combo index 0, 1 or 2 for E6, E12 or E24, and the engine gets
        // the matching enum.
        if (option == QLatin1String("Series")) {
            f.In_analysis<QComboBox>(option)->setCurrentIndex(int(value));
            options.series = value == 0 ? an::Series::E6 : value == 1 ? an::Series::E12 : an::Series::E24;
        } else {
            // Otherwise the spin box named by the option is set, and the conditional picks which
            // engine option, esr or choke_resistance, receives the same value.
            f.In_analysis<QDoubleSpinBox>(option)->setValue(value);
            (option == QLatin1String("Esr") ? options.esr : options.choke_resistance) = value;
        }
        const an::Analysis a = Engine(options);
        auto* table = f.In_analysis<QTableWidget>(QStringLiteral("Values_table"));
        const QString series = QString::fromLatin1(an::Series_name(options.series).data());
        // Column 3's header names the series, so it follows the combo.
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Стандартные (%1)").arg(series));
        // Checked only when the row pins values: row 0 is the choke, row 1 the capacitor, and the
        // verdict repeats both with the series name.
        if (!standard.isEmpty()) {
            QCOMPARE(table->item(0, 3)->text(), With_decimal_separator(standard[0]));
            QCOMPARE(table->item(1, 3)->text(), With_decimal_separator(standard[1]));
            QVERIFY(Verdict_lines().front().contains(With_decimal_separator(
                QStringLiteral("стандартные номиналы (%1): %2 мГн, %3 мкФ").arg(series, standard[0], standard[1]))));
        }
        const QMap<QString, QStringList> rows = Table_rows(table);
        Figures shown;
        // The three ripple cells of the row, design, corrected and standard, are read as one list
        // against the engine.
        for (const QString& cell : rows[QStringLiteral("Пульсация на выходе, В")]) {
            const Figures one = Read_figures(cell);
            shown.values << one.values;
            shown.steps << one.steps;
        }
        Compare_figures(shown, {a.check.ripple_out_v, a.corrected->ripple_out_v, a.standard.ripple_out_v}, option);
        // The standard curve's legend name follows the series too.
        QCOMPARE(Series(QStringLiteral("Curve_standard"))->name(),
                 QStringLiteral("Стандартные (%1), дБ").arg(series));
    }

    void apply_writes_the_link_count_and_calculates() {
        Open_on();
        auto* links = f.In_analysis<QTableWidget>(QStringLiteral("Links_table"));
        auto* apply = f.In_analysis<QPushButton>(QStringLiteral("Apply_links"));
        QVERIFY(links->item(2, 0)->isSelected());  // the recommended three links
        // Choosing the two-link row must enable Применить.
        links->selectRow(1);
        QVERIFY(apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        // Applying writes 2 into field 7 and runs Calculate, after which Label7 reads 13,23.
        QCOMPARE(f.Edit(7)->text(), QStringLiteral("2"));
        QVERIFY(f.window->findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());  // Calculate ran
        QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("Label7"))->text(),
                 With_decimal_separator(QStringLiteral("13,23")));
        // The engine re-reading the fields must now find two links, and the verdict must already
        // show their figures.
        const an::Analysis a = Engine();
        QCOMPARE(a.design.links, 2);
        Compare_figures(Read_figures(Verdict_lines().front()), Check_figures(a), QStringLiteral("after Применить"));
        // The applied row is now marked as the one in the calculation.
        QVERIFY(links->item(1, 7)->text().contains(QStringLiteral("в расчёте")));
        // No box is raised along the way.
        QCOMPARE(f.platform->Messages(), QStringList());
    }

    void curve_passes_through_the_engines_ripple_data() { examples_give_the_engines_verdict_data(); }
    void curve_passes_through_the_engines_ripple() {
        QFETCH(int, example);
        Open_on(Examples[example].preset);
        const an::Analysis a = Engine();
        // The curve's value at the ripple frequency must equal the engine's ripple ratio in dB:
        // for the three-link example's 0,0644 V out of 7 V this is 20·log10(0.0092) ≈ −40.7 dB.
        const double expected_db = 20 * std::log10(a.check.ripple_out_v / a.filter.Inputs.Ripple_in);
        const QList<QPointF> points = Series(QStringLiteral("Curve_design"))->points();
        // x must equal the ripple frequency exactly, so the curve has to contain that frequency as
        // a sample, not just pass near it.
        const auto at = std::find_if(points.begin(), points.end(),
                                     [&](const QPointF& p) { return p.x() == a.design.ripple_frequency_hz; });
        QVERIFY(at != points.end());
        QVERIFY2(std::fabs(at->y() - expected_db) < 1e-9, qPrintable(QString::number(at->y() - expected_db)));
        // The plot spans f0/100 to 100·f_r and reaches every peak's top.
        QCOMPARE(points.front().x(), a.range_from_hz);
        // Both ends must match the engine's range exactly.
        QCOMPARE(points.back().x(), a.range_to_hz);
        // Each peak needs a point within 0.1 % of its frequency and 0.01 dB of its gain, so the
        // sampling must not cut a peak's top.
        for (const an::Peak& peak : a.peaks)
            QVERIFY(std::any_of(points.begin(), points.end(), [&](const QPointF& p) {
                return std::fabs(p.x() / peak.frequency_hz - 1) < 1e-3 && std::fabs(p.y() - peak.gain_db) < 0.01;
            }));
    }

    void netlist_save_writes_the_calculators_bytes_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<double>("esr");
        QTest::newRow("design") << "design" << 0.0;
        QTest::newRow("corrected") << "corrected" << 0.0;
        QTest::newRow("standard") << "standard" << 0.0;
        QTest::newRow("damped") << "damped" << 0.0;
        // Only the damped variant is run a second time, with ESR 0.05; the others run without ESR.
        QTest::newRow("damped, ESR") << "damped" << 0.05;
    }
    void netlist_save_writes_the_calculators_bytes() {
        QFETCH(QString, variant);
        QFETCH(double, esr);
        Open_on();
        // ESR is set in the window before the variant is chosen and saved; the calculator below
        // gets the same value.
        f.In_analysis<QDoubleSpinBox>(QStringLiteral("Esr"))->setValue(esr);
        auto* variants = f.In_analysis<QComboBox>(QStringLiteral("Variant"));
        // The variant is found by its name and chosen through the combo's item data, its enum
        // value as int.
        const auto chosen = an::Variant_named(variant.toStdString());
        QVERIFY(chosen);
        variants->setCurrentIndex(variants->findData(int(*chosen)));
        f.platform->log.clear();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("фильтр.cir"));
        // Queued as the answer to the save request the button makes; the file name has Cyrillic
        // letters.
        f.platform->save_paths.push_back(path);
        f.In_analysis<QPushButton>(QStringLiteral("Save_netlist"))->click();
        // Exactly one request, with the title, filter and default suffix of a SPICE netlist save.
        QCOMPARE(f.platform->save_requests.size(), std::size_t(1));
        const quimbrell::Save_dialog_request& request = f.platform->save_requests.front();
        QCOMPARE(request.title, QStringLiteral("Сохранение схемы для SPICE"));
        QCOMPARE(request.filters, QStringList(QStringLiteral("Схема SPICE (*.cir)")));
        QCOMPARE(request.default_suffix, QStringLiteral("cir"));

        // The same netlist is made by running the calculator program: "--netlist -" writes it to
        // standard output, and the ESR goes with two decimals and the expected separator, 0.05
        // becoming "0,05" with a comma.
        QStringList arguments{QStringLiteral("--analyse"),
                              QStringLiteral("--decimal-separator"),
                              Expected_separator(),
                              QStringLiteral("--netlist"),
                              QStringLiteral("-"),
                              QStringLiteral("--variant"),
                              variant,
                              QStringLiteral("--esr"),
                              QString::number(esr, 'f', 2).replace(u'.', Expected_separator())};
        // The seven fields follow as the window holds them.
        for (int n = 1; n <= 7; ++n) arguments << f.Edit(n)->text();
        QProcess calculator;
        calculator.start(QStringLiteral(QUIMBRELL_CALC), arguments);
        // Up to 30 s for the calculator; on a non-zero exit its standard error becomes the failure
        // text.
        QVERIFY(calculator.waitForFinished(30000));
        QVERIFY2(calculator.exitCode() == 0, calculator.readAllStandardError().constData());
        const QByteArray expected = calculator.readAllStandardOutput();
        // The output must start with "*", and the saved file must match it byte for byte.
        QVERIFY(expected.startsWith("*"));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected);

        // Saving again over it asks as Save does; "Нет" leaves it, and the path is offered again.
        written.close();
        // The file is cut to 3 bytes so that an overwrite would show in its size.
        QVERIFY(QFile::resize(path, 3));
        f.platform->save_paths.push_back(path);
        f.In_analysis<QPushButton>(QStringLiteral("Save_netlist"))->click();
        // Exactly one confirmation, naming the path.
        QCOMPARE(f.platform->Confirmations(),
                 QStringList(QStringLiteral("Перезаписать существующий файл %1 ?").arg(path)));
        // Still 3 bytes: the file was left untouched.
        QCOMPARE(QFileInfo(path).size(), 3);
        // The declined save offers the same path in its request.
        QCOMPARE(f.platform->save_requests.back().offered_path, path);
    }

    void plot_zooms_reads_and_saves() {
        Open_on();
        auto* view = f.In_analysis<QChartView>(QStringLiteral("Response_chart"));
        auto* axis = qobject_cast<QLogValueAxis*>(Chart()->axes(Qt::Horizontal).front());
        // The full range before any zoom, for the reset check.
        const double from = axis->min(), to = axis->max();
        const QPoint centre = Chart()->plotArea().center().toPoint();

        // The readout names the frequency under the pointer and each curve's gain there.
        QTest::mouseMove(view->viewport(), centre);
        auto* readout = f.In_analysis<QLabel>(QStringLiteral("Readout"));
        // QTRY waits for the readout to follow the mouse move.
        QTRY_VERIFY(readout->text().contains(QStringLiteral(" Гц: Расчёт ")));
        // One gain per curve shown, four here; hiding a curve below leaves three.
        QCOMPARE(readout->text().count(QStringLiteral(" дБ")), 4);

        // The wheel zooms in around the pointer; the button restores the whole range.
        QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), {}, QPoint(0, 240), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        // An angle delta of 240 is two wheel notches forward; the range must shrink from both
        // ends, so the zoom stays around the pointer.
        QApplication::sendEvent(view->viewport(), &wheel);
        QVERIFY(axis->min() > from && axis->max() < to);
        f.In_analysis<QToolButton>(QStringLiteral("Reset_zoom"))->click();
        // Reset must give back exactly the bounds seen before the zoom.
        QCOMPARE(axis->min(), from);
        QCOMPARE(axis->max(), to);

        // A legend entry hides its curve, and the readout leaves it out.
        QLineSeries* damped = Series(QStringLiteral("Curve_damped"));
        // The marker's clicked signal is emitted directly, as a click on the legend entry would.
        emit Chart()->legend()->markers(damped).front()->clicked();
        QVERIFY(!damped->isVisible());
        // Moving 5 px makes the readout update again.
        QTest::mouseMove(view->viewport(), centre + QPoint(5, 0));
        QTRY_COMPARE(readout->text().count(QStringLiteral(" дБ")), 3);

        // The context menu saves the plot as PNG and as SVG.
        QTemporaryDir folder;
        // Index of the menu action, file name and the file's leading bytes: the PNG signature or
        // the XML declaration.
        const struct {
            int action;
            QString file;
            QByteArray start;
        } saves[] = {{2, QStringLiteral("plot.png"), QByteArray("\x89PNG")},
                     {3, QStringLiteral("plot.svg"), QByteArray("<?xml")}};
        for (const auto& save : saves) {
            // Each save takes its path from this queue.
            f.platform->save_paths.push_back(folder.filePath(save.file));
            // The file is read straight after sendEvent, so the menu must run modally: the timer
            // fires inside its event loop, triggers the action and closes the menu, letting
            // sendEvent return. With no popup active it does nothing and the file check fails.
            QTimer::singleShot(100, [&save] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                menu->actions().value(save.action)->trigger();
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, centre, view->viewport()->mapToGlobal(centre));
            QApplication::sendEvent(view->viewport(), &event);
            QFile file(folder.filePath(save.file));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(save.file));
            QVERIFY(file.readAll().startsWith(save.start));
        }
        // Two save requests in all, the second with suffix svg.
        QCOMPARE(f.platform->save_requests.size(), std::size_t(2));
        QCOMPARE(f.platform->save_requests[1].default_suffix, QStringLiteral("svg"));
    }

    // Each key of the window, pressed wherever the focus is in it.
    void keys_do_what_the_help_says_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Key_effect>("effect");
        QTest::addColumn<int>("tab");  // the tab shown after it, from the first; -1: no matter
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << Key_effect::Help << 0;
        QTest::newRow("F9") << int(Qt::Key_F9) << 0 << Key_effect::Calculate << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << Key_effect::Close << -1;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier) << Key_effect::Close << -1;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << Key_effect::Tab << 1;
        // Ctrl+Shift+Tab from the first tab wraps round to the last, index 4.
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << Key_effect::Tab << 4;
        QTest::newRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << Key_effect::Tab << 1;
        // Alt with a Cyrillic letter chooses a tab directly; the code is that letter's Unicode
        // value.
        QTest::newRow("Alt+Н") << 0x041d << int(Qt::AltModifier) << Key_effect::Tab << 1;
        QTest::newRow("Alt+Ч") << 0x0427 << int(Qt::AltModifier) << Key_effect::Tab << 2;
        QTest::newRow("Alt+Х") << 0x0425 << int(Qt::AltModifier) << Key_effect::Tab << 3;
        QTest::newRow("Alt+Ы") << 0x042b << int(Qt::AltModifier) << Key_effect::Tab << 4;
    }
    void keys_do_what_the_help_says() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(Key_effect, effect);
        QFETCH(int, tab);
        Open_on();
        Activate_analysis();
        // Every row starts on the first tab with the chart focused.
        Tabs()->setCurrentIndex(0);
        f.In_analysis(QStringLiteral("Response_chart"))->setFocus();
        // For F9 a field is changed first, so the window is out of date and only Calculate can
        // bring it back.
        if (effect == Key_effect::Calculate) f.Edit(1)->setText(With_decimal_separator(QStringLiteral("7,5")));
        QTemporaryDir program_folder;  // the window's help page beside the program
        QVERIFY(QDir(program_folder.path()).mkdir(QStringLiteral("help")));
        QFile page(program_folder.filePath(QStringLiteral("help/analysis_window.html")));
        // An empty page is enough; F1 only has to open it by its path.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // The program folder now points at the temporary one, where the page was made.
        f.platform->application_folder = program_folder.path();
        f.platform->log.clear();
        // Out of date, nothing in the greyed window has the focus: the keys still work.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : f.Analysis_window();
        QCOMPARE(focus->window(), f.Analysis_window());
        // Press sends the row's key and modifiers to that widget.
        Press(focus, key, Qt::KeyboardModifiers(modifiers));
        switch (effect) {
            case Key_effect::Help:
                // F1 must log exactly one request: the page's file opened as a document.
                QCOMPARE(f.platform->log, QStringList(QStringLiteral("document: ") + page.fileName()));
                break;
            case Key_effect::Calculate:
                QVERIFY(f.window->findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());  // Calculate ran
                QVERIFY(Content_enabled());
                QVERIFY(!Plot_greyed());
                Compare_figures(Read_figures(Verdict_lines().front()), Check_figures(Engine()), QStringLiteral("F9"));
                break;
            // Closing may be deferred, so QTRY waits for the window to hide.
            case Key_effect::Close: QTRY_VERIFY(!f.Analysis_window()->isVisible()); break;
            case Key_effect::Tab: break;
        }
        if (tab >= 0) QCOMPARE(Tabs()->currentIndex(), tab);
        // Apart from F9, no question may be left unanswered.
        if (effect != Key_effect::Calculate) QCOMPARE(f.platform->unanswered, QStringList());
        // Alt+А comes back to the first tab.
        if (effect == Key_effect::Tab) {
            // Alt with the alphabet's first letter returns to tab 0 from wherever the row left it.
            Press(QApplication::focusWidget(), 0x0410, Qt::AltModifier);
            QCOMPARE(Tabs()->currentIndex(), 0);
        }
    }

    // A field changed: nothing the window shows stands for it any more, until the next Calculate.
    void edited_field_makes_the_window_out_of_date() {
        Open_on();
        // ESR is set first, so the verdict saved below includes it and must come back unchanged
        // after Calculate.
        f.In_analysis<QDoubleSpinBox>(QStringLiteral("Esr"))->setValue(0.05);
        const QStringList verdict = Verdict_lines();
        // Any edit of a field, before any Calculate, must put the window out of date at once.
        f.Edit(2)->setText(With_decimal_separator(QStringLiteral("0,05")));
        QCOMPARE(Verdict_lines(), QStringList(QStringLiteral("Исходные данные изменены — нажмите F9")));
        QCOMPARE(Verdict_sign(), QStringLiteral("сообщение"));
        QVERIFY(!Content_enabled());
        QVERIFY(Plot_greyed());
        // Simulation is refused too while out of date.
        QVERIFY(!f.In_analysis<QPushButton>(QStringLiteral("Simulate"))->isEnabled());
        Save_screenshot(f.Analysis_window(), "out_of_date");
        // Edited back, it stays out of date: only Calculate analyses.
        f.Edit(2)->setText(With_decimal_separator(QStringLiteral("0,04")));
        // Restoring the old text does not restore the state.
        QVERIFY(!Content_enabled());
        f.Calculate();
        QVERIFY(Content_enabled());
        QVERIFY(!Plot_greyed());
        QCOMPARE(Verdict_lines(), verdict);
        // Opening the window later analyses the fields as they are, out of date or not.
        f.Analysis_window()->close();
        // Edited while the window is closed.
        f.Edit(2)->setText(With_decimal_separator(QStringLiteral("0,05")));
        // Opening from the menu analyses the current fields, here with the new target 0,05 V.
        f.Action(QStringLiteral("Menu_Filter_analysis"))->trigger();
        QVERIFY(Content_enabled());
        QVERIFY(Verdict_lines().front().contains(With_decimal_separator(QStringLiteral("заданной 0,05 В"))));
    }

    // Tab and Shift+Tab leave every table; the arrows move inside it.
    void tab_leaves_each_table_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("table");
        QTest::newRow("Номиналы") << 1 << "Values_table";
        QTest::newRow("Число звеньев") << 2 << "Links_table";
        // Row names are the tab titles; the number is the tab's index.
        QTest::newRow("Переходный процесс") << 3 << "Transient_figures";
    }
    void tab_leaves_each_table() {
        QFETCH(int, tab);
        QFETCH(QString, table);
        Open_on();
        Activate_analysis();
        Tabs()->setCurrentIndex(tab);
        auto* view = f.In_analysis<QTableWidget>(table);
        // Before a simulation the figures table may have fewer than two rows, and the Down key
        // needs a second row to move to.
        if (view->rowCount() < 2) view->setRowCount(2);  // the figures before a simulation
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            view->setFocus();
            // Each round starts at the top-left cell, with the focus in the table.
            view->setCurrentCell(0, 0);
            QTRY_VERIFY(view->hasFocus());
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(view->currentRow(), 1);
            // Backtab is sent with Shift, as Shift+Tab makes it.
            QTest::keyClick(view, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // The focus must leave the table yet stay in the analysis window.
            QVERIFY2(!view->hasFocus(), qPrintable(table));
            QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == f.Analysis_window());
        }
    }

    // The plot from the keyboard: a focus frame, + and − zoom, the arrows pan,
    // Home resets; the menu key opens the menu at the plot's centre.
    void plot_from_the_keyboard() {
        Open_on();
        Activate_analysis();
        QChartView* view = Chart_view();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        // The focus frame is checked by colour: the pixel one in from the left edge, halfway down,
        // must be the palette's Highlight.
        const QImage framed = view->grab().toImage();
        QVERIFY(framed.pixelColor(1, view->height() / 2) == view->palette().color(QPalette::Highlight));
        QLogValueAxis* axis = Frequency_axis();
        const double from = axis->min(), to = axis->max();
        // + narrows both ends of the range.
        QTest::keyClick(view, Qt::Key_Plus);
        QVERIFY(axis->min() > from && axis->max() < to);
        const double zoomed_from = axis->min();
        // Left moves the view to lower frequencies, so the minimum falls.
        QTest::keyClick(view, Qt::Key_Left);
        QVERIFY(axis->min() < zoomed_from);
        // − zooms out, then Home must give back exactly the starting range, whatever zoom and pan
        // came before.
        QTest::keyClick(view, Qt::Key_Minus);
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(axis->min(), from);
        QCOMPARE(axis->max(), to);

        QPoint opened_at;
        // As in plot_zooms_reads_and_saves, the timer runs inside the menu's event loop; here it
        // records where the menu opened.
        QTimer::singleShot(100, [&opened_at] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                opened_at = menu->pos();
                menu->close();
            }
        });
        // A keyboard context-menu event at the view's corner; the menu must still open near the
        // plot's centre.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), view->viewport()->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(view->viewport(), &event);
        // The plot centre mapped chart → scene → view → global, the same space as the menu's
        // position.
        const QPoint centre = view->viewport()->mapToGlobal(
            view->mapFromScene(Chart()->mapToScene(Chart()->plotArea().center())));
        // Within 40 px Manhattan distance.
        QVERIFY2((opened_at - centre).manhattanLength() < 40,
                 qPrintable(QStringLiteral("%1,%2").arg(opened_at.x()).arg(opened_at.y())));
    }

    // Zoomed to a narrow band, the frequency axis keeps at least three labels; the target line and the
    // markers stay inside the plot, and so does every line of the saved SVG.
    void zoomed_plot_labels_and_clips_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QStringList>("labels");  // empty: at least three, whatever they are
        // The narrow bands must be labelled with round numbers: for 50 to 120 Hz the labels read
        // 60, 80, 100 and 120.
        QTest::newRow("50-120 Hz") << 50.0 << 120.0 << QStringList({"60", "80", "100", "120"});
        QTest::newRow("70-400 Hz") << 70.0 << 400.0 << QStringList({"100", "200", "300", "400"});
        QTest::newRow("130-150 Hz") << 130.0 << 150.0 << QStringList({"130", "140", "150"});
        // 0 marks the whole range, left as the window opened it.
        QTest::newRow("whole range") << 0.0 << 0.0 << QStringList();
    }
    void zoomed_plot_labels_and_clips() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QStringList, labels);
        Open_on();
        if (from > 0) {
            // Both axes are set directly, as a zoom would leave them.
            Frequency_axis()->setRange(from, to);
            Gain_axis()->setRange(-30, 15);
        }
        const QStringList shown = Frequency_labels();
        // At least three labels, whatever the range.
        QVERIFY2(shown.size() >= 3, qPrintable(shown.join(u' ')));
        if (!labels.isEmpty()) QCOMPARE(shown, labels);
        // Every label must follow the window's number rule.
        for (const QString& label : shown) QVERIFY2(Written_the_windows_way(label), qPrintable(label));
        if (from > 0) Save_screenshot(Chart_view(), from == 50 ? "zoomed_50_120" : "zoomed");

        // The target line spans the plot, not the whole range.
        const QList<QPointF> target = Series(QStringLiteral("Target_line"))->points();
        // When there is a target line its ends must be the axis's visible bounds, not the whole
        // range.
        if (!target.isEmpty()) {
            QCOMPARE(target.front().x(), Frequency_axis()->min());
            QCOMPARE(target.back().x(), Frequency_axis()->max());
        }

        // The SVG: every point of every line lies in the plot.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plot.svg"));
        f.platform->save_paths.push_back(path);
        // Action 3 saves as SVG, as in plot_zooms_reads_and_saves.
        QTimer::singleShot(100, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            menu->actions().value(3)->trigger();
            menu->close();
        });
        const QPoint centre = Chart()->plotArea().center().toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, Chart_view()->viewport()->mapToGlobal(centre));
        QApplication::sendEvent(Chart_view()->viewport(), &event);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        // With the screenshot folder set, the 50–120 Hz SVG is kept beside the pictures.
        if (const QString copy = qEnvironmentVariable("QUIMBRELL_SCREENSHOT_FOLDER"); !copy.isEmpty() && from == 50)
            QFile::copy(path, copy + QStringLiteral("/zoomed_50_120.svg"));
        // The plot area mapped into view coordinates and widened by 1 px on each side; the SVG's
        // coordinates are compared with it, so the export must be drawn in the view's coordinates.
        const QRectF plot = QRectF(Chart_view()->mapFromScene(Chart()->mapToScene(Chart()->plotArea())).boundingRect())
                                .adjusted(-1, -1, 1, 1);
        // Strokes of the curves and the target line; polylines in any other colour are not
        // checked.
        const QStringList line_colours = {"#d01818", "#1f5fd0", "#178a2a", "#8a3cc8", "#c07000"};
        QXmlStreamReader reader(svg);
        int lines = 0;
        QString stroke;  // of the enclosing group, as the generator writes it
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement) continue;
            const QXmlStreamAttributes attributes = reader.attributes();
            // stroke keeps the value of the last group opened and is not reset when a group ends.
            if (reader.name() == QLatin1String("g")) stroke = attributes.value(QLatin1String("stroke")).toString();
            if (reader.name() != QLatin1String("polyline") || !line_colours.contains(stroke, Qt::CaseInsensitive))
                continue;
            ++lines;
            // points holds space-separated "x,y" pairs; each must lie inside the widened plot.
            for (const QString& pair : attributes.value(QLatin1String("points")).toString().split(u' ', Qt::SkipEmptyParts)) {
                const QStringList xy = pair.split(u',');
                const QPointF point(xy.value(0).toDouble(), xy.value(1).toDouble());
                QVERIFY2(plot.contains(point), qPrintable(QStringLiteral("%1 at %2,%3 outside %4,%5 %6x%7")
                                                              .arg(stroke)
                                                              .arg(point.x())
                                                              .arg(point.y())
                                                              .arg(plot.x())
                                                              .arg(plot.y())
                                                              .arg(plot.width())
                                                              .arg(plot.height())));
            }
        }
        QVERIFY2(lines >= 4, qPrintable(QString::number(lines)));  // the curves and the target line, at least
    }

    // One rule for every number: the locale's separator, "−", no grouping; inductances from 1000 мГн on in Гн.
    void numbers_and_units_the_windows_way() {
        Open_on();
        Set_fields({"250", "0,05", "300", "0,15", "100", "2", "2"});  // a valve amplifier's supply: 1,061 Гн chokes
        f.Calculate();
        // An axis.
        const QStringList gains = Gain_axis()->categoriesLabels();
        // The default gain axis must include 0 and at least one negative label, which must start
        // with "−".
        QVERIFY(gains.contains(QStringLiteral("0")));
        QVERIFY2(std::any_of(gains.begin(), gains.end(), [](const QString& g) { return g.startsWith(Minus()); }),
                 qPrintable(gains.join(u' ')));
        // A narrow range forces half-decibel steps: "0" and "−0,5" must be among the labels.
        Gain_axis()->setRange(-1.5, 1.5);
        const QStringList fine = Gain_axis()->categoriesLabels();
        QVERIFY2(fine.contains(QStringLiteral("0")) && fine.contains(Minus() + With_decimal_separator(QStringLiteral("0,5"))),
                 qPrintable(fine.join(u' ')));
        for (const QString& label : gains + fine) QVERIFY2(Written_the_windows_way(label), qPrintable(label));
        // A readout, far up the frequency axis.
        f.In_analysis<QToolButton>(QStringLiteral("Reset_zoom"))->click();
        // Three px in from the right edge and 20 down, at the high-frequency end, where the test
        // expects a negative gain.
        const QPoint right = Chart()->plotArea().topRight().toPoint() + QPoint(-3, 20);
        QTest::mouseMove(Chart_view()->viewport(), right);
        auto* readout = f.In_analysis<QLabel>(QStringLiteral("Readout"));
        QTRY_VERIFY(readout->text().contains(QStringLiteral(" Гц: ")));
        QVERIFY2(readout->text().contains(Minus()) && Written_the_windows_way(readout->text()),
                 qPrintable(readout->text()));
        // The readout's first number is its frequency and must exceed 1000, written without
        // grouping.
        QVERIFY(Read_figures(readout->text()).values.front() > 1000);
        // A table and the verdict, with their units.
        auto* values = f.In_analysis<QTableWidget>(QStringLiteral("Values_table"));
        // Chokes of 1,061 Гн cross the 1000 мГн line, so the caption switches to Гн.
        QCOMPARE(values->item(0, 0)->text(), QStringLiteral("Индуктивность дросселя, Гн"));
        QCOMPARE(values->item(0, 1)->text(), With_decimal_separator(QStringLiteral("1,061")));
        QVERIFY2(Verdict_lines().front().contains(QStringLiteral(" Гн, ")), qPrintable(Verdict_lines().front()));
        QVERIFY(!Verdict_lines().front().contains(QStringLiteral("мГн")));
        // Every value cell must follow the number rule.
        for (int r = 0; r < values->rowCount(); ++r)
            for (int c = 1; c < values->columnCount(); ++c)
                if (values->item(r, c)) QVERIFY2(Written_the_windows_way(values->item(r, c)->text()), qPrintable(values->item(r, c)->text()));
        QCOMPARE(f.In_analysis<QTableWidget>(QStringLiteral("Links_table"))->horizontalHeaderItem(1)->text(),
                 QStringLiteral("L, Гн"));
        // Every legend entry has its unit.
        for (QAbstractSeries* series : Chart()->series())
            if (Chart()->legend()->markers(series).value(0)->isVisible())
                QVERIFY2(series->name().contains(QStringLiteral(" дБ")), qPrintable(series->name()));
        Save_screenshot(f.Analysis_window(), "valve_supply_response");
        Tabs()->setCurrentIndex(1);
        Save_screenshot(f.Analysis_window(), "valve_supply_values");
    }

    // The window's hints go to its own status bar.
    void hints_in_its_own_status_bar() {
        Open_on();
        Activate_analysis();
        auto* save = f.In_analysis<QPushButton>(QStringLiteral("Save_netlist"));
        // Hovering the save button must put its status tip into the analysis window's own bar.
        QTest::mouseMove(save);
        QTRY_COMPARE(f.In_analysis<QStatusBar>(QStringLiteral("Analysis_status_bar"))->currentMessage(),
                     save->statusTip());
    }

    void size_and_place_are_remembered() {
        Open_on();
        QWidget* analysis = f.Analysis_window();
        // A size and place away from the default.
        analysis->setGeometry(QRect(120, 90, 760, 540));
        QTRY_COMPARE(analysis->size(), QSize(760, 540));
        analysis->close();
        // The main window is closed and opened anew too, so the geometry must outlive both window
        // objects.
        f.Close();
        f.Open();
        f.Press_F7();
        analysis = f.Analysis_window();
        QVERIFY(QTest::qWaitForWindowExposed(analysis));
        // Reopened with F7, the window must come back at exactly the same geometry.
        QCOMPARE(analysis->geometry(), QRect(120, 90, 760, 540));
    }
};

// The application is set up as the program does before QTest runs the slots; qExec also takes
// QTest's own command-line options.
int main(int argc, char** argv) {
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    Window_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
