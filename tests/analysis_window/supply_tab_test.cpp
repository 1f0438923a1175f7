// SPDX-License-Identifier: MIT
// The tab "Выпрямитель": the child's arguments for each control; the
// estimate and "Подставить в поля" against quimbrell-calc --supply's own
// texts; a real supply run whose figures are its answer's; every way of
// stopping a run leaving no child; the failure messages; the settings
// remembered and taken from the program's side; the design sheet of a design
// with a supply, its run waited for or cancelled.
#include "analysis_fixture.h"
#include "app/application_shell.h"
#include "fake_calculator.h"
#include "analysis_window/supply_settings.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Every test function shares this one fixture: init opens a fresh main window on it and cleanup
// closes that window, so no window survives from one test function to the next.
Analysis_fixture f;
// Used both as the wait for a calculator started directly and as the QTRY limit on real runs
// through the window.
constexpr int Run_timeout_ms = 60000;  // a simulation on a busy machine

// The valve amplifier's supply: 320 V at 0.15 A, two phases, two links.
const QStringList Valve_texts = {"10", "0,01", "320", "0,15", "50", "2", "2"};
// A three-phase bridge: 500 V at 2 A, six pulses.
const QStringList Bridge6_texts = {"5", "0,05", "500", "2", "50", "6", "2"};

// The analysis window on the texts (the three-link example without them), at the tab.
void Open_tab(const QStringList& texts = {}) {
    // With no texts, the three-link example is loaded from the menu. Otherwise each of the seven
    // texts goes into fields 1 to 7 with its comma turned into the expected separator, so the list
    // must hold at least seven items.
    if (texts.isEmpty())
        f.Load(QStringLiteral("Menu_Three_cascades"));
    else
        for (int n = 1; n <= 7; ++n) f.Edit(n)->setText(With_separator(texts[n - 1]));
    // The design must be calculated, with its results shown, before F7. A failed QVERIFY here only
    // leaves this helper: the failure is recorded, but the calling test carries on.
    f.Calculate();
    QVERIFY(f.Results_visible() == true);
    f.Press_F7();
    QVERIFY(f.Analysis_window());
    // The window must be exposed before the tab is switched and its buttons are clicked, or the
    // mouse clicks could reach a window that is not yet shown.
    QVERIFY(QTest::qWaitForWindowExposed(f.Analysis_window()));
    // Switches to the tab by its widget, not by its index, so the order of the tabs does not
    // matter.
    f.In_analysis<QTabWidget>(QStringLiteral("Analysis_tabs"))->setCurrentWidget(f.In_analysis(QStringLiteral("Supply_tab")));
}

// Looks a part up by object name in the analysis window. It returns null, with a warning, when the
// window or the part is absent.
template <typename T = QWidget>
T* Part(const char* name) { return f.In_analysis<T>(QString::fromLatin1(name)); }
QString Status() { return Part<QLabel>("Supply_status")->text(); }
QTableWidget* Figures() { return Part<QTableWidget>("Supply_figures"); }
// The mouse click lands at the button's centre, as a user's would. A disabled button ignores it.
void Click(const char* name) { QTest::mouseClick(Part<QPushButton>(name), Qt::LeftButton); }

// Sets a control by its object name: a spin box to the number, a combo box
// to the item of that text, a check box to "да"/"нет", an edit to the text.
void Set(const QString& name, const QString& value) {
    QWidget* control = f.In_analysis(name);
    if (auto* box = qobject_cast<QDoubleSpinBox*>(control))
        box->setValue(value.toDouble());
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentIndex(combo->findText(value));
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(value == QLatin1String("да"));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(With_separator(value));
    else
        QFAIL(qPrintable(QStringLiteral("no control ") + name));
}
// "Name=value" pairs.
void Set_all(const QStringList& settings) {
    // Each setting is split at its first '=' only, so "Diode_model=IS=1e-8 n=2" sets Diode_model
    // to "IS=1e-8 n=2". A setting with no '=' gets indexOf -1, which gives the whole text as both
    // name and value.
    for (const QString& setting : settings) {
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        Set(setting.left(equals), setting.mid(equals + 1));
    }
}

// Rectifier and reservoir settings of the valve supply. The 47 in the capacitance box reaches the
// child as 4,7e-05, as the "reservoir 47 uF" row shows.
const QStringList Valve_settings = {"Rectifier=Двухполупериодный со средней точкой", "Reservoir_capacitance=47"};

