// SPDX-License-Identifier: MIT
// The tab "Выпрямитель"'s line on how the simulated supply meets the design,
// and its reading of quimbrell-calc's answer: plain logic, no window.
#include "analysis_window/supply_result.h"
#include "analysis_window/supply_texts.h"

#include <QTest>

using namespace quimbrell::analysis_window;

namespace {

// A simulated supply: 236 V winding, 100 Hz ripple, the output and input figures given.
Supply_answer Answer(double output_dc_v, double output_ripple_v, double input_ripple_v, bool reservoir) {
    // Two phases at 50 Hz give the 100 Hz ripple the comment above names; the 236 V winding is the
    // base that the advice on a new winding voltage scales.
    Supply_answer a;
    a.phases = 2;
    a.mains_frequency_hz = 50;
    a.secondary_voltage_v = 236;
    a.output_dc_v = output_dc_v;
    a.output_ripple_v = output_ripple_v;
    a.input_ripple_v = input_ripple_v;
    // Without a reservoir the capacitance keeps its default, and the rows that pass false expect
    // advice for a choke-input filter.
    if (reservoir) a.reservoir_capacitance_f = 47e-6;
    return a;
}

}  // namespace

// Checks the tab's agreement line against fixed design targets, and that the reading of the
// calculator's JSON answer refuses any answer spoiled in one place.
class Supply_texts_test : public QObject {
    Q_OBJECT
private slots:
    // The design: 320 V, 0,01 V of ripple at the output, 10 V at the input, two links.
    void agreement_says_what_to_change_data() {
        QTest::addColumn<double>("output_dc_v");
        QTest::addColumn<double>("output_ripple_v");
        QTest::addColumn<double>("input_ripple_v");
        QTest::addColumn<bool>("reservoir");
        QTest::addColumn<QString>("line");
        QTest::newRow("agrees")
            << 319.0 << 0.0104 << 10.0 << true
            << QStringLiteral("Соответствует расчёту: на выходе 319 В при заданных 320 В (−0,31 %), пульсация 0,0104 В "
                              "при допустимой 0,01 В.");
        // 304 of 320 V is −5 %; the winding advice is 236 × 320 / 304 ≈ 248,4 V.
        QTest::newRow("DC 5 % low")
            << 304.0 << 0.009 << 10.0 << true
            << QStringLiteral("Не соответствует расчёту: на выходе 304 В при заданных 320 В (−5 %), пульсация 0,009 В при "
                              "допустимой 0,01 В. Что изменить: поднимите напряжение обмотки примерно до 248,4 В (или "
                              "отметьте «подобрать»).");
        // 326,4 of 320 V is +2 %; the winding advice is 236 × 320 / 326,4 ≈ 231,4 V.
        QTest::newRow("DC 2 % high")
            << 326.4 << 0.009 << 10.0 << false
            << QStringLiteral("Не соответствует расчёту: на выходе 326,4 В при заданных 320 В (+2 %), пульсация 0,009 В "
                              "при допустимой 0,01 В. Что изменить: снизьте напряжение обмотки примерно до 231,4 В (или "
                              "отметьте «подобрать»).");
        // 0,02 V against 0,01 V gives the factor 2. An input ripple of 10,2 V, close to the
        // designed 10 V, leads to advice on the capacitor or the links rather than on the fields.
        QTest::newRow("ripple twice, the input ripple as designed")
            << 320.0 << 0.02 << 10.2 << true
            << QStringLiteral("Не соответствует расчёту: на выходе 320 В при заданных 320 В (0 %), пульсация 0,02 В при "
                              "допустимой 0,01 В (в 2 раза больше). Что изменить: увеличьте накопительный конденсатор "
                              "или число звеньев (сейчас 2).");
        // The 26 V input ripple is far above the 10 V the filter was designed for, so the advice
        // starts with «Подставить в поля».
        QTest::newRow("ripple three times, the input ripple more than designed, choke input")
            << 320.0 << 0.03 << 26.0 << false
            << QStringLiteral("Не соответствует расчёту: на выходе 320 В при заданных 320 В (0 %), пульсация 0,03 В при "
                              "допустимой 0,01 В (в 3 раза больше). Что изменить: нажмите «Подставить в поля»: фильтр "
                              "рассчитан на пульсацию 10 В на входе, а она 26 В; поставьте накопительный конденсатор или "
                              "увеличьте число звеньев (сейчас 2).");
    }
    void agreement_says_what_to_change() {
        QFETCH(double, output_dc_v);
        QFETCH(double, output_ripple_v);
        QFETCH(double, input_ripple_v);
        QFETCH(bool, reservoir);
        QFETCH(QString, line);
        // The four targets are the output voltage, the output ripple, the input ripple and the
        // number of links, in the order the comment above the rows gives.
        const Design_targets design{320, 0.01, 10, 2};
        // The comma passed here is the decimal separator, so every number in the expected lines is
        // written with a comma.
        QCOMPARE(Agreement_text(Answer(output_dc_v, output_ripple_v, input_ripple_v, reservoir), design,
                                QStringLiteral(",")),
                 line);
    }

