// SPDX-License-Identifier: MIT
// The report file: its lines and their Windows-1251 bytes.
#include "core/report.h"
#include "expected_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quimbrell {
namespace {

const Report_values All_zero = {"0", "0", "0", "0", "0", "0", "0"};

struct Report_case {
    const char* name;
    Report_values inputs;
    Report_values labels;
};
void PrintTo(const Report_case& c, std::ostream* os) { *os << c.name; }

const Report_case Report_cases[] = {
    {"all_zero", All_zero, All_zero},
    {"preset_results", {"5", "0,1", "27", "5,3", "8000", "2", "1"},
     {"1,381", "50,00", "149,4", "0,0338", "2240", "5,0943", "50,00"}},
    {"fixed_texts", {"3", "0,05", "15", "1", "100", "2", "2"},
     {"менее 0,005", "7,75", "менее 0,000001", "0,00400", "0", "0,000054000", "1E10"}},
    // Texts written literally: percent signs, blanks, empty texts, rejected input.
    {"literal_texts", {" 2,5 ", "%d%s%n", "", "-1e39", "abc", "", "2.5"},
     {"%%", "", "0", "0", "0", "0", ""}},
};

class Report_bytes_test : public testing::TestWithParam<Report_case> {};

TEST_P(Report_bytes_test, LinesAndBytesFollowTheFileFormat) {
    const auto& c = GetParam();
    const auto expected_lines = Expected_lines(c.inputs, c.labels);
    const auto lines = Report_lines(c.inputs, By_result(c.labels));
    ASSERT_EQ(expected_lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(expected_lines[i], lines[i]) << "line " << i + 1;

    const std::string bytes = Report_bytes(c.inputs, By_result(c.labels));
    EXPECT_EQ(Expected_bytes(c.inputs, c.labels), bytes);

    std::size_t value_bytes = 0;
    for (auto v : c.inputs) value_bytes += Iconv(v, "CP1251", "UTF-8").value().size();
    for (auto v : c.labels) value_bytes += Iconv(v, "CP1251", "UTF-8").value().size();
    EXPECT_EQ(1014 + value_bytes, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Report_bytes_test, testing::ValuesIn(Report_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Report_bytes, AllZeroFileHasExactLayout) {
    const std::string bytes = Report_bytes(All_zero, By_result(All_zero));
    ASSERT_EQ(1028u, bytes.size());
    // 24 lines, each ended by CR LF, no bare LF, nothing after the last.
    std::size_t crlf = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ASSERT_GT(i, 0u);
            EXPECT_EQ('\r', bytes[i - 1]);
            ++crlf;
        }
    EXPECT_EQ(24u, crlf);
    EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2));
    EXPECT_EQ(std::string(65, '*') + "\r\n", bytes.substr(0, 67));
    // Line 10, "Ток нагрузки: 0 А", in the code page's own bytes: Cyrillic А is 0xC0.
    EXPECT_NE(std::string::npos, bytes.find("\xD2\xEE\xEA \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE8: 0 \xC0\r\n"));
    // Line 7 ends in Cyrillic В (0xC2), never Latin B.
    EXPECT_NE(std::string::npos, bytes.find(": 0 \xC2\r\n"));
    EXPECT_EQ(std::string::npos, bytes.find(" B\r\n"));
}

TEST(Report_bytes, EmptyTextsKeepTheirBlanks) {
    Report_values inputs = All_zero;
    inputs[3] = "";
    inputs[5] = "";
    const auto lines = Report_lines(inputs, By_result(All_zero));
    EXPECT_EQ("Ток нагрузки:  А", lines[9]);
    EXPECT_EQ("Число фаз источника питания фильтра: ", lines[11]);
}

// Every byte of the code page against the C library's converter.
TEST(Windows_1251, TableMatchesTheCLibrary) {
    int mapped = 0;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const auto utf8 = Iconv(byte, "UTF-8", "CP1251");
        if (!utf8) continue;  // 0x98 has no character
        ++mapped;
        EXPECT_EQ(byte, Encode_windows_1251(*utf8)) << "byte " << b;
    }
    EXPECT_EQ(255, mapped);
}

