// SPDX-License-Identifier: MIT
// Reading and checking the seven input texts.
#include "support/message_texts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

namespace quimbrell::test {
namespace {

// Seven texts written with "," as the separator.
using Texts = std::array<std::string, 7>;

// The one-link example: passes every check.
const Texts Valid_texts = {"5", "0,1", "27", "5,3", "8000", "2", "1"};

// Rewrites each comma-written text for the given separator and reads the set through Read_inputs.
// Input_texts holds views into the local array texts, so those strings must stay alive until
// Read_inputs returns, which they do because both end with this function.
Read_outcome Read(const Texts& comma_texts, char separator) {
    std::array<std::string, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = With_separator(comma_texts[i], separator);
    const Input_texts views = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
    return Read_inputs(views, Separator(separator));
}

// Starts from the one-link set, which passes every check, and swaps in one text. field counts from
// 0, so 0 is Edit1 and 6 is Edit7.
Texts With_field(std::size_t field, std::string text) {
    Texts texts = Valid_texts;
    texts[field] = std::move(text);
    return texts;
}

// Builds the trace line with each rewritten text in brackets, so an empty or all-space text still
// shows. For the valid set with ',' it gives "separator ',', texts [5] [0,1] [27] [5,3] [8000] [2]
// [1]".
std::string Describe(const Texts& texts, char separator) {
    std::string out = "separator '" + std::string(1, separator) + "', texts";
    for (const auto& t : texts) out += " [" + With_separator(t, separator) + "]";
    return out;
}

// One enumerator per member of Field_messages. Text_of picks that member for a given field, so the
// same failure gives a different text for each of the seven fields.
enum class Failure { Not_a_number, Too_long, Negative, Zero, Above_limit, Phase_set };

std::string_view Text_of(std::size_t field, Failure failure) {
    const Field_messages& m = Field_message_texts[field];
    switch (failure) {
    case Failure::Not_a_number: return m.not_a_number;
    case Failure::Too_long: return m.too_long;
    case Failure::Negative: return m.negative;
    case Failure::Zero: return m.zero;
    case Failure::Above_limit: return m.above_limit;
    case Failure::Phase_set: return m.phase_set;
    }
    // Reached only for a value outside the six enumerators; the empty view keeps every path
    // returning.
    return {};
}

struct Field_case {
    std::size_t field;  // 0 for Edit1
    std::string text;
    Failure failure;
};

// Each text replaces one field of the valid set; the fields before it pass.
std::vector<Field_case> Field_cases() {
    std::vector<Field_case> cases;
    // What every field shares.
    for (std::size_t field = 0; field < 7; ++field) {
        // These texts never give a value: empty, all-space, a lone sign, an exponent with no
        // mantissa, inner spaces, a tab, the other decimal mark and letters. 1e4933 and 1e5000
        // belong here rather than under Too_long because parsing already rejects them as beyond
        // the extended range.
        for (const char* text : {"abc", "", " ", "+", "e5", "5 5", "5 В", "\t1", "0.5", "1 000",
                                 "1e4933", "1e5000"})
            cases.push_back({field, text, Failure::Not_a_number});
        // These texts read as numbers but narrow to no float, because their magnitude is at or
        // above 2^128 - 2^103. The 39-digit text is that threshold itself, and the 40-digit one is
        // about 1.23e39. The negative ones give Too_long rather than Negative, so size is checked
        // before sign.
        for (const char* text : {"1e39", "-1e39", "1e500", "-1e500",
                                 "1234567890123456789012345678901234567890",
                                 "340282356779733661637539395458142568448"})
            cases.push_back({field, text, Failure::Too_long});
        // -1e38 still fits a float, so it reaches the sign check and gives Negative.
        for (const char* text : {"-1", "-0,5", "-1e-3", "-1e38"})
            cases.push_back({field, text, Failure::Negative});
        // Zero covers values that narrow to zero as well as a written zero. For example, 1e-50 is
        // below the smallest float subnormal, 2^-149 (about 1.4e-45). -0 and -1e-50 keep a
        // negative sign yet give Zero, not Negative.
        for (const char* text : {"0", "-0", ",", "-,", "0e4999", "1e-50", "-1e-50", "1e-4999"})
            cases.push_back({field, text, Failure::Zero});
    }
    // The limits, each just above its own value.
    for (const char* text : {"1001", "1000,0001", "1e38"})
        cases.push_back({0, text, Failure::Above_limit});
    // 1000,0001 stays above 1000 after narrowing: floats near 1000 are 2^-14 apart, and the
    // nearest one is about 1000.000122.
    for (const char* text : {"1001", "1000,0001"}) cases.push_back({1, text, Failure::Above_limit});
    // Floats near 1000000 are 0.0625 apart, so 1000000,1 narrows to 1000000.125, still above the
    // limit.
    for (const char* text : {"1000001", "1000000,1"}) cases.push_back({2, text, Failure::Above_limit});
    for (const char* text : {"100001", "100000,01"}) cases.push_back({3, text, Failure::Above_limit});
    // 100000001 rounds to 1e8 in single precision; 100000010 rounds to 100000008.
    for (const char* text : {"100000010", "1e9"}) cases.push_back({4, text, Failure::Above_limit});
    // 12,000001 narrows to about 12.00000095, the next float above 12. 13 and 24 give Above_limit
    // rather than Phase_set, so the limit is checked before the set.
    for (const char* text : {"13", "12,000001", "24"}) cases.push_back({5, text, Failure::Above_limit});
    for (const char* text : {"1001", "1000,0001"}) cases.push_back({6, text, Failure::Above_limit});
    // Phases outside the set 1, 2, 3, 6, 12.
    for (const char* text : {"5", "0,5", "2,5", "4", "7", "11", "1e-3", "2,0000003"})
        cases.push_back({5, text, Failure::Phase_set});
    return cases;
}

// Compares against the Field_message_texts entry for the same field, so the right check reported
// under the wrong field still fails.
TEST(Read_inputs, Each_field_gives_its_own_message_for_each_failure) {
    for (char separator : Both_separators) {
        for (const auto& c : Field_cases()) {
            const Texts texts = With_field(c.field, c.text);
            SCOPED_TRACE(Describe(texts, separator));
            EXPECT_EQ(Message_of(Read(texts, separator)), Text_of(c.field, c.failure));
        }
    }
}

// Whole sets of texts and the message they give: the fixed order of the fields
// and the two cross-checks at their places.
struct Order_case {
    Texts texts;
    std::string_view message;
};

TEST(Read_inputs, Checks_in_the_fixed_order_and_the_first_failure_wins) {
    const auto& edit = Field_message_texts;
    // Taken together, the rows give the order Edit1, Edit2, the ripple cross-check, Edit3, the DC
    // cross-check, then Edit4 to Edit7. Both cross-checks compare narrowed floats and fail on
    // equality. For example, 0,10000000001 narrows to the same float as 0,1, and 5,0000001 narrows
    // to 5 because floats near 5 are 2^-21 apart.
    const Order_case cases[] = {
        {{"abc", "abc", "abc", "abc", "abc", "abc", "abc"}, edit[0].not_a_number},
        {{"0", "abc", "abc", "abc", "abc", "abc", "abc"}, edit[0].zero},
        // the first cross-check needs both values, so a bad Edit2 comes first
        {{"5", "abc", "27", "5,3", "8000", "2", "1"}, edit[1].not_a_number},
        {{"5", "-1", "abc", "abc", "abc", "abc", "abc"}, edit[1].negative},
        // the first cross-check comes before Edit3 is read
        {{"1", "2", "abc", "5,3", "8000", "2", "1"}, Ripple_cross_check_text},
        {{"1", "2", "1e39", "abc", "abc", "abc", "abc"}, Ripple_cross_check_text},
        {{"1", "1", "27", "5,3", "8000", "2", "1"}, Ripple_cross_check_text},
        {{"1000", "1e3", "27", "5,3", "8000", "2", "1"}, Ripple_cross_check_text},
        // equal once rounded to single precision
        {{"0,1", "0,10000000001", "27", "5,3", "8000", "2", "1"}, Ripple_cross_check_text},
        // the second cross-check needs Edit3, and comes before Edit4
        {{"5", "0,1", "abc", "5,3", "8000", "2", "1"}, edit[2].not_a_number},
        {{"5", "0,1", "5", "5,3", "8000", "2", "1"}, Dc_cross_check_text},
        {{"5", "0,1", "4", "abc", "abc", "abc", "abc"}, Dc_cross_check_text},
        {{"1e3", "0,1", "1000", "5,3", "8000", "2", "1"}, Dc_cross_check_text},
        {{"5", "0,1", "5,0000001", "5,3", "8000", "2", "1"}, Dc_cross_check_text},
        // then the remaining fields in order
        {{"5", "0,1", "27", "abc", "abc", "abc", "abc"}, edit[3].not_a_number},
        {{"5", "0,1", "27", "5,3", "0", "13", "0"}, edit[4].zero},
        {{"5", "0,1", "27", "5,3", "8000", "5", "0"}, edit[5].phase_set},
        {{"5", "0,1", "27", "5,3", "8000", "2", "abc"}, edit[6].not_a_number},
        // at start-up every field holds "0"
        {{"0", "0", "0", "0", "0", "0", "0"}, edit[0].zero},
    };
    for (char separator : Both_separators) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Describe(c.texts, separator));
            EXPECT_EQ(Message_of(Read(c.texts, separator)), c.message);
        }
    }
}

