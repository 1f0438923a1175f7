// SPDX-License-Identifier: MIT
// The tab "Выпрямитель" without a window: its line on how the simulated
// supply meets the design, and its reading of quimbrell-calc --supply's
// answer, which it refuses rather than show half.
#include "analysis_window/supply_result.h"
#include "analysis_window/supply_texts.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <string>

namespace quimbrell::analysis_window {
namespace {

// A simulated supply: 236 V winding, 100 Hz ripple, the output and input figures given.
Supply_answer Answer(double output_dc_v, double output_ripple_v, double input_ripple_v, bool reservoir) {
    // Two phases at 50 Hz give the 100 Hz ripple. The reservoir capacitance is set only when
    // asked; otherwise it is left unset.
    Supply_answer a;
    a.phases = 2;
    a.mains_frequency_hz = 50;
    a.secondary_voltage_v = 236;
    a.output_dc_v = output_dc_v;
    a.output_ripple_v = output_ripple_v;
    a.input_ripple_v = input_ripple_v;
    if (reservoir) a.reservoir_capacitance_f = 47e-6;
    return a;
}

// The design: 320 V, 0,01 V of ripple at the output, 10 V at the input, two links.
TEST(Supply_agreement, Says_by_how_much_and_what_to_change) {
    // In the first case, 319 against 320 V is −0,3125 %, shown as −0,31 %; it is accepted even
    // though its ripple of 0,0104 V is above 0,01 V. In the next two cases, the suggested winding
    // voltage scales 236 V by 320 over the output: 236·320/304 = 248,4 and 236·320/326,4 = 231,4.
    const struct {
        double output_dc_v, output_ripple_v, input_ripple_v;
        bool reservoir;
        const char* line;
    } cases[] = {
        {319.0, 0.0104, 10.0, true,
         "Соответствует расчёту: на выходе 319 В при заданных 320 В (−0,31 %), пульсация 0,0104 В при допустимой "
         "0,01 В."},
        {304.0, 0.009, 10.0, true,
         "Не соответствует расчёту: на выходе 304 В при заданных 320 В (−5 %), пульсация 0,009 В при допустимой "
         "0,01 В. Что изменить: поднимите напряжение обмотки примерно до 248,4 В (или отметьте «подобрать»)."},
        {326.4, 0.009, 10.0, false,
         "Не соответствует расчёту: на выходе 326,4 В при заданных 320 В (+2 %), пульсация 0,009 В при допустимой "
         "0,01 В. Что изменить: снизьте напряжение обмотки примерно до 231,4 В (или отметьте «подобрать»)."},
        {320.0, 0.02, 10.2, true,
         "Не соответствует расчёту: на выходе 320 В при заданных 320 В (0 %), пульсация 0,02 В при допустимой 0,01 В "
         "(в 2 раза больше). Что изменить: увеличьте накопительный конденсатор или число звеньев (сейчас 2)."},
        {320.0, 0.03, 26.0, false,
         "Не соответствует расчёту: на выходе 320 В при заданных 320 В (0 %), пульсация 0,03 В при допустимой 0,01 В "
         "(в 3 раза больше). Что изменить: нажмите «Подставить в поля»: фильтр рассчитан на пульсацию 10 В на входе, "
         "а она 26 В; поставьте накопительный конденсатор или увеличьте число звеньев (сейчас 2)."},
    };
    // The targets, in the order of the comment above: 320 V output, 0,01 V output ripple, 10 V
    // input ripple, two links. The "сейчас 2" in the advice comes from the last of these.
    const Design_targets design{320, 0.01, 10, 2};
    // Each case builds the answer from its own output, ripple and reservoir figures, and the line
    // must match exactly with "," as separator.
    for (const auto& c : cases)
        EXPECT_EQ(Agreement_text(Answer(c.output_dc_v, c.output_ripple_v, c.input_ripple_v, c.reservoir), design,
                                 QStringLiteral(",")),
                  QString::fromUtf8(c.line));
}

// A whole answer: settling_time_s and continuous_conduction are null, there is one capacitor, C0,
// the curves have two points, and the fields carry their own texts.
const std::string answer = R"({"rectifier": {"type": "centre-tap", "phases": 2, "secondary_voltage_v": 236.1,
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

std::optional<Supply_answer> Read(const std::string& text) {
    return Read_supply_answer(QByteArray::fromStdString(text));
}

TEST(Supply_answer, Is_read_as_written) {
    const std::optional<Supply_answer> a = Read(answer);
    ASSERT_TRUE(a);
    // Both "estimate" and "steady" have output_dc_v. The expected 319.9 shows the value is taken
    // from "steady", not from 324.8.
    EXPECT_EQ(a->output_dc_v, 319.9);
    EXPECT_FALSE(a->settling_time_s);
    EXPECT_FALSE(a->continuous_conduction);
    EXPECT_EQ(a->capacitor_names, QStringList{QStringLiteral("C0")});
    EXPECT_EQ(a->output_v.size(), 2);
    // dc_text is the text from "fields", kept as written with ".".
    EXPECT_EQ(a->dc_text, QStringLiteral("324.8"));
}

// A member missing or of another type, or curves of different lengths: no answer.
TEST(Supply_answer, Spoiled_is_refused) {
    // Each spoil replaces only the first match. "319.9" first appears as steady's
    // filter_input_dc_v, which becomes a string. The capacitor ripple currents are emptied while
    // one capacitor remains. continuous_conduction becomes a number where null stood.
    const struct {
        const char* from;
        const char* to;
    } spoils[] = {
        {"\"output_dc_v\": 319.9,", ""},
        {"319.9", "\"319.9\""},
        {"\"output_v\": [0, 300]", "\"output_v\": [0]"},
        {"\"capacitor_ripple_current_a_rms\": [0.43]", "\"capacitor_ripple_current_a_rms\": []"},
        {"\"continuous_conduction\": null", "\"continuous_conduction\": 1"},
    };
    for (const auto& spoil : spoils) {
        std::string text = answer;
        const auto at = text.find(spoil.from);
        // The assertion stops the test if a spoil's search text is absent, so the answer cannot
        // pass unspoiled.
        ASSERT_NE(at, std::string::npos) << spoil.from;
        text.replace(at, std::string(spoil.from).size(), spoil.to);
        EXPECT_FALSE(Read(text)) << spoil.from;
    }
}

}  // namespace
}  // namespace quimbrell::analysis_window
