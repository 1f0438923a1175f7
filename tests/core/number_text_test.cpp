// SPDX-License-Identifier: MIT
// Reading a number text, and narrowing the value to single precision.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quimbrell::test {
namespace {

enum class Expect {
    Rejected,
    Exact,   // exactly this extended value
    Zero,    // zero with the sign of `value` (+0 or -0)
    Near,    // within a relative `tolerance` (powers of ten beyond 10^27 are rounded)
};

struct Parse_case {
    std::string text;  // written with "," as the separator
    Expect expect;
    long double value = 0;
    long double tolerance = 1e-17L;  // about 90 units in the last place
};

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

const std::vector<Parse_case>& Parse_cases() {
    static const std::vector<Parse_case> cases = {
        // spaces (code 32 only) around the number
        {"5", Expect::Exact, 5},
        {" 5 ", Expect::Exact, 5},
        {"    5", Expect::Exact, 5},
        {"5    ", Expect::Exact, 5},
        {"  -1,25E+1  ", Expect::Exact, -12.5L},
        {"", Expect::Rejected},
        {" ", Expect::Rejected},
        {"5 5", Expect::Rejected},
        {"- 5", Expect::Rejected},
        {"1 000", Expect::Rejected},
        {"1 e5", Expect::Rejected},
        {"1e 5", Expect::Rejected},
        {"\t5", Expect::Rejected},
        {"5\t", Expect::Rejected},
        {"5\n", Expect::Rejected},
        {"5\r", Expect::Rejected},
        {"\xC2\xA0" "5", Expect::Rejected},  // no-break space
        {std::string("5\0", 2), Expect::Rejected},
        // signs
        {"+5", Expect::Exact, 5},
        {"-5", Expect::Exact, -5},
        {"+", Expect::Rejected},
        {"-", Expect::Rejected},
        {"+-5", Expect::Rejected},
        {"--5", Expect::Rejected},
        {"5-", Expect::Rejected},
        {"-0", Expect::Zero, -0.0L},
        // mantissa with the separator; a lone separator is zero
        {",", Expect::Zero, 0.0L},
        {"-,", Expect::Zero, -0.0L},
        {"+,", Expect::Zero, 0.0L},
        {",e5", Expect::Zero, 0.0L},
        {",5", Expect::Exact, 0.5L},
        {"5,", Expect::Exact, 5},
        {"-,5", Expect::Exact, -0.5L},
        {"0,1", Expect::Exact, 0.1L},
        {"12,500", Expect::Exact, 12.5L},
        {"00012", Expect::Exact, 12},
        {"0,0", Expect::Zero, 0.0L},
        {",,", Expect::Rejected},
        {"1,2,3", Expect::Rejected},
        {"0.1", Expect::Rejected},    // the other decimal mark
        {"1,5.0", Expect::Rejected},  // both marks
        {"1.5,0", Expect::Rejected},
        {"5 В", Expect::Rejected},
        {"abc", Expect::Rejected},
        {"0x10", Expect::Rejected},
        {"inf", Expect::Rejected},
        {"nan", Expect::Rejected},
        {"1_000", Expect::Rejected},
        {"\xEF\xBC\x95", Expect::Rejected},  // fullwidth digit five
        // exponent
        {"1e3", Expect::Exact, 1000},
        {"1E3", Expect::Exact, 1000},
        {"1e+3", Expect::Exact, 1000},
        {"1e-3", Expect::Exact, 0.001L},
        {"1,5e2", Expect::Exact, 150},
        {"1e", Expect::Exact, 1},
        {"1E+", Expect::Exact, 1},
        {"2e-", Expect::Exact, 2},
        {"5,e1", Expect::Exact, 50},
        {"1e0000000003", Expect::Exact, 1000},
        {"e5", Expect::Rejected},
        {"E5", Expect::Rejected},
        {"-e5", Expect::Rejected},
        {"1ee3", Expect::Rejected},
        {"1e+-3", Expect::Rejected},
        {"1e3,5", Expect::Rejected},
        {"1e3e", Expect::Rejected},
        {"1e-50", Expect::Near, 1e-50L},
        {"1e39", Expect::Near, 1e39L},
        {"-1e39", Expect::Near, -1e39L},
        {"1e500", Expect::Near, 1e500L},
        {"1e0500", Expect::Near, 1e500L},
        {"1e4932", Expect::Near, 1e4932L},
        // the exponent reading stops at 500 or more; a digit left over rejects
        {"1e4999", Expect::Rejected},   // complete, but beyond the extended range
        {"1e4933", Expect::Rejected},
        {"-1e4933", Expect::Rejected},
        {"1e5000", Expect::Rejected},
        {"1e-5000", Expect::Rejected},
        {"1e50000", Expect::Rejected},
        // too small for the extended range: zero, no rejection
        {"1e-4999", Expect::Zero, 0.0L},
        {"-1e-4999", Expect::Zero, -0.0L},
        {"0e4999", Expect::Zero, 0.0L},
        {"0," + Repeat('0', 5000) + "1", Expect::Zero, 0.0L},
        // long mantissas
        {"1234567890123456789012345678901234567890", Expect::Near,
         1234567890123456789012345678901234567890.0L},
        // the digits are accumulated one by one (times ten, plus the digit),
        // each operation rounded to extended precision. The values come from
        // reference_model.py (exact rationals, rounded the same way):
        //   python3 tests/core/reference_model.py digits 340282356779733661637539395458142568448
        // For the first text the accumulation ends on the extended value
        // nearest to it; for the second it does not: the nearest is the text's
        // own value 2^128 - 2^103, and the accumulation lands three units in the
        // last place (3 * 2^64) above it.
        {"1234567890123456789012345678901234567890", Expect::Exact,
         1234567890123456788999898750329779388416.0L},
        {"340282356779733661637539395458142568448", Expect::Exact,
         340282356779733661692879627679271223296.0L},
        {"99999999999999999999999", Expect::Exact, 1e23L},
        {Repeat('0', 5000) + "1", Expect::Exact, 1},
        {"1" + Repeat('0', 4000) + "e-4000", Expect::Near, 1, 1e-14L},  // 4000 roundings
        {"1" + Repeat('0', 4940), Expect::Rejected},  // the accumulation leaves the range
    };
    return cases;
}

std::string Shown(const std::string& text) {
    return text.size() > 60 ? text.substr(0, 30) + "...(" + std::to_string(text.size()) + " bytes)"
                            : "\"" + text + "\"";
}

TEST(Parse_number_text, Follows_the_number_text_rules_with_either_separator) {
    for (char separator : Both_separators) {
        for (const auto& c : Parse_cases()) {
            const std::string text = With_separator(c.text, separator);
            SCOPED_TRACE("separator '" + std::string(1, separator) + "', text " + Shown(text));
            const std::optional<long double> value = Parse_number_text(text, Separator(separator));
            switch (c.expect) {
            case Expect::Rejected:
                EXPECT_FALSE(value.has_value()) << "read as " << *value;
                break;
            case Expect::Exact:
                ASSERT_TRUE(value.has_value());
                EXPECT_EQ(*value, c.value);
                break;
            case Expect::Zero:
                ASSERT_TRUE(value.has_value());
                EXPECT_EQ(*value, 0.0L);
                EXPECT_EQ(std::signbit(*value), std::signbit(c.value));
                break;
            case Expect::Near:
                ASSERT_TRUE(value.has_value());
                EXPECT_LE(std::fabs(*value - c.value), std::fabs(c.value) * c.tolerance)
                    << "read as " << *value;
                break;
            }
        }
    }
}

TEST(Parse_number_text, Takes_the_separator_as_a_parameter) {
    // Any one character can be the separator; the other marks are then plain text.
    EXPECT_EQ(Parse_number_text("2/5", Decimal_separator("/")), 2.5L);
    EXPECT_FALSE(Parse_number_text("2,5", Decimal_separator("/")).has_value());
    EXPECT_FALSE(Parse_number_text("2.5", Decimal_separator("/")).has_value());
    // A separator of more than one byte (U+066B, the Arabic decimal separator).
    EXPECT_EQ(Parse_number_text("2\xD9\xAB" "5", Decimal_separator("\xD9\xAB")), 2.5L);
    EXPECT_FALSE(Parse_number_text("2\xD9" "5", Decimal_separator("\xD9\xAB")).has_value());
}

// 2^128 - 2^103: the smallest magnitude that rounds beyond the largest float.
const long double Too_long_threshold = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);

