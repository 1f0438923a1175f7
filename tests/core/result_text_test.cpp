// SPDX-License-Identifier: MIT
// Rounding each result to its display step and writing its label text.
#include "support/message_texts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <vector>

namespace quimbrell::test {
namespace {

// These are the fixed texts for values below the lowest band; Expected_text leaves their comma as
// it is with either separator.
const std::string Below_005 = "менее 0,005";
const std::string Below_000001 = "менее 0,000001";

// The texts are written with "," as the separator; the two "менее" texts keep
// their comma with either separator.
std::string Expected_text(const std::string& comma_text, char separator) {
    // rfind with start position 0 can only match at the front, so this is a starts-with test.
    if (comma_text.rfind("менее", 0) == 0) return comma_text;
    return With_separator(comma_text, separator);
}

// One result kind, the float it holds and the label text Result_text must give for it.
struct Text_case {
    Result_kind kind;
    float value;  // the float nearest to the decimal written
    std::string text;
};

// The cases are built once on the first call and kept in a function-local static, so every
// separator pass sees the same vector.
const std::vector<Text_case>& Text_cases() {
    using K = Result_kind;
    // The table C cases fix its bands by the number of decimals written. There is 1 decimal at 10
    // and above, 3 from 0.1, 4 from 0.01, 5 from 0.001, 6 from 0.0001, and 7 down to 0.000001,
    // then the fixed text. The band follows the unrounded value: 9.9996 rounds to 10 yet keeps
    // three decimals.
    static const std::vector<Text_case> cases = {
        // table W: one band from 0.005 up, step 0.001
        {K::Wire_diameter, 0.004f, Below_005},
        {K::Wire_diameter, 0.005f, Below_005},  // 0.00499999989 is below the limit
        {K::Wire_diameter, 0.0050001f, "0,005"},
        {K::Wire_diameter, 0.0123f, "0,012"},
        {K::Wire_diameter, 0.0125f, "0,013"},
        {K::Wire_diameter, 1.2345f, "1,235"},
        {K::Wire_diameter, 12.3455f, "12,346"},  // 12345.4999 rounds to 12345.5 first
        {K::Wire_diameter, 189.7367f, "189,737"},
        {K::Wire_diameter, 1.3813038f, "1,381"},
        {K::Wire_diameter, 0.6f, "0,600"},
        // the smoothing coefficients: step 0.01, one band, no fixed text
        {K::Total_smoothing, 50, "50,00"},
        {K::Total_smoothing, 2.2360679f, "2,24"},
        {K::Total_smoothing, 1.005f, "1,01"},
        {K::Total_smoothing, 2.675f, "2,68"},  // 2.67499995 scales to 267.5 in single precision
        {K::Total_smoothing, 2.67499995f, "2,68"},
        {K::Total_smoothing, 10000000000.0f, "1E10"},
        {K::Total_smoothing, 0.001f, "0,00"},
        {K::Link_smoothing, 50, "50,00"},
        {K::Link_smoothing, 2.675f, "2,68"},
        {K::Link_smoothing, 7.7459669f, "7,75"},
        {K::Link_smoothing, 10000000000.0f, "1E10"},
        // table C, the same for both
        {K::Min_capacitance, 12.345f, "12,3"},
        {K::Min_capacitance, 10, "10,0"},
        {K::Min_capacitance, 9.9996f, "10,000"},
        {K::Min_capacitance, 0.15f, "0,150"},
        {K::Min_capacitance, 0.099999f, "0,1000"},
        {K::Min_capacitance, 0.0123f, "0,0123"},
        {K::Min_capacitance, 0.004f, "0,00400"},
        {K::Min_capacitance, 0.01f, "0,01000"},  // 0.0099999998, below the limit 0.01
        {K::Min_capacitance, 0.00012345f, "0,000123"},
        {K::Min_capacitance, 0.0001f, "0,0001000"},
        {K::Min_capacitance, 0.00001234f, "0,0000123"},
        {K::Min_capacitance, 0.0000015f, "0,0000015"},
        {K::Min_capacitance, 0.000001f, Below_000001},
        {K::Min_capacitance, 0.0000005f, Below_000001},
        {K::Min_capacitance, 123456789.0f, "123456792,0"},
        {K::Min_capacitance, 2500000000.0f, "2,5E9"},
        {K::Min_capacitance, 149.37355f, "149,4"},
        {K::Min_inductance, 12.345f, "12,3"},
        {K::Min_inductance, 9.9996f, "10,000"},
        {K::Min_inductance, 0.0123f, "0,0123"},
        {K::Min_inductance, 0.0001f, "0,0001000"},
        {K::Min_inductance, 0.0000015f, "0,0000015"},
        {K::Min_inductance, 0.000001f, Below_000001},
        {K::Min_inductance, 123456789.0f, "123456792,0"},
        {K::Min_inductance, 0.033782884f, "0,0338"},
        // resonant frequency: whole hertz, no separator
        {K::Resonant_frequency, 0.4f, "0"},
        {K::Resonant_frequency, 0.5f, "1"},
        {K::Resonant_frequency, 2.5f, "3"},
        {K::Resonant_frequency, 1234.5678f, "1235"},
        {K::Resonant_frequency, 2500000000.0f, "2,5E9"},
        {K::Resonant_frequency, 2240.4482f, "2240"},
        {K::Resonant_frequency, 6.3e-17f, "0"},
        // table R
        {K::Load_resistance, 12.345f, "12,3"},
        {K::Load_resistance, 99.99f, "100,0"},
        {K::Load_resistance, 5.4f, "5,4000"},
        {K::Load_resistance, 0.0123f, "0,0123"},
        {K::Load_resistance, 0.00123f, "0,001230"},
    {K::Load_resistance, 0.0005f, "0,000500"},
        {K::Load_resistance, 0.0099999f, "0,010000"},
        {K::Load_resistance, 0.000054321f, "0,000054000"},
        {K::Load_resistance, 0.0000987654f, "0,000099000"},
        {K::Load_resistance, 0.0000996f, "0,000100000"},
        {K::Load_resistance, 0.0000012f, "0,000001200"},
        {K::Load_resistance, 0.0000005f, Below_000001},
        {K::Load_resistance, 5.0943394f, "5,0943"},
        {K::Load_resistance, 16.666666f, "16,7"},
    };
    return cases;
}

TEST(Result_text, Rounds_each_result_by_its_band_and_writes_the_separator) {
    for (char separator : Both_separators) {
        for (const auto& c : Text_cases()) {
            SCOPED_TRACE(testing::Message() << "separator '" << separator << "', kind "
                                            << static_cast<int>(c.kind) << ", value "
                                            << c.value);
            // A value is expected for every case here; overflow has its own test below.
            const std::optional<std::string> text =
                Result_text(c.kind, c.value, Separator(separator));
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, Expected_text(c.text, separator));
        }
    }
}

TEST(Result_text, Reports_an_overflow_while_rounding) {
    using K = Result_kind;
    // x * k beyond single precision: 1e37 * 100, 1e36 * 1000, 1e38 * 10.
    for (const auto& [kind, value] :
         {std::pair{K::Total_smoothing, 1e37f}, std::pair{K::Link_smoothing, 3.41e36f},
          std::pair{K::Wire_diameter, 1e36f}, std::pair{K::Min_capacitance, 1e38f},
          std::pair{K::Min_inductance, FLT_MAX}, std::pair{K::Load_resistance, 1e38f}}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", value "
                                        << value);
        // No text is given once the scaled product passes FLT_MAX, about 3.4028e38. 3.41e36 * 100
        // is 3.41e38, just past it, while the 3.4e36 checked next gives 3.4e38, just inside.
        EXPECT_FALSE(Result_text(kind, value, Decimal_separator::comma()).has_value());
    }
    // just below the overflow
    EXPECT_TRUE(Result_text(K::Total_smoothing, 3.4e36f, Decimal_separator::comma()).has_value());
}

