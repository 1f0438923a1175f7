// SPDX-License-Identifier: MIT
// Reading quimbrell-calc's simulation answer as the tab "Переходный процесс"
// does, from texts written here: what it takes, and every answer it must
// refuse rather than show half.
#include "analysis_window/simulation_answer.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <string>

namespace quimbrell::analysis_window {
namespace {

// An answer of `quimbrell-calc --simulate --format json --waveforms`, as it
// is written, three points long.
const std::string power_on = R"({
  "scenario": "power-on",
  "variant": "design",
  "source_resistance_ohm": 0.1,
  "supply_voltage_v": 27,
  "final_output_v": 26.48,
  "output_peak_v": 42.95,
  "output_peak_time_s": 0.000224,
  "output_peak_percent": 59.08,
  "capacitor_peak_v": 42.95,
  "capacitor_peak_name": "C1",
  "inrush_current_a": 50.48,
  "inrush_time_s": 9.8e-05,
  "settling_time_s": null,
  "simulated_time_s": 0.0045,
  "ripple_frequency_hz": 16000,
  "ripple_out_v": 0.0998,
  "ripple_periods": 36,
  "steady_ripple_out_v": 0.0999,
  "ripple_agrees": null,
  "lowest_resonance_hz": 2209.4,
  "capacitor_steady_peak_v": 27.1,
  "capacitor_rating_v": 50,
  "capacitor_rating_basis": "power-on",
  "waveforms": {
    "time_s": [0, 5e-05, 0.0001],
    "output_v": [0, 12.5, 30],
    "capacitors": [{"name": "C1", "voltage_v": [0, 12.5, 30]}],
    "first_choke": "L1",
    "first_choke_current_a": [0, 20, 50.48]
  }
})";

// Here settling_times_s holds two entries, the second null, and the capacitor list is empty.
const std::string load_step = R"({
  "scenario": "load-step",
  "variant": "standard",
  "source_resistance_ohm": 0,
  "supply_voltage_v": 27,
  "load_resistance_ohm": 5.09,
  "step_down_time_s": 0.0069,
  "step_up_time_s": 0.0152,
  "output_max_v": 27.87,
  "output_max_time_s": 0.00704,
  "output_min_v": 25.77,
  "output_min_time_s": 0.0154,
  "settling_times_s": [0.00163, null],
  "simulated_time_s": 0.0195,
  "lowest_resonance_hz": 1702.6,
  "waveforms": {
    "time_s": [0, 0.01],
    "output_v": [27, 27.5],
    "capacitors": [],
    "first_choke": "L1",
    "first_choke_current_a": [5.3, 2.6]
  }
})";