// A run has ended, whether it succeeded, failed or was cancelled, when Simulate is enabled again
// and both the progress bar and Cancel are hidden. The tests wait on this with QTRY.
bool Idle() {
    return Part<QPushButton>("Supply_simulate")->isEnabled() && !Part("Supply_progress")->isVisible() &&
           !Part("Supply_cancel")->isVisible();
}

// Maps each figure's label in column 0 to its text in column 1. If a label repeats, the later
// row's text wins.
QMap<QString, QString> Shown_figures() {
    QMap<QString, QString> rows;
    for (int r = 0; r < Figures()->rowCount(); ++r) rows[Figures()->item(r, 0)->text()] = Figures()->item(r, 1)->text();
    return rows;
}

// A figure as the window writes it: four significant digits (below 1000), the separator.
QString Four(double value) { return With_separator(QString::number(value, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','))); }

// The child's arguments with these supply options among the fixed ones.
QStringList Arguments_with(const QStringList& supply_options) {
    // The whole expected command line, in order: the separator, --supply, the tab's options (each
    // with its comma as the separator), the fixed design options, then "--" and the seven field
    // texts the child gets for the three-link example. With "," as separator, the second field
    // reads "0,04".
    const QString s = Expected_separator();
    QStringList arguments = {"--decimal-separator", s, "--supply"};
    for (const QString& option : supply_options) arguments << With_separator(option);
    arguments << QStringList{"--variant", "design", "--series", "E12", "--choke-resistance", "0", "--esr", "0",
                             "--format", "json", "--waveforms", "--max-points", "8000", "--progress", "--",
                             "7", "0" + s + "04", "50", "3", "100", "2", "3"};
    return arguments;
}