    // An answer with a member missing or of another type, or curves of
    // different lengths, is no answer.
    void spoiled_answers_are_refused_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        // Empty strings leave the JSON unchanged. This is the only row whose answer must be
        // accepted.
        QTest::newRow("as written") << QByteArray() << QByteArray();
        QTest::newRow("a figure missing") << QByteArray("\"output_dc_v\": 319.9,") << QByteArray();
        QTest::newRow("a figure a text") << QByteArray("319.9") << QByteArray("\"319.9\"");
        QTest::newRow("a curve shorter") << QByteArray("\"output_v\": [0, 300]") << QByteArray("\"output_v\": [0]");
        // One capacitor named C0 with an empty list of currents makes the lengths disagree.
        QTest::newRow("a capacitor without its current")
            << QByteArray("\"capacitor_ripple_current_a_rms\": [0.43]")
            << QByteArray("\"capacitor_ripple_current_a_rms\": []");
    }
    void spoiled_answers_are_refused() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QByteArray json = R"({"rectifier": {"type": "centre-tap", "phases": 2, "secondary_voltage_v": 236.1,
  "mains_frequency_hz": 50, "winding_resistance_ohm": 0, "leakage_inductance_h": 0,
  "reservoir_capacitance_f": 4.7e-05, "diode": "silicon"},
 "estimate": {"filter_input_dc_v": 324.8, "filter_input_ripple_v": 10.3, "output_dc_v": 324.8},
 "steady": {"filter_input_dc_v": 319.9, "filter_input_ripple_v": 10.18, "output_dc_v": 319.9,
  "output_ripple_v": 0.0213, "output_ripple_pp_v": 1.346, "diode_current_peak_a": 2.549,
  "diode_current_rms_a": 0.3241, "diode_current_mean_a": 0.07505, "diode_reverse_voltage_peak_v": 666.9,
  "winding_current_rms_a": 0.3241, "transformer_va": 153, "continuous_conduction": null,
  "capacitor_ripple_current_a_rms": [0.43], "choke_current_peak_a": [0.159]},
 "switch_on": {"output_peak_v": 541.2, "output_peak_time_s": 0.0386, "capacitor_peak_v": 541.2,
  "diode_current_peak_a": 8056, "settling_time_s": null},
 "fields": {"ripple_in": "10.3", "dc": "324.8"}, "simulated_time_s": 0.96, "secondary_voltage_solved_v": 236.1,
 "waveforms": {"time_s": [0, 0.01], "filter_input_v": [0, 310], "output_v": [0, 300],
  "diode_current_a": [0, 1], "winding_current_a": [0, 1],
  "capacitors": [{"name": "C0", "voltage_v": [0, 310], "current_a": [0, 1]}],
  "chokes": [{"name": "L1", "current_a": [0, 0.1]}]}})";
        if (!from.isEmpty()) {
            // Without this check, a row whose search text is absent would make replace do nothing,
            // so the row would not test the spoiling it names.
            QVERIFY(json.contains(from));
            json.replace(from, to);
        }
        const std::optional<Supply_answer> answer = Read_supply_answer(json);
        // An answer is expected exactly when nothing was replaced.
        QCOMPARE(answer.has_value(), from.isEmpty());
        if (!answer) return;
        QCOMPARE(answer->output_dc_v, 319.9);
        // The JSON nulls for settling time and continuous conduction must read as absent, not as
        // zero or false values that count as present.
        QVERIFY(!answer->settling_time_s && !answer->continuous_conduction);
        QCOMPARE(answer->capacitor_names, QStringList{QStringLiteral("C0")});
        QCOMPARE(answer->output_v.size(), 2);
    }
};

// No QApplication is created, because these checks use no window.
QTEST_APPLESS_MAIN(Supply_texts_test)

#include "supply_texts_test.moc"