// The text with the first `from` replaced by `to`.
std::string With(std::string text, const std::string& from, const std::string& to) {
    // EXPECT_NE flags a search text that is missing, so a spoiled case cannot pass with the answer
    // left untouched. Only the first match is replaced.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// An empty optional means the answer was refused.
std::optional<Simulation_answer> Read(const std::string& text) {
    return Read_simulation_answer(QByteArray::fromStdString(text));
}

TEST(Simulation_answer, A_power_on_answer_gives_its_figures_and_curves) {
    const auto result = Read(power_on);
    ASSERT_TRUE(result);
    // std::get throws if the figures hold another scenario's result.
    const auto& p = std::get<Power_on_result>(result->figures);
    EXPECT_EQ(p.supply_voltage_v, 27);
    EXPECT_EQ(p.output_peak_v, 42.95);
    EXPECT_EQ(p.output_peak_percent, 59.08);
    EXPECT_EQ(p.capacitor_peak_name, "C1");
    EXPECT_EQ(p.inrush_current_a, 50.48);
    EXPECT_FALSE(p.settling_time_s);  // null: not settled
    EXPECT_EQ(p.ripple_out_v, 0.0998);
    EXPECT_EQ(p.ripple_periods, 36);
    // The answer's null ripple_agrees must not read as true.
    EXPECT_FALSE(p.ripple_agrees);
    EXPECT_EQ(p.capacitor_rating_v, 50);
    EXPECT_EQ(p.capacitor_rating_basis, protocol::Rating_basis::Power_on);
    EXPECT_EQ(result->first_choke, QStringLiteral("L1"));
    // Each curve pairs time_s with its values by index, giving (0, 0), (5e-05, 12.5) and (0.0001,
    // 30).
    EXPECT_EQ(result->output_v, (QList<QPointF>{{0, 0}, {5e-05, 12.5}, {0.0001, 30}}));
    EXPECT_EQ(result->first_choke_current_a, (QList<QPointF>{{0, 0}, {5e-05, 20}, {0.0001, 50.48}}));
}

TEST(Simulation_answer, The_rating_basis_says_what_decided_the_rating) {
    using protocol::Rating_basis;
    const struct {
        const char* name;
        Rating_basis basis;
    } cases[] = {{"power-on", Rating_basis::Power_on},
                 {"steady", Rating_basis::Steady},
                 {"peak-not-reached", Rating_basis::Peak_not_reached},
                 {"exact-switch-on", Rating_basis::Exact_switch_on},
                 {"by the look of it", Rating_basis::Steady}};  // an unknown one: the steady peak's wording
    for (const auto& c : cases) {
        // The search includes the "waveforms" key that follows, because the first "power-on" in
        // the text is the scenario, which must stay as it is.
        const auto result = Read(
            With(power_on, "\"power-on\",\n  \"waveforms\"", "\"" + std::string(c.name) + "\",\n  \"waveforms\""));
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(std::get<Power_on_result>(result->figures).capacitor_rating_basis, c.basis) << c.name;
    }
}

TEST(Simulation_answer, A_load_step_answer_gives_both_settling_times) {
    const auto result = Read(load_step);
    ASSERT_TRUE(result);
    const auto& l = std::get<Load_step_result>(result->figures);
    EXPECT_EQ(l.load_resistance_ohm, 5.09);
    EXPECT_EQ(l.step_down_time_s, 0.0069);
    EXPECT_EQ(l.output_min_v, 25.77);
    // settling_times_s[0] is a number and settling_times_s[1] is null, so only the second reads as
    // empty.
    EXPECT_EQ(l.settling_times_s[0], 0.00163);
    EXPECT_FALSE(l.settling_times_s[1]);
    EXPECT_EQ(result->output_v.size(), 2);
}

// Each case spoils a whole answer in one way. "a curve shorter than the times" cuts
// first_choke_current_a to two values against three times. "no points" empties all three arrays,
// so the lengths still agree, yet the answer is refused.
TEST(Simulation_answer, Anything_but_a_whole_answer_is_refused) {
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"not JSON", "figures follow"},
        {"an array", "[" + power_on + "]"},
        {"a message", R"({"message": "Схема не сошлась"})"},
        {"another scenario", With(power_on, "\"power-on\",\n  \"variant\"", "\"switch-off\",\n  \"variant\"")},
        {"a figure missing", With(power_on, "\"output_peak_v\": 42.95,", "")},
        {"a figure as text", With(power_on, "\"inrush_current_a\": 50.48", "\"inrush_current_a\": \"50.48\"")},
        {"a required figure null", With(power_on, "\"supply_voltage_v\": 27", "\"supply_voltage_v\": null")},
        {"no waveforms", With(power_on, "\"waveforms\"", "\"curves\"")},
        {"a curve shorter than the times", With(power_on, "[0, 20, 50.48]", "[0, 20]")},
        {"a point as text",
         With(power_on, "[0, 12.5, 30],\n    \"capacitors\"", "[0, \"12.5\", 30],\n    \"capacitors\"")},
        {"no points", With(With(With(power_on, "[0, 5e-05, 0.0001]", "[]"), "[0, 12.5, 30],\n    \"capacitors\"",
                                "[],\n    \"capacitors\""),
                           "[0, 20, 50.48]", "[]")},
        {"one settling time", With(load_step, "[0.00163, null]", "[0.00163]")},
        {"a settling time as text", With(load_step, "[0.00163, null]", "[\"0.00163\", null]")},
    };
    // Every case must give an empty optional.
    for (const auto& c : cases) EXPECT_FALSE(Read(c.text)) << c.why;
}

TEST(Simulation_answer, A_message_is_read_from_a_message_answer_only) {
    // Only an object with "message" gives text. A figures answer or text that is not JSON gives an
    // empty QString.
    EXPECT_EQ(Read_simulation_message(R"({"message": "Схема не сошлась"})"), QStringLiteral("Схема не сошлась"));
    EXPECT_EQ(Read_simulation_message(QByteArray::fromStdString(power_on)), QString());
    EXPECT_EQ(Read_simulation_message("Схема не сошлась"), QString());
}

}  // namespace
}  // namespace quimbrell::analysis_window