// The cases fit this path: multiply in single precision, add 0.5, drop the fraction, then divide
// by k. For example, 0.04 * 10 + 0.5 = 0.9 gives 0, and 0.05 * 10 + 0.5 = 1 gives 0.1.
// 123456789.0f is already the float 123456792, so it comes back unchanged.
TEST(Round_result, Scales_in_single_precision_then_adds_the_half) {
    struct Case {
        float x;
        long long k;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {2.675f, 100, 2.68f},      // 267.49999 becomes 267.5 in single precision
        {1.005f, 100, 1.01f},
        {12.3455f, 1000, 12.346f},
        {0.0125f, 1000, 0.013f},
        {9.9996f, 1000, 10.0f},
        {0.000054321f, 1000000000, 0.000054321f},
        {123456789.0f, 10, 123456792.0f},
        {0.4f, 10, 0.4f},
        {0.04f, 10, 0.0f},
        {0.05f, 10, 0.1f},
        {3.4e36f, 100, 3.4e36f},
        {3.41e36f, 100, std::nullopt},
        {1e37f, 100, std::nullopt},
        {FLT_MAX, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", k " << c.k);
        const std::optional<float> rounded = Round_result(c.x, c.k);
        // has_value is compared first, so a missing value is never dereferenced below.
        ASSERT_EQ(rounded.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(*rounded, *c.expected);
        }
    }
}