TEST(Narrow_to_single, Threshold_is_half_an_ulp_above_the_largest_float) {
    // Written out, the threshold is 340282356779733661637539395458142568448; the
    // text reads to it or, digit by digit, a few units above it: too long either way.
    const auto written = Parse_number_text("340282356779733661637539395458142568448",
                                           Decimal_separator::dot());
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(Narrow_to_single(*written).has_value());

    const long double just_below = std::nextafter(Too_long_threshold, 0.0L);
    struct Case {
        long double value;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {Too_long_threshold, std::nullopt},
        {-Too_long_threshold, std::nullopt},
        {just_below, FLT_MAX},
        {-just_below, -FLT_MAX},
        {FLT_MAX, FLT_MAX},
        {1e39L, std::nullopt},
        {-1e39L, std::nullopt},
        {1e500L, std::nullopt},
        {1, 1.0f},
        {0.1L, 0.1f},
        {5.3L, 5.3f},
        // ties go to even; rounded once, straight from the extended value
        {1 + std::ldexp(1.0L, -24), 1.0f},
        {1 + 3 * std::ldexp(1.0L, -24), 1 + std::ldexp(1.0f, -22)},
        {1 + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -60), 1 + std::ldexp(1.0f, -23)},
        // below the single-precision range: subnormal or zero, never a failure
        {1e-40L, 1e-40f},
        {std::ldexp(1.0L, -149), std::ldexp(1.0f, -149)},
        {std::ldexp(1.0L, -151), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        const std::optional<float> narrowed = Narrow_to_single(c.value);
        ASSERT_EQ(narrowed.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(*narrowed, *c.expected);
        }
    }
}

TEST(Narrow_to_single, Keeps_the_sign_of_zero) {
    struct Case {
        long double value;
        bool negative;
    };
    for (const Case c : {Case{0.0L, false}, Case{-0.0L, true}, Case{1e-50L, false},
                         Case{-1e-50L, true}}) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        const std::optional<float> narrowed = Narrow_to_single(c.value);
        ASSERT_TRUE(narrowed.has_value());
        EXPECT_EQ(*narrowed, 0.0f);
        EXPECT_EQ(std::signbit(*narrowed), c.negative);
    }
}

}  // namespace
}  // namespace quimbrell::test
