// SPDX-License-Identifier: MIT
// The tab "Переходный процесс": a real simulation of the three-link example
// through quimbrell-calc (progress, the figures, both curves); and, with a
// small script in the calculator's place, that every way of stopping a run
// leaves no child behind, that a failing or missing calculator gives its
// message, that the child gets the analysis' texts and options, and that a
// new Calculate clears the result.
#include "analysis_fixture.h"
#include "app/application_shell.h"
#include "fake_calculator.h"

#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace {

Analysis_fixture f;
constexpr int Run_timeout_ms = 60000;  // a simulation on a busy machine

// The analysis window on the three-link example, at the tab.
void Open_tab() {
    f.Load(QStringLiteral("Menu_Three_cascades"));
    f.Calculate();
    f.Press_F7();
    QVERIFY(f.Analysis_window());
    QVERIFY(QTest::qWaitForWindowExposed(f.Analysis_window()));
    f.In_analysis<QTabWidget>(QStringLiteral("Analysis_tabs"))->setCurrentWidget(f.In_analysis(QStringLiteral("Transient_tab")));
}

template <typename T = QWidget>
T* Tab_part(const char* name) { return f.In_analysis<T>(QString::fromLatin1(name)); }
QString Status() { return Tab_part<QLabel>("Transient_status")->text(); }
QTableWidget* Figures() { return Tab_part<QTableWidget>("Transient_figures"); }
QPushButton* Simulate_button() { return Tab_part<QPushButton>("Simulate"); }
void Simulate() { QTest::mouseClick(Simulate_button(), Qt::LeftButton); }

QLineSeries* Series(const char* name) {
    for (QAbstractSeries* series : Tab_part<QChartView>("Transient_chart")->chart()->series())
        if (series->objectName() == QLatin1String(name)) return qobject_cast<QLineSeries*>(series);
    return nullptr;
}
double Highest(const QLineSeries* series) {
    const QList<QPointF> points = series->points();
    return std::max_element(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); })->y();
}

// The figures shown, caption → value.
QMap<QString, QString> Shown_figures() {
    QMap<QString, QString> rows;
    for (int r = 0; r < Figures()->rowCount(); ++r) rows[Figures()->item(r, 0)->text()] = Figures()->item(r, 1)->text();
    return rows;
}

// True when the tab waits for the next "Моделировать": nothing running.
bool Idle() {
    return Simulate_button()->isEnabled() && !Tab_part("Simulation_progress")->isVisible() &&
           !Tab_part("Cancel_simulation")->isVisible();
}

enum class Stop { Close_window, Cancel_button, Calculate, Destroy_window, Cancel_stubborn_child };

}  // namespace

class Transient_tab_test : public QObject {
    Q_OBJECT
private slots:
    void init() {
        f.Open();
        QVERIFY(f.window);
    }
    void cleanup() {
        f.Close_checked();
    }

