// SPDX-License-Identifier: MIT
// The example data sets, the general number text, and the whole Calculate
// command from seven texts to seven label texts.
#include "support/message_texts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace quimbrell::test {
namespace {

TEST(General_number_text, Writes_the_example_values_with_the_separator) {
    struct Case {
        double value;
        std::string text;  // with ","
    };
    const Case cases[] = {
        {0.1, "0,1"},
        {0.05, "0,05"},
        {0.04, "0,04"},
        {5.3, "5,3"},
        {27, "27"},
        {8000, "8000"},
        {0.001, "0,001"},
        {123.456, "123,456"},
        {1.0 / 3.0, "0,333333333333333"},  // 15 significant digits
        {2.0 / 3.0, "0,666666666666667"},  // rounded half up
        {0, "0"},
    };
    for (char separator : Both_separators) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "separator '" << separator << "', value " << c.value);
            EXPECT_EQ(General_number_text(c.value, Separator(separator)),
                      With_separator(c.text, separator));
        }
    }
}

struct Example_case {
    Example example;
    std::array<std::string, 7> texts;   // with ","
    Label_texts labels;                 // by result, with ","
};

// The label texts the calculator shows for the three examples. Each is the
// display rounding, done by hand, of the single-precision design values that
// reference_model.py gives, in label order (wire mm, K, C uF, L mH, f Hz,
// R Ohm, q):
//   one link    1.3813038    50  149.37355  0.033782884  2240.4482  5.0943394  50
//   two links   0.60000002   60  695.98187  7.957747     67.62793   15         7.7459669
//   three links 1.0392305   175  472.22067  8.8419409    77.888588  16.666666  5.5934448
const Example_case Example_cases[] = {
    {Example::One_link,
     {"5", "0,1", "27", "5,3", "8000", "2", "1"},
     {"1,381", "50,00", "50,00", "149,4", "0,0338", "2240", "5,0943"}},
    {Example::Two_links,
     {"3", "0,05", "15", "1", "100", "2", "2"},
     {"0,600", "60,00", "7,75", "696,0", "7,958", "68", "15,0"}},
    {Example::Three_links,
     {"7", "0,04", "50", "3", "100", "2", "3"},
     {"1,039", "175,00", "5,59", "472,2", "8,842", "78", "16,7"}},
};

TEST(Example_texts, Writes_each_example_with_the_separator) {
    for (char separator : Both_separators) {
        for (const auto& c : Example_cases) {
            SCOPED_TRACE(testing::Message() << "separator '" << separator << "', example "
                                            << static_cast<int>(c.example));
            const auto texts = Example_texts(c.example, Separator(separator));
            for (std::size_t i = 0; i < texts.size(); ++i)
                EXPECT_EQ(texts[i], With_separator(c.texts[i], separator)) << "Edit" << i + 1;
        }
    }
}

Display_outcome Calculate_texts(const std::array<std::string, 7>& texts, char separator) {
    const Input_texts views = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
    return Calculate(views, Separator(separator));
}

TEST(Calculate, Each_example_gives_its_seven_label_texts) {
    for (char separator : Both_separators) {
        for (const auto& c : Example_cases) {
            SCOPED_TRACE(testing::Message() << "separator '" << separator << "', example "
                                            << static_cast<int>(c.example));
            const Display_outcome outcome =
                Calculate_texts(Example_texts(c.example, Separator(separator)), separator);
            ASSERT_EQ(Message_of(outcome), "<a value, no message>");
            const Label_texts& labels = std::get<Label_texts>(outcome);
            for (std::size_t i = 0; i < labels.size(); ++i)
                EXPECT_EQ(labels.values[i], With_separator(c.labels.values[i], separator)) << "result " << i;
        }
    }
}

TEST(Calculate, Ends_with_the_first_message_of_any_stage) {
    struct Case {
        std::array<std::string, 7> texts;  // with ","
        std::string_view message;
    };
    const Case cases[] = {
        {{"0", "0", "0", "0", "0", "0", "0"}, Field_message_texts[0].zero},
        {{"1", "2", "abc", "5,3", "8000", "2", "1"}, Ripple_cross_check_text},
        {{"5", "0,1", "27", "5,3", "8000", "2", "1001"}, Field_message_texts[6].above_limit},
        {{"10", "1", "15", "1", "100", "2", "3"}, Resonance_text},
        {{"10", "1", "15", "1", "100", "12", "3"}, Resonance_text},
        {{"2", "1", "15", "1", "100", "1", "1"}, Resonance_text},
        {{"10", "9,9999", "15", "1", "100", "2", "1000"}, Calculation_fault_text},
        {{"1000", "1e-36", "2000", "1", "100", "2", "1"}, Calculation_fault_text},
        {{"5", "0,1", "1e6", "1e-33", "100", "2", "1"}, Calculation_fault_text},
        {{"100", "0,001", "200", "1", "100", "2", "0,1"}, Calculation_fault_text},
        {{"100", "0,001", "200", "1", "100", "2", "0,001"}, Calculation_fault_text},
        {{"100", "0,001", "200", "1", "100", "1", "0,001"}, Calculation_fault_text},
        // the total smoothing 1e37 overflows only while it is rounded for display
        {{"1000", "1e-34", "2000", "1", "100", "2", "1"}, Calculation_fault_text},
    };
    for (char separator : Both_separators) {
        for (const auto& c : cases) {
            std::array<std::string, 7> texts;
            for (std::size_t i = 0; i < texts.size(); ++i)
                texts[i] = With_separator(c.texts[i], separator);
            SCOPED_TRACE(testing::Message() << "separator '" << separator << "', Edit1 " << texts[0]
                                            << ", Edit7 " << texts[6]);
            EXPECT_EQ(Message_of(Calculate_texts(texts, separator)), c.message);
            // the same texts again: nothing carries over
            EXPECT_EQ(Message_of(Calculate_texts(texts, separator)), c.message);
        }
    }
}

TEST(Calculate, Resonant_frequency_below_half_a_hertz_reads_zero) {
    // q = 1e36 over one link: L * C = (q + 1) / (m * Omega)^2, so the resonant
    // frequency is m * f / sqrt(q + 1) = 200 / 1e18 = 2e-16 Hz.
    const Display_outcome outcome =
        Calculate_texts({"1000", "1e-33", "2000", "1", "100", "2", "1"}, ',');
    ASSERT_EQ(Message_of(outcome), "<a value, no message>");
    EXPECT_EQ(std::get<Label_texts>(outcome)[Result_kind::Resonant_frequency], "0");
}

}  // namespace
}  // namespace quimbrell::test