// Bytes that are not a JSON object give an empty object, so every value read from it afterwards is
// empty or zero.
QJsonObject Read_json(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

// Runs the calculator itself, as a user would at the command line.
QJsonObject Calculator_answer(const QStringList& arguments) {
    // The program folder's calculator, run with no window in between. A timeout or a nonzero exit
    // only warns: its output is still parsed, and the failure shows up later as empty fields.
    QProcess calculator;
    calculator.start(QStringLiteral(QUIMBRELL_PROGRAM_FOLDER "/quimbrell-calc"), arguments);
    if (!calculator.waitForFinished(Run_timeout_ms) || calculator.exitCode() != 0) qWarning("the calculator failed");
    return Read_json(calculator.readAllStandardOutput());
}

// The four ways a running simulation can be ended, one data row each.
enum class Stop { Close_window, Cancel_button, Calculate, Destroy_window };

// The design sheet's text, as pdftotext reads it.
QString Pdf_text(const QString& pdf) {
    // The "-" argument makes pdftotext write to standard output. simplified() turns line breaks
    // and runs of spaces into single spaces, so a phrase broken across lines on the sheet still
    // matches.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    reader.waitForFinished(30000);
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

}  // namespace

class Supply_tab_test : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The tab's remembered group is cleared before the window opens, so each test starts from
        // the defaults and no test inherits another's settings.
        QSettings(QStringLiteral("Quimbrell"), QStringLiteral("Quimbrell")).remove(QStringLiteral("Supply_tab"));
        f.Open();
        QVERIFY(f.window);
    }
    void cleanup() { f.Close_checked(); }

    // Each control reaches the child as the command line's option.
    void child_gets_each_control_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("options");
        // The zero winding resistance and leakage appear in every row that leaves them unset. They
        // sit after the voltage options and before the capacitance and diode options.
        const QStringList fixed = {"--winding-resistance", "0", "--leakage-inductance", "0"};
        // The defaults: bridge, automatic secondary voltage and a silicon diode. No
        // --mains-frequency or --reservoir-capacitance appears.
        QTest::newRow("as first opened")
            << QStringList() << QStringList{"--rectifier", "bridge", "--secondary-voltage", "auto"} + fixed + QStringList{"--diode", "silicon"};
        // The spin box is set with a dot. The child gets the value with the expected separator,
        // and "auto" gives way to the number.
        QTest::newRow("centre-tap, 236,5 V")
            << QStringList{"Rectifier=Двухполупериодный со средней точкой", "Auto_voltage=нет", "Secondary_voltage=236.5"}
            << QStringList{"--rectifier", "centre-tap", "--secondary-voltage", "236,5"} + fixed + QStringList{"--diode", "silicon"};
        // Mains frequency appears only in this row, which changes it. The option goes right after
        // the secondary voltage, and the order counts because the lists are compared whole.
        QTest::newRow("mains 60 Hz")
            << QStringList{"Mains_frequency=60"}
            << QStringList{"--rectifier", "bridge", "--secondary-voltage", "auto", "--mains-frequency", "60"} + fixed + QStringList{"--diode", "silicon"};
        // Leakage is typed in millihenries and passed in henries: 2.5 becomes 0,0025.
        QTest::newRow("winding 1,5 Ohm, leakage 2,5 mH")
            << QStringList{"Winding_resistance=1.5", "Leakage_inductance=2.5"}
            << QStringList{"--rectifier", "bridge", "--secondary-voltage", "auto", "--winding-resistance", "1,5",
                           "--leakage-inductance", "0,0025", "--diode", "silicon"};
        // Capacitance is typed in microfarads and passed in farads: 47 becomes 4,7e-05, placed
        // just before the diode option.
        QTest::newRow("reservoir 47 uF")
            << QStringList{"Reservoir_capacitance=47"}
            << QStringList{"--rectifier", "bridge", "--secondary-voltage", "auto"} + fixed +
                   QStringList{"--reservoir-capacitance", "4,7e-05", "--diode", "silicon"};
        QTest::newRow("Schottky")
            << QStringList{"Diode=Шоттки"}
            << QStringList{"--rectifier", "bridge", "--secondary-voltage", "auto"} + fixed + QStringList{"--diode", "schottky"};
        // A model of one's own replaces --diode with --diode-model and passes the typed text as
        // one argument, spaces included.
        QTest::newRow("a model of one's own")
            << QStringList{"Diode=Своя модель…", "Diode_model=IS=1e-8 n=2 RS=0,1 BV=600"}
            << QStringList{"--rectifier", "bridge", "--secondary-voltage", "auto"} + fixed +
                   QStringList{"--diode-model", "IS=1e-8 n=2 RS=0,1 BV=600"};
    }
    void child_gets_each_control() {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, options);
        // The script writes each argument on its own line and exits with code 3, so the run ends
        // at once. Splitting with SkipEmptyParts drops the empty piece after the last newline.
        const Fake_calculator calculator(f, "for a in \"$@\"; do echo \"$a\"; done > \"$folder/arguments\"\nexit 3\n");
        Open_tab();
        Set_all(settings);
        Click("Supply_simulate");
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
        QCOMPARE(calculator.Read("arguments").split(u'\n', Qt::SkipEmptyParts), Arguments_with(options));
        // A failed run's status names the exit code, here 3.
        QVERIFY(Status().contains(QStringLiteral("кодом 3")));
    }

    // "Оценить" gives the calculator's own field texts at once; "Подставить
    // в поля" types them into the first and third fields and calculates.
    void estimate_fills_the_fields() {
        Open_tab(Valve_texts);
        Set_all(Valve_settings + QStringList{"Auto_voltage=нет", "Secondary_voltage=240"});
        Click("Supply_estimate");
        const QString s = Expected_separator();
        // The same inputs as the tab, given straight to the calculator: centre-tap, 240 V, the 47
        // µF as 4,7e-05 farads, and the seven field texts after "--". Its "fields" object holds
        // the texts the estimate must quote.
        const QJsonObject fields =
            Calculator_answer(QStringList{"--decimal-separator", s, "--supply", "--rectifier", "centre-tap",
                                          "--secondary-voltage", "240", "--reservoir-capacitance",
                                          With_separator("4,7e-05"), "--format", "json", "--"} +
                              f.Edit_texts())
                .value(QLatin1String("fields"))
                .toObject();
        const QString ripple_in = fields.value(QLatin1String("ripple_in")).toString();
        const QString dc = fields.value(QLatin1String("dc")).toString();
        // Empty texts would mean the direct run failed. Without this check, the comparison below
        // could pass on empty strings.
        QVERIFY(!ripple_in.isEmpty() && !dc.isEmpty());
        QVERIFY2(Part<QLabel>("Supply_estimate_text")->text().contains(
                     QStringLiteral("«Амплитуда пульсации на входе» %1, «Постоянное входное напряжение» %2.").arg(ripple_in, dc)),
                 qPrintable(Part<QLabel>("Supply_estimate_text")->text()));

        const QStringList before = f.Edit_texts();
        Click("Supply_apply_fields");
        // Field 1 takes the input ripple and field 3 the DC voltage. Field 2 (index 1) and fields
        // 4 to 7 (mid(3)) must keep their earlier texts.
        QCOMPARE(f.Edit(1)->text(), ripple_in);
        QCOMPARE(f.Edit(3)->text(), dc);
        QCOMPARE(f.Edit_texts().mid(3), before.mid(3));
        QCOMPARE(f.Edit(2)->text(), before[1]);
        QVERIFY(f.Results_visible() == true);  // calculated
        // The analysis content enabled means the window has taken in the new calculation.
        QVERIFY(f.In_analysis(QStringLiteral("Analysis_content"))->isEnabled());  // and analysed again
    }

    // The real engine: what the tab shows is the calculator's answer.
    void real_run_shows_the_answer_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("picture");
        // The picture names are used only when screenshots are asked for through the environment.
        QTest::newRow("valve, centre-tap, 47 uF") << Valve_texts << Valve_settings << QStringLiteral("supply_valve.png");
        QTest::newRow("three-phase bridge") << Bridge6_texts
                                            << QStringList{"Winding_resistance=0.5", "Leakage_inductance=1"}
                                            << QStringLiteral("supply_bridge6.png");
    }
    void real_run_shows_the_answer() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, settings);
        QFETCH(QString, picture);
        // The real calculator, its answer kept for the test.
        const Fake_calculator calculator(f, "'" QUIMBRELL_PROGRAM_FOLDER "/quimbrell-calc' \"$@\" > \"$folder/answer\"\n"
                                            "status=$?\ncat \"$folder/answer\"\nexit $status\n");
        Open_tab(texts);
        Set_all(settings);
        Click("Supply_simulate");
        // Checked straight after the click while the real run is still going: progress shown,
        // Cancel active, and the inputs and other buttons disabled so a run's settings cannot
        // change under it.
        QVERIFY(Part("Supply_progress")->isVisible());
        QVERIFY(Part<QPushButton>("Supply_cancel")->isEnabled());
        for (const char* busy : {"Supply_simulate", "Supply_estimate", "Supply_apply_fields", "Rectifier", "Reservoir_capacitance"})
            QVERIFY2(!Part(busy)->isEnabled(), busy);
        // Figures appear only when the run has succeeded, so this waits up to the full run
        // timeout.
        QTRY_VERIFY_WITH_TIMEOUT(Figures()->rowCount() > 0, Run_timeout_ms);
        QVERIFY2(Idle(), qPrintable(Status()));
        const QJsonObject answer = Read_json(calculator.Read("answer").toUtf8());
        const QJsonObject steady = answer.value(QLatin1String("steady")).toObject();
        // The secondary voltage the calculator found in automatic mode. A positive value shows the
        // automatic search took place.
        const double solved = answer.value(QLatin1String("secondary_voltage_solved_v")).toDouble();
        QVERIFY(solved > 0);

        // Four writes 4 significant digits with a comma, then the expected separator. For example,
        // 318.27 gives "318.3" and then "318,3".
        const QMap<QString, QString> shown = Shown_figures();
        QCOMPARE(shown.value(QStringLiteral("Выход: постоянное напряжение")),
                 Four(steady.value(QLatin1String("output_dc_v")).toDouble()) + QStringLiteral(" В"));
        QCOMPARE(shown.value(QStringLiteral("Выход: пульсация (размах)")),
                 Four(steady.value(QLatin1String("output_ripple_pp_v")).toDouble()) + QStringLiteral(" В"));
        QCOMPARE(shown.value(QStringLiteral("Обратное напряжение диода (пик)")),
                 Four(steady.value(QLatin1String("diode_reverse_voltage_peak_v")).toDouble()) + QStringLiteral(" В"));
        QCOMPARE(shown.value(QStringLiteral("Напряжение обмотки (действующее)")),
                 Four(solved) + QStringLiteral(" В, подобрано"));
        // The fourth space-separated word of the diode row must be 1.5 × 1.1 × the peak reverse
        // voltage. A 400 V peak gives 660, shown as "660".
        QCOMPARE(shown.value(QStringLiteral("Диоды: выбрать")).section(QLatin1Char(' '), 3, 3),
                 Four(1.5 * 1.1 * steady.value(QLatin1String("diode_reverse_voltage_peak_v")).toDouble()));
        // The voltage found is written back.
        QCOMPARE(Part<QDoubleSpinBox>("Secondary_voltage")->value(), std::round(solved * 100) / 100);
        // The agreement line speaks of the output as simulated.
        QVERIFY(Part<QLabel>("Supply_agreement")->text().contains(
            Four(steady.value(QLatin1String("output_dc_v")).toDouble()) + QStringLiteral(" В")));
        // Each of the three waveforms must be a line series of that object name with more than 20
        // points. A missing series leaves the pointer null and fails the check.
        for (const char* name : {"Filter_input_voltage", "Supply_output_voltage", "Diode_current"}) {
            QLineSeries* series = nullptr;
            for (QAbstractSeries* s : Part<QChartView>("Supply_chart")->chart()->series())
                if (s->objectName() == QLatin1String(name)) series = qobject_cast<QLineSeries*>(s);
            QVERIFY(series && series->count() > 20);
        }
        // Screenshots are taken only when QUIMBRELL_SUPPLY_SCREENSHOTS names a folder: first the
        // default span, then "Включение" under a switch_on_ prefix.
        if (const QString folder = qEnvironmentVariable("QUIMBRELL_SUPPLY_SCREENSHOTS"); !folder.isEmpty()) {
            f.Analysis_window()->resize(1200, 960);
            QTest::qWait(300);  // the chart lays its labels out later
            f.Analysis_window()->grab().save(folder + QLatin1Char('/') + picture);
            Set("Supply_span", QStringLiteral("Включение"));
            QTest::qWait(300);
            f.Analysis_window()->grab().save(folder + QStringLiteral("/switch_on_") + picture);
        }
    }

    // However a run is stopped, the child is gone and the tab is ready again.
    void stopping_ends_the_child_data() {
        QTest::addColumn<Stop>("stop");
        QTest::newRow("closing the window") << Stop::Close_window;
        QTest::newRow("Отмена") << Stop::Cancel_button;
        QTest::newRow("a new Calculate") << Stop::Calculate;
        QTest::newRow("the window destroyed") << Stop::Destroy_window;
    }
    // Each row stops the slow script in its own way. The child must then be gone, reaped rather
    // than left as a zombie, within 200 ms.
    void stopping_ends_the_child() {
        QFETCH(Stop, stop);
        const Fake_calculator calculator(f, Slow_script);
        Open_tab();
        Click("Supply_simulate");
        // The script writes its pid before its first progress line. Progress reaches 2 only when i
        // reaches 6, about 0.6 s in, so by then the pid file surely exists and the child is
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(Part<QProgressBar>("Supply_progress")->value() >= 2, 20000);
        const pid_t child = calculator.Pid();
        QVERIFY(child > 0 && !Gone(child));
        switch (stop) {
            case Stop::Close_window: f.Analysis_window()->close(); break;
            case Stop::Cancel_button: Click("Supply_cancel"); break;
            case Stop::Calculate: f.Calculate(); break;
            // Destroying the main window must end the child at once. The test returns straight
            // away and reads no status.
            case Stop::Destroy_window:
                f.window.reset();
                QVERIFY(Gone(child));
                return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(Gone(child), 200);
        // Closing, Cancel and a new calculation all end in the same cancelled status, with no
        // figures.
        QTRY_COMPARE(Status(), QStringLiteral("Моделирование отменено."));
        QVERIFY(Idle());
        QCOMPARE(Figures()->rowCount(), 0);
    }

    // A failing calculator, or a diode model the calculator would refuse:
    // one message in the tab, nothing on the terminal.
    void failure_gives_the_message_data() {
        QTest::addColumn<QByteArray>("script");
        // The empty model rows keep silicon and run the script. The model rows use not_run.
        QTest::addColumn<QString>("model");  // the diode model typed; empty: silicon
        QTest::addColumn<QString>("message");
        // A JSON message on standard output with a nonzero exit is quoted after the fixed prefix.
        QTest::newRow("the calculator's own message")
            << QByteArray("printf '{\"message\": \"ngspice не смог рассчитать схему: «singular matrix».\"}\\n'\nexit 1\n")
            << QString() << QStringLiteral("Моделирование не выполнено. ngspice не смог рассчитать схему: «singular matrix».");
        // With no answer, the exit code and the last line of standard error make up the message.
        QTest::newRow("exit 2")
            << QByteArray("echo 'secondary-voltage step 1: 12 V gives 3 V at the output' >&2\nexit 2\n") << QString()
            << QStringLiteral("Моделирование не выполнено: программа quimbrell-calc завершилась с кодом 2; её последнее "
                              "сообщение: «secondary-voltage step 1: 12 V gives 3 V at the output».");
        // Valid JSON lacking the expected parts counts as an answer that cannot be read.
        QTest::newRow("not an answer") << QByteArray("echo '{\"rectifier\": {}}'\n") << QString()
                                       << QStringLiteral("Моделирование не выполнено: ответ программы quimbrell-calc не "
                                                         "удалось прочитать.");
        // The script marks that it ran. For a refused model, the "ran" file must not exist, which
        // proves the window rejected the model before starting anything.
        const QByteArray not_run = "touch \"$folder/ran\"\nexit 1\n";
        QTest::newRow("model: RS missing") << not_run << QStringLiteral("IS=1e-8 N=2")
                                           << QStringLiteral("Модель диода: не указан параметр RS. Нужны IS, N и RS, "
                                                             "можно также BV, CJO и TT, каждый один раз.");
        QTest::newRow("model: unknown name") << not_run << QStringLiteral("IS=1e-8 N=2 RS=1 VJ=0,7")
                                             << QStringLiteral("Модель диода: неизвестный параметр «VJ». Нужны IS, N и "
                                                               "RS, можно также BV, CJO и TT, каждый один раз.");
        QTest::newRow("model: not positive") << not_run << QStringLiteral("IS=1e-8 N=-2 RS=1")
                                             << QStringLiteral("Модель диода: значение N должно быть положительным "
                                                               "числом. Нужны IS, N и RS, можно также BV, CJO и TT, "
                                                               "каждый один раз.");
    }
    void failure_gives_the_message() {
        QFETCH(QByteArray, script);
        QFETCH(QString, model);
        QFETCH(QString, message);
        const Fake_calculator calculator(f, script);
        Open_tab();
        if (!model.isEmpty()) Set_all({QStringLiteral("Diode=Своя модель…"), QStringLiteral("Diode_model=") + model});
        // Standard error is captured only from here on, so output from opening the window and
        // setting the controls does not count. Text() restores the terminal before reading.
        Error_capture terminal;
        Click("Supply_simulate");
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
        QCOMPARE(Status(), message);
        QCOMPARE(Figures()->rowCount(), 0);
        // Read gives a null string when the file cannot be opened, so null means the script never
        // ran.
        QVERIFY(model.isEmpty() || calculator.Read("ran").isNull());  // a refused model starts nothing
        QVERIFY2(terminal.Text().isEmpty(), "the terminal got text");
    }

    // The settings are remembered between runs as the command line's texts,
    // and settings the program keeps before the window exists are the tab's.
    void settings_are_remembered() {
        Open_tab();
        Set_all(Valve_settings + QStringList{"Auto_voltage=нет", "Secondary_voltage=250", "Leakage_inductance=2",
                                             "Diode=Шоттки"});
        const QString s = Expected_separator();
        // The remembered settings, read back as command-line pairs in a fixed order. The leakage
        // of 2 mH comes back as "0<s>002" and 47 µF as "4<s>7e-05". Mains frequency, left at its
        // default, is absent.
        const quimbrell::Setting_pairs pairs =
            quimbrell::Supply_setting_pairs(quimbrell::Remembered_supply_settings(s));
        const quimbrell::Setting_pairs expected = {{"rectifier", "centre-tap"},    {"secondary-voltage", "250"},
                                                   {"winding-resistance", "0"},    {"leakage-inductance", "0" + s + "002"},
                                                   {"reservoir-capacitance", "4" + s + "7e-05"}, {"diode", "schottky"}};
        QCOMPARE(pairs, expected);

        // The main window is closed before the settings are written and reopened after, so the new
        // window starts from what was written.
        f.Close();
        // Settings written from the program's side. The unknown pair must be dropped. The missing
        // capacitance shows as 0, "auto" ticks Auto_voltage, and a diode model selects the third
        // diode item (index 2) with its text.
        quimbrell::Remember_supply_settings(quimbrell::Supply_settings_from_pairs({{"rectifier", "centre-tap"},
                                                                                   {"secondary-voltage", "auto"},
                                                                                   {"mains-frequency", "60"},
                                                                                   {"diode-model", "IS=1e-8 N=2 RS=1"},
                                                                                   {"unknown", "kept out"}}),
                                            s);
        f.Open();
        Open_tab();
        QCOMPARE(Part<QComboBox>("Rectifier")->currentText(), QStringLiteral("Двухполупериодный со средней точкой"));
        QVERIFY(Part<QCheckBox>("Auto_voltage")->isChecked());
        QCOMPARE(Part<QDoubleSpinBox>("Mains_frequency")->value(), 60.0);
        QCOMPARE(Part<QDoubleSpinBox>("Reservoir_capacitance")->value(), 0.0);
        QCOMPARE(Part<QComboBox>("Diode")->currentIndex(), 2);
        QCOMPARE(Part<QLineEdit>("Diode_model")->text(), QStringLiteral("IS=1e-8 N=2 RS=1"));
    }

    // "Лист расчёта (PDF)..." on a design with a supply waits for its run:
    // the figures on the sheet, or — Отмена in the progress — the sheet
    // without them and no child left.
    void design_sheet_waits_for_the_supply_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("says");
        QTest::newRow("the calculator") << false << QStringLiteral("Выход: постоянное напряжение");
        QTest::newRow("Отмена") << true << QStringLiteral("Моделирование источника отменено.");
    }
    void design_sheet_waits_for_the_supply() {
        QFETCH(bool, cancel);
        QFETCH(QString, says);
        // Only the cancel row puts in the slow script. The other row keeps the program folder from
        // Open, and so the real calculator.
        std::optional<Fake_calculator> calculator;
        if (cancel) calculator.emplace(f, Slow_script);
        QTemporaryDir folder;
        const QString design = folder.filePath(QStringLiteral("valve.quimbrell"));
        QFile file(design);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": "quimbrell-design", "version": 1, "decimal_separator": ",",
          "fields": ["10", "0,01", "320", "0,15", "50", "2", "2"],
          "supply": {"rectifier": "centre-tap", "secondary-voltage": "auto", "winding-resistance": "40",
                     "reservoir-capacitance": "0,000047"}})");
        file.close();
        // The path the platform object hands to the next open action.
        f.platform->open_paths.push_back(design);
        f.Action(QStringLiteral("Menu_Open_design"))->trigger();

        // The progress shows only when the run lasts; left alone, it stays.
        f.modals->On_next([cancel](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("Sheet_supply_progress"));
            if (cancel) QTest::mouseClick(modal->findChild<QPushButton*>(), Qt::LeftButton);
        });
        const QString pdf = folder.filePath(QStringLiteral("valve.pdf"));
        f.platform->save_paths.push_back(pdf);
        f.Action(QStringLiteral("Menu_Design_sheet"))->trigger();
        // When cancelling, the progress dialog must have appeared exactly once. Otherwise a run
        // that finishes quickly may show no dialog at all, so at most one is allowed.
        QVERIFY(cancel ? f.modals->seen == QStringList{"Sheet_supply_progress"} : f.modals->seen.size() <= 1);
        f.modals->seen.clear();
        // calculator holds a value only in the cancel row, which is the only place its Pid is
        // read.
        if (cancel) QTRY_VERIFY_WITH_TIMEOUT(Gone(calculator->Pid()), 200);
        QCOMPARE(f.platform->Messages(), QStringList());
        const QString text = Pdf_text(pdf);
        QVERIFY2(text.contains(QStringLiteral("Источник питания")), qPrintable(text.left(300)));
        QVERIFY2(text.contains(says), qPrintable(says));
        // No modal dialog may remain once the sheet is written or cancelled.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

int main(int argc, char** argv) {
    // The application is set up as the program sets it up. qExec then runs the slots in order,
    // with init and cleanup around each test function and each data row.
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    Supply_tab_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "supply_tab_test.moc"