    // The real engine: the figures of the run, as the calculator prints them,
    // and both curves passing through them.
    void real_run_shows_figures_and_curves_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("caption");  // of the highest output voltage
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("peak_v");    // the calculator's figures
        QTest::addColumn<double>("inrush_a");
        QTest::newRow("power-on") << QStringLiteral("Включение") << QStringLiteral("Наибольшее напряжение на выходе")
                                  << QStringLiteral("89 В через 11,11 мс") << 89.000353 << 12.801946;
        QTest::newRow("load step") << QStringLiteral("Скачок нагрузки") << QStringLiteral("Наибольшее напряжение на выходе")
                                   << QStringLiteral("56,38 В в 808,1 мс") << 56.382452 << 0.0;
    }
    void real_run_shows_figures_and_curves() {
        QFETCH(QString, scenario);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(double, peak_v);
        QFETCH(double, inrush_a);
        Open_tab();
        Tab_part<QComboBox>("Scenario")->setCurrentText(scenario);
        QSignalSpy progress(Tab_part<QProgressBar>("Simulation_progress"), &QProgressBar::valueChanged);
        Simulate();
        QVERIFY(Tab_part("Simulation_progress")->isVisible());
        QVERIFY(Tab_part("Cancel_simulation")->isEnabled());
        QVERIFY(!Simulate_button()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Figures()->rowCount() > 0, Run_timeout_ms);
        QVERIFY2(Idle(), qPrintable(Status()));
        const auto values = [&] {
            QList<int> seen;
            for (const QList<QVariant>& call : progress) seen << call.value(0).toInt();
            return seen;
        }();
        QVERIFY2(std::any_of(values.begin(), values.end(), [](int v) { return v > 0; }), "the progress bar never moved");

        const QMap<QString, QString> shown = Shown_figures();
        QCOMPARE(shown.value(caption), With_separator(value));
        QVERIFY(Status().startsWith(scenario + QStringLiteral(", вариант «расчёт»")));
        QLineSeries* output = Series("Output_voltage");
        QLineSeries* current = Series("Choke_current");
        QVERIFY(output && current);
        QVERIFY(output->count() > 100 && current->count() > 100);
        // The thinned curve keeps the peak.
        QVERIFY2(std::fabs(Highest(output) - peak_v) < 1e-3, qPrintable(QString::number(Highest(output))));
        if (inrush_a > 0) {
            QCOMPARE(shown.value(QStringLiteral("Превышение над напряжением источника")),
                     With_separator(QStringLiteral("+78 % (U = 50 В)")));
            QCOMPARE(shown.value(QStringLiteral("Бросок тока через дроссель L1")),
                     With_separator(QStringLiteral("12,8 А через 3,214 мс")));
            QCOMPARE(shown.value(QStringLiteral("Пульсации совпадают?")), QStringLiteral("да, в пределах 5 %"));
            QVERIFY(std::fabs(Highest(current) - inrush_a) < 1e-3);
            QCOMPARE(current->name(), QStringLiteral("Ток дросселя L1, А"));
        }
        // A test-only look at the result.
        if (const QString picture = qEnvironmentVariable("QUIMBRELL_TRANSIENT_SCREENSHOT"); !picture.isEmpty() && inrush_a > 0) {
            QTest::qWait(300);  // the chart lays its labels out later
            f.Analysis_window()->grab().save(picture);
        }
    }

    // However a run is stopped, the child is gone (ended and reaped) and the
    // tab is ready again.
    void stopping_ends_the_child_data() {
        QTest::addColumn<Stop>("stop");
        QTest::newRow("closing the window") << Stop::Close_window;
        QTest::newRow("Отмена") << Stop::Cancel_button;
        QTest::newRow("a new Calculate") << Stop::Calculate;
        QTest::newRow("the window destroyed") << Stop::Destroy_window;
        QTest::newRow("Отмена, the child ignoring SIGTERM") << Stop::Cancel_stubborn_child;
    }
    void stopping_ends_the_child() {
        QFETCH(Stop, stop);
        const Fake_calculator calculator(f, stop == Stop::Cancel_stubborn_child ? "trap '' TERM\n" + Slow_script : Slow_script);
        Open_tab();
        Simulate();
        QTRY_VERIFY_WITH_TIMEOUT(Tab_part<QProgressBar>("Simulation_progress")->value() >= 2, 20000);
        const pid_t child = calculator.Pid();
        QVERIFY(child > 0 && !Gone(child));
        switch (stop) {
            case Stop::Close_window: f.Analysis_window()->close(); break;
            case Stop::Cancel_button:
            case Stop::Cancel_stubborn_child: QTest::mouseClick(Tab_part<QPushButton>("Cancel_simulation"), Qt::LeftButton); break;
            case Stop::Calculate: f.Calculate(); break;
            case Stop::Destroy_window:
                f.window.reset();
                QVERIFY(Gone(child));  // at once: nothing is left to a later moment
                return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(Gone(child), 20000);
        QTRY_COMPARE(Status(), QStringLiteral("Моделирование отменено."));
        QVERIFY(Idle());
        QCOMPARE(Figures()->rowCount(), 0);
    }

    // "Отмена" of a second run leaves the first run's result as it was, and says so.
    void cancel_keeps_the_previous_result() {
        const Fake_calculator calculator(f, "if [ ! -e \"$folder/ran\" ]; then touch \"$folder/ran\"; exec '" +
                                         QByteArray(QUIMBRELL_PROGRAM_FOLDER) + "/quimbrell-calc' \"$@\"; fi\n" +
                                         Slow_script);
        Open_tab();
        Simulate();
        QTRY_VERIFY_WITH_TIMEOUT(Figures()->rowCount() > 0, Run_timeout_ms);
        QTRY_VERIFY(Idle());
        const QMap<QString, QString> first = Shown_figures();
        const QString title = Status();
        const qsizetype points = Series("Output_voltage")->count();
        Simulate();
        QTRY_VERIFY_WITH_TIMEOUT(Tab_part<QProgressBar>("Simulation_progress")->value() >= 2, 20000);
        QCOMPARE(Shown_figures(), first);  // while the second runs
        QTest::mouseClick(Tab_part<QPushButton>("Cancel_simulation"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
        QCOMPARE(Status(), QStringLiteral("Моделирование отменено. Показан прежний результат: ") + title);
        QCOMPARE(Shown_figures(), first);
        QCOMPARE(Series("Output_voltage")->count(), points);
    }

    // Отмена while the child writes a long answer (the simulation done): the
    // child ends within 200 ms, also one that ignores SIGTERM there, and
    // nothing of the answer is shown.
    void cancel_during_a_long_answer_data() {
        QTest::addColumn<bool>("ignoring_sigterm");
        QTest::newRow("a child that stops") << false;
        QTest::newRow("a child ignoring SIGTERM") << true;
    }
    void cancel_during_a_long_answer() {
        QFETCH(bool, ignoring_sigterm);
        const Fake_calculator calculator(f, QByteArray(ignoring_sigterm ? "trap '' TERM\n" : "") + R"sh(echo $$ > "$folder/pid"
echo "progress 100" >&2
printf '{\n  "scenario": "power-on",\n  "waveforms": {\n    "time_s": [0'
i=0
while [ $i -lt 100000 ]; do printf ', %d' $i; i=$((i + 1)); done
)sh");
        Open_tab();
        Simulate();
        QTRY_COMPARE_WITH_TIMEOUT(Tab_part<QProgressBar>("Simulation_progress")->value(), 100, 20000);
        const pid_t child = calculator.Pid();
        QVERIFY(child > 0 && !Gone(child));
        QTest::mouseClick(Tab_part<QPushButton>("Cancel_simulation"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Gone(child), 200);
        QTRY_COMPARE(Status(), QStringLiteral("Моделирование отменено."));
        QVERIFY(Idle());
        QCOMPARE(Figures()->rowCount(), 0);
        QCOMPARE(Series("Output_voltage")->count(), 0);
    }

    // A calculator that fails, is missing or answers nonsense: its message in
    // the tab, quoting the child's own line, nothing of it on the terminal.
    void failure_gives_the_message_data() {
        QTest::addColumn<QByteArray>("script");  // empty: no calculator at all
        QTest::addColumn<QString>("message");    // "%1": the program's path
        QTest::newRow("ngspice error, exit 2")
            << QByteArray("echo 'progress 5' >&2\necho 'doAnalyses: TRAN:  Timestep too small; time = 0.0012' >&2\nexit 2\n")
            << QStringLiteral("Моделирование не выполнено: программа quimbrell-calc завершилась с кодом 2; её последнее "
                              "сообщение: «doAnalyses: TRAN:  Timestep too small; time = 0.0012».");
        QTest::newRow("usage error: its reason, not the usage text")
            << QByteArray("echo 'quimbrell-calc: --esr: not a number' >&2\n"
                          "printf 'Usage: quimbrell-calc [--decimal-separator C]\\n       quimbrell-calc --help' >&2\n"
                          "exit 2\n")
            << QStringLiteral("Моделирование не выполнено: программа quimbrell-calc завершилась с кодом 2; её последнее "
                              "сообщение: «quimbrell-calc: --esr: not a number».");
        QTest::newRow("the calculator's own message")
            << QByteArray("echo 'Error: singular matrix' >&2\n"
                          "printf '{\"message\": \"ngspice не смог рассчитать схему: «singular matrix».\"}\\n'\nexit 1\n")
            << QStringLiteral("Моделирование не выполнено. ngspice не смог рассчитать схему: «singular matrix».");
        QTest::newRow("crash") << QByteArray("echo 'ngspice: fatal error' >&2\nkill -SEGV $$\n")
                               << QStringLiteral("Моделирование не выполнено: программа quimbrell-calc завершилась "
                                                 "аварийно; её последнее сообщение: «ngspice: fatal error».");
        QTest::newRow("no answer") << QByteArray("echo 'not an answer'\nexit 0\n")
                                   << QStringLiteral("Моделирование не выполнено: ответ программы quimbrell-calc не "
                                                     "удалось прочитать.");
        QTest::newRow("no calculator") << QByteArray()
                                       << QStringLiteral("Моделирование не выполнено: программа моделирования «%1» не "
                                                         "найдена. Установите программу заново.");
    }
    void failure_gives_the_message() {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        const Fake_calculator calculator(f, script);
        Open_tab();
        Error_capture terminal;
        Simulate();
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
        QCOMPARE(Status(), message.contains(QLatin1String("%1"))
                               ? message.arg(calculator.Folder() + QStringLiteral("/quimbrell-calc"))
                               : message);
        QCOMPARE(Figures()->rowCount(), 0);
        const QString printed = terminal.Text();
        QVERIFY2(!printed.contains(QLatin1String("Timestep")) && !printed.contains(QLatin1String("singular")) &&
                     !printed.contains(QLatin1String("progress")),
                 qPrintable(printed));
    }

    // The child simulates what the window shows: the analysed texts, the
    // analysis' options, the window's variant and the tab's choices, each
    // number with the user's separator.
    void child_gets_the_analysis_inputs() {
        const Fake_calculator calculator(f, R"(for a in "$@"; do echo "$a"; done > "$folder/arguments"
exit 3
)");
        Open_tab();
        f.In_analysis<QDoubleSpinBox>(QStringLiteral("Esr"))->setValue(0.25);  // analyses again
        Tab_part<QComboBox>("Scenario")->setCurrentText(QStringLiteral("Скачок нагрузки"));
        f.In_analysis<QComboBox>(QStringLiteral("Variant"))->setCurrentText(QStringLiteral("с демпфирующей цепью"));
        Tab_part<QDoubleSpinBox>("Source_resistance")->setValue(1.5);
        Simulate();
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 20000);
        const QString s = Expected_separator();
        const QStringList expected = {
            "--decimal-separator", s, "--simulate", "load-step", "--variant", "damped",
            "--source-resistance", "1" + s + "5", "--series", "E12", "--choke-resistance", "0",
            "--esr", "0" + s + "25", "--format", "json", "--waveforms", "--max-points", "8000", "--progress", "--",
            "7", "0" + s + "04", "50", "3", "100", "2", "3"};
        QCOMPARE(calculator.Read("arguments").split(u'\n', Qt::SkipEmptyParts), expected);
        QVERIFY(Status().contains(QStringLiteral("кодом 3")));
    }

    // A result belongs to its inputs: a new analysis clears it.
    void new_analysis_clears_the_result_data() {
        QTest::addColumn<bool>("by_calculate");  // else by an option of the analysis
        QTest::newRow("Calculate") << true;
        QTest::newRow("an option changed") << false;
    }
    void new_analysis_clears_the_result() {
        QFETCH(bool, by_calculate);
        Open_tab();
        Simulate();
        QTRY_VERIFY_WITH_TIMEOUT(Figures()->rowCount() > 0, Run_timeout_ms);
        QVERIFY(Series("Output_voltage")->count() > 0);
        if (by_calculate)
            f.Calculate();
        else
            f.In_analysis<QComboBox>(QStringLiteral("Series"))->setCurrentIndex(0);
        QCOMPARE(Figures()->rowCount(), 0);
        for (const char* name : {"Output_voltage", "Choke_current"}) {
            QCOMPARE(Series(name)->count(), 0);
            QVERIFY(!Series(name)->isVisible());
        }
        QVERIFY(Idle());
        QVERIFY(Status().contains(QStringLiteral("Моделировать")));
    }
};

int main(int argc, char** argv) {
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    Transient_tab_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "transient_tab_test.moc"