// P is the count of significant digits, clamped to 2..18, and D is the number of decimals, at most
// 18. Scientific form is used once the whole part has more digits than P. For example, 123456789
// has 9 and stays fixed at P = 9, 2.5e9 has 10 and does not, and 1234567 at P = 2 gives 1,2E6.
TEST(Fixed_number_text, Writes_fixed_or_scientific_form) {
    struct Case {
        float value;
        int precision;
        int decimals;
        std::string text;  // with ","
    };
    // A value that rounds to zero loses its sign, and D = 0 writes no separator.
    const Case cases[] = {
        {0, 9, 2, "0,00"},
        {0, 9, 0, "0"},
        {1.5f, 9, 2, "1,50"},
        {-1.5f, 9, 2, "-1,50"},
        {-0.001f, 9, 2, "0,00"},    // rounds to zero: no sign
        {0.006f, 9, 2, "0,01"},     // carries out of the first digit
        {0.0001f, 9, 2, "0,00"},
        {999.96f, 9, 1, "1000,0"},
        {0.000054321f, 1, 9, "0,000054000"},  // precision raised to 2
        {123456789.0f, 9, 1, "123456792,0"},
        {1e10f, 9, 2, "1E10"},
        {2.5e9f, 9, 0, "2,5E9"},
        {2.5e9f, 9, 1, "2,5E9"},
        {2.5e9f, 9, 3, "2,5E009"},   // the exponent padded to D digits up to 4
        {2.5e9f, 9, 4, "2,5E0009"},
        {2.5e9f, 9, 5, "2,5E9"},     // and not padded above 4
        {-2.5e9f, 9, 0, "-2,5E9"},
        {1234567.0f, 2, 0, "1,2E6"},
        {1.0f, 30, 2, "1,00"},       // precision lowered to 18
        {1.5f, 9, 20, "1,500000000000000000"},  // decimals lowered to 18
        // 18 significant digits first, a tie to the even digit ...
        {1000001.0f / 262144, 18, 18, "3,814701080322265620"},  // 3.814701080322265625
        {1000003.0f / 262144, 18, 18, "3,814708709716796880"},  // 3.814708709716796875
        // ... then half up to the places written
        {0.125f, 9, 2, "0,13"},
        {0.375f, 9, 2, "0,38"},
        {2.5f, 9, 0, "3"},
    };
    for (char separator : Both_separators) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "separator '" << separator << "', value "
                                            << c.value << ", P " << c.precision << ", D "
                                            << c.decimals);
            EXPECT_EQ(Fixed_number_text(c.value, c.precision, c.decimals, Separator(separator)),
                      With_separator(c.text, separator));
        }
    }
}

// Each label follows its kind's rule: 149.37355 gets one decimal in C's top band, 0.033782884 gets
// four, and 2240.4482 becomes whole hertz.
TEST(Result_texts, Gives_each_result_its_text) {
    // The one-link design's values.
    const Result_set results{1.3813038f, 50, 50, 149.37355f, 0.033782884f, 2240.4482f, 5.0943394f};
    const Display_outcome outcome = Result_texts(results, Decimal_separator::comma());
    ASSERT_EQ(Message_of(outcome), "<a value, no message>");
    const Label_texts expected = {"1,381", "50,00", "50,00", "149,4", "0,0338", "2240", "5,0943"};
    EXPECT_EQ(std::get<Label_texts>(outcome), expected);
}

// One overflowing result turns the whole outcome into Calculation_fault_text instead of label
// texts. Each set below changes one result from the good set.
TEST(Result_texts, Overflow_while_rounding_is_the_calculation_fault) {
    const Result_set good{1.3813038f, 50, 50, 149.37355f, 0.033782884f, 2240.4482f, 5.0943394f};
    Result_set total = good;
    total.Total_smoothing = 1e37f;
    Result_set link = good;
    link.Link_smoothing = 1e37f;
    Result_set resistance = good;
    resistance.Load_resistance = 1e38f;
    for (const Result_set& results : {total, link, resistance}) {
        EXPECT_EQ(Message_of(Result_texts(results, Decimal_separator::comma())),
                  Calculation_fault_text);
    }
}

}  // namespace
}  // namespace quimbrell::test