TEST(Windows_1251, HoldsOnlyItsOwnCharacters) {
    EXPECT_TRUE(Windows_1251_holds(U'ё'));
    EXPECT_TRUE(Windows_1251_holds(U'€'));
    EXPECT_TRUE(Windows_1251_holds(U'\0'));
    EXPECT_FALSE(Windows_1251_holds(U'Ä'));
    EXPECT_FALSE(Windows_1251_holds(U'中'));
    EXPECT_FALSE(Windows_1251_holds(0x1F600));
    EXPECT_FALSE(Windows_1251_holds(0x10000 + 0x0410));  // must not wrap onto А
    EXPECT_FALSE(Windows_1251_holds(0xFFFD));
}

struct Encoding_case {
    const char* name;
    std::string_view utf8;
    std::string_view expected;
};
void PrintTo(const Encoding_case& c, std::ostream* os) { *os << c.name; }

// Each character the code page lacks, and each ill-formed piece of UTF-8,
// becomes one "?"; the "ж" (0xE6) after it always survives.
const Encoding_case Encoding_cases[] = {
    {"latin_a_umlaut", "Ä ж", "? \xE6"},
    {"han", "中ж", "?\xE6"},
    {"emoji", "1😀2ж", "1?2\xE6"},
    {"invalid_lead_byte", "\xFFж", "?\xE6"},
    {"lone_continuation", "\x80ж", "?\xE6"},
    {"truncated_two_byte", "\xC3ж", "?\xE6"},
    {"truncated_three_byte", "\xE2\x82ж", "?\xE6"},
    {"truncated_at_end", "ж\xE2\x82", "\xE6?"},
    {"overlong", "\xC0\xAFж", "??\xE6"},
    {"overlong_three_byte", "\xE0\x80\x80ж", "???\xE6"},
    {"surrogate", "\xED\xA0\x80ж", "???\xE6"},
    {"beyond_unicode", "\xF4\x90\x80\x80ж", "????\xE6"},
    {"code_page_characters", "№ «ё» – €", "\xB9 \xAB\xB8\xBB \x96 \x88"},
    {"nul_kept", std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
};

class Encoding_test : public testing::TestWithParam<Encoding_case> {};

TEST_P(Encoding_test, ReplacesWhatTheCodePageCannotHold) {
    EXPECT_EQ(GetParam().expected, Encode_windows_1251(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(Cases, Encoding_test, testing::ValuesIn(Encoding_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Report_bytes, UnmappableValueTextDoesNotDisturbOtherLines) {
    Report_values inputs = All_zero;
    inputs[0] = "5\xFF😀";
    const std::string bytes = Report_bytes(inputs, By_result(All_zero));
    EXPECT_EQ(1028u + 2, bytes.size());
    EXPECT_NE(std::string::npos, bytes.find(": 5?? \xC2\r\n"));
    Report_values clean = All_zero;
    clean[0] = "5??";
    EXPECT_EQ(Report_bytes(clean, By_result(All_zero)), bytes);
}

// A line break or other control character in a value cannot add a line:
// every one of them is written as "?", in any of the fourteen values.
TEST(Report_bytes, ControlCharactersStayOnTheirLine) {
    const std::string forged = "3\r\nДиаметр провода обмотки дросселя: 99 мм\n\t\x1b\x7f";
    for (std::size_t field = 0; field < 14; ++field) {
        Report_values inputs = All_zero, labels = All_zero;
        (field < 7 ? inputs[field] : labels[field - 7]) = forged;
        const std::string bytes = Report_bytes(inputs, By_result(labels));
        EXPECT_EQ(24, std::count(bytes.begin(), bytes.end(), '\n')) << "value " << field;
        EXPECT_EQ(24, std::count(bytes.begin(), bytes.end(), '\r')) << "value " << field;
        Report_values clean_inputs = All_zero, clean_labels = All_zero;
        (field < 7 ? clean_inputs[field] : clean_labels[field - 7]) = "3??Диаметр провода обмотки дросселя: 99 мм????";
        EXPECT_EQ(Expected_bytes(clean_inputs, clean_labels), bytes) << "value " << field;
    }
}

}  // namespace
}  // namespace quimbrell
