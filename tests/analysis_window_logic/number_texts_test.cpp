// SPDX-License-Identifier: MIT
// Every number the analysis window writes, without a window: significant
// digits, the separator, the true minus, no grouping, the units.
#include "analysis_window/number_texts.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quimbrell::analysis_window {
namespace {

const QString comma = QStringLiteral(","), dot = QStringLiteral(".");

struct Number_case {
    double value;
    int digits;
    const char* separator;
    const char* text;
};

TEST(Number_text, Writes_significant_digits_in_the_windows_way) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Number_case cases[] = {
        {0.0644, 3, ",", "0,0644"}, {529.4, 4, ",", "529,4"},
        {2235.4, 3, ",", "2235"},                           // the integer part is never rounded away
        {10000, 3, ",", "10000"},                           // never grouped
        {-53.4, 3, ",", "−53,4"},                           // the true minus
        {0.5, 3, ".", "0.5"},       {2.50, 3, ",", "2,5"},  // no trailing zeros
        {-1e-20, 3, ",", "0"},                              // what rounds to zero is "0", never "−0"
        {0, 3, ",", "0"},           {nan, 3, ",", "—"},
        {-inf, 3, ",", "—"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number_text(c.value, c.digits, QString::fromUtf8(c.separator)), QString::fromUtf8(c.text))
            << c.value << " with " << c.digits << " digits";
}

TEST(Number_text, Decibels_have_one_decimal_and_a_sign_unless_they_round_to_zero) {
    const struct {
        double db;
        const char* text;
    } cases[] = {{11.94, "+11,9"}, {-0.3, "−0,3"}, {0.04, "0,0"}, {-0.04, "0,0"}, {-120.06, "−120,1"}};
    for (const auto& c : cases) EXPECT_EQ(Decibel_text(c.db, comma), QString::fromUtf8(c.text)) << c.db;
}

TEST(Number_text, A_figure_beside_its_target_takes_the_digits_that_tell_them_apart) {
    EXPECT_EQ(Number_text_apart(0.04004, 0.04, 2, comma), QStringLiteral("0,04004"));
    EXPECT_EQ(Number_text_apart(0.0644, 0.04, 3, comma), QStringLiteral("0,0644"));
    EXPECT_EQ(Number_text_apart(0.04, 0.04, 2, comma), QStringLiteral("0,04"));  // equal: as they are
    // at most six digits, however close
    EXPECT_EQ(Number_text_apart(1.0000001, 1, 2, comma), QStringLiteral("1"));
}

TEST(Axis_ticks, Take_the_steps_decimals_and_read_zero_as_zero) {
    EXPECT_EQ(Tick_text(0.1 + 0.2 - 0.3, 0.1, comma), QStringLiteral("0"));  // summed, not exactly zero
    EXPECT_EQ(Tick_text(0.30000000000000004, 0.1, comma), QStringLiteral("0,3"));
    EXPECT_EQ(Tick_text(-0.25, 0.05, comma), QStringLiteral("−0,25"));
    EXPECT_EQ(Tick_text(1500, 500, dot), QStringLiteral("1500"));

    // The fewest 1-2-5 steps that give at least so many ticks.
    const auto expect_ticks = [](double low, double high, int fewest, QList<double> ticks, double step) {
        double found_step = 0;
        const QList<double> found = Linear_ticks(low, high, fewest, &found_step);
        ASSERT_EQ(found.size(), ticks.size()) << low << " to " << high;
        for (qsizetype i = 0; i < ticks.size(); ++i) EXPECT_NEAR(found[i], ticks[i], 1e-12 * step);
        EXPECT_DOUBLE_EQ(found_step, step);
    };
    expect_ticks(0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}, 0.2);
    expect_ticks(-30, 30, 3, {-20, 0, 20}, 20);
    expect_ticks(120, 900, 3, {200, 400, 600, 800}, 200);
    EXPECT_TRUE(Linear_ticks(1, 1, 3).isEmpty());
    EXPECT_TRUE(Linear_ticks(0, std::numeric_limits<double>::infinity(), 3).isEmpty());
}

TEST(Units, Go_up_from_a_thousand) {
    const struct {
        double value;
        bool inductance;
        const char* text;
    } cases[] = {
        {0.999, true, "999 мГн"},  {1.0, true, "1 Гн"},   {2.7, true, "2,7 Гн"},      {529.4e-6, false, "529,4 мкФ"},
        {4.7e-3, false, "4,7 мФ"}, {1.5, false, "1,5 Ф"}, {0.1e-6, false, "0,1 мкФ"},
    };
    for (const auto& c : cases) {
        const QString text = c.inductance ? Inductance_text(c.value, 4, comma) : Capacitance_text(c.value, 4, comma);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value;
    }
    // One unit for a column: the largest value decides.
    const Display_unit unit = Capacitance_unit({470e-6, 2.2e-3, std::nan("")});
    EXPECT_EQ(unit.name, QStringLiteral("мФ"));
    EXPECT_EQ(In_unit(470e-6, unit, 3, comma), QStringLiteral("0,47"));
}

}  // namespace
}  // namespace quimbrell::analysis_window