struct Accepted_case {
    Texts texts;
    // The floats Read_inputs should give, one per field in Edit order.
    Input_set expected;
};

TEST(Read_inputs, Accepts_values_up_to_each_limit_as_single_precision) {
    // 1e-40 narrows to a nonzero subnormal, so it passes the zero check. 5,0000004 narrows to
    // about 5.00000048, just above 5, so the DC cross-check passes where 5,0000001 fails.
    // 100000001, 12,0000001, 2,00000001 and 1000,00001 narrow onto 1e8, 12, 2 and 1000, which the
    // limits and the phase set allow.
    const Accepted_case cases[] = {
        {Valid_texts, {5, 0.1f, 27, 5.3f, 8000, 2, 1}},
        // every limit is allowed
        {{"1e3", "999,9", "1000000", "100000", "1e8", "12", "1000"},
         {1000, 999.9f, 1000000, 100000, 100000000, 12, 1000}},
        {{" 5 ", "1e-40", "5,0000004", "1E+", "100000001", "12,0000001", "2,5"},
         {5, 1e-40f, 5.0000004f, 1, 100000000, 12, 2.5f}},
        {{"2", "1", "3", ",5", "1", "2,00000001", "1000,00001"}, {2, 1, 3, 0.5f, 1, 2, 1000}},
        {{"3", "0,05", "15", "1", "100", "3", "2"}, {3, 0.05f, 15, 1, 100, 3, 2}},
        {{"7", "0,04", "50", "3", "100", "6", "3"}, {7, 0.04f, 50, 3, 100, 6, 3}},
        {{"7", "0,04", "50", "3", "100", "1", "0,001"}, {7, 0.04f, 50, 3, 100, 1, 0.001f}},
    };
    for (char separator : Both_separators) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Describe(c.texts, separator));
            const Read_outcome outcome = Read(c.texts, separator);
            ASSERT_EQ(Message_of(outcome), "<a value, no message>");
            const Input_set& got = std::get<Input_set>(outcome);
            const Input_set& want = c.expected;
            // Exact float equality holds because each value comes straight from narrowing its
            // text, not from arithmetic.
            EXPECT_EQ(got.Ripple_in, want.Ripple_in);
            EXPECT_EQ(got.Ripple_out, want.Ripple_out);
            EXPECT_EQ(got.Dc_voltage, want.Dc_voltage);
            EXPECT_EQ(got.Load_current, want.Load_current);
            EXPECT_EQ(got.Ripple_frequency, want.Ripple_frequency);
            EXPECT_EQ(got.Phase_count, want.Phase_count);
            EXPECT_EQ(got.Link_count, want.Link_count);
        }
    }
}

TEST(Read_inputs, Leaves_no_floating_point_fault_flag_behind) {
    // A narrowing overflow or a huge text must not leave a sticky flag for
    // the next run.
    // Texts whose accumulation or scaling leaves the extended range.
    const std::string too_many_digits(5000, '9');
    // This is about 9e4940, past the largest extended value of about 1.19e4932, so the scaling
    // leaves the range.
    const std::string scaled_beyond = "9" + std::string(40, '0') + "e4900";
    for (const std::string text : {"1e39", "1e500", "-1e39", "1e4933", "1e-4999", "1e-50", "9e4932",
                                   too_many_digits.c_str(), scaled_beyond.c_str()}) {
        SCOPED_TRACE(text.substr(0, 20));
        // The flags are sticky, so they are cleared before each read; any flag seen afterwards was
        // raised and left by this call.
        std::feclearexcept(FE_ALL_EXCEPT);
        (void)Read(With_field(0, text), ',');
        // Only overflow, divide-by-zero and invalid are tested; underflow and inexact are not
        // looked at.
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
    }
}

}  // namespace
}  // namespace quimbrell::test
