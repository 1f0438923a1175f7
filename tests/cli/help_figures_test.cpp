// SPDX-License-Identifier: MIT
// The figures the help pages quote are the ones the calculator gives: the
// example data sets with their results, the sample report and the resonance
// example, all with "," as the decimal separator.
#include "calculation.h"
#include "report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quimbrell {
namespace {

std::string Page(const char* name) {
    std::ifstream file(std::string(QUIMBRELL_HELP_SOURCE) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

using Row = std::vector<std::string>;

// The rows of plain cells (<td>) of the first table after the marker.
std::vector<Row> Table_after(const std::string& page, const std::string& marker) {
    const auto start = page.find(marker);
    if (start == std::string::npos) return {};
    const auto end = page.find("</table>", start);
    const std::string table = page.substr(start, end - start);
    std::vector<Row> rows;
    const std::regex row_pattern("<tr>(.*?)</tr>"), cell_pattern("<td>(.*?)</td>");
    for (std::sregex_iterator r(table.begin(), table.end(), row_pattern), none; r != none; ++r) {
        const std::string cells = (*r)[1];
        Row row;
        for (std::sregex_iterator c(cells.begin(), cells.end(), cell_pattern); c != none; ++c) row.push_back((*c)[1]);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

const Decimal_separator comma = Decimal_separator::comma();
constexpr Example Examples[] = {Example::One_link, Example::Two_links, Example::Three_links};

Label_texts Results_of(const std::array<std::string, 7>& texts) {
    Input_texts views;
    for (std::size_t i = 0; i < 7; ++i) views[i] = texts[i];
    const Display_outcome outcome = Calculate(views, comma);
    if (const auto* message = std::get_if<Message>(&outcome)) {
        ADD_FAILURE() << message->text;
        return {};
    }
    return std::get<Label_texts>(outcome);
}

TEST(Help_figures, ExampleDataAndResultsAreTheCalculators) {
    const std::string page = Page("examples.html");
    const auto inputs = Table_after(page, "Исходные данные примеров");
    const auto results = Table_after(page, "Результаты, которые показывает программа");
    ASSERT_EQ(7u, inputs.size());
    ASSERT_EQ(7u, results.size());
    for (std::size_t e = 0; e < std::size(Examples); ++e) {
        SCOPED_TRACE(e + 1);
        const auto texts = Example_texts(Examples[e], comma);
        const Label_texts labels = Results_of(texts);
        for (std::size_t row = 0; row < 7; ++row) {
            ASSERT_EQ(4u, inputs[row].size());
            ASSERT_EQ(4u, results[row].size());
            EXPECT_EQ(texts[row], inputs[row][1 + e]) << inputs[row][0];
            EXPECT_EQ(labels[Screen_order[row].kind], results[row][1 + e]) << results[row][0];
        }
    }
}

TEST(Help_figures, SampleReportIsTheOneLinkReport) {
    const std::string page = Page("report.html");
    const auto start = page.find("<pre>\n");
    const auto end = page.find("</pre>");
    ASSERT_NE(std::string::npos, start);
    ASSERT_NE(std::string::npos, end);
    std::istringstream sample(page.substr(start + 6, end - start - 6));

    const auto texts = Example_texts(Example::One_link, comma);
    const Label_texts labels = Results_of(texts);
    Report_values input_values;
    Report_results label_values;
    for (std::size_t i = 0; i < 7; ++i) {
        input_values[i] = texts[i];
        label_values.values[i] = labels.values[i];
    }
    std::size_t n = 0;
    for (std::string line; std::getline(sample, line); ++n) {
        ASSERT_LT(n, 24u) << "more than 24 lines";
        EXPECT_EQ(Report_lines(input_values, label_values)[n], line) << "line " << n + 1;
    }
    EXPECT_EQ(24u, n);
}

TEST(Help_figures, ResonanceExampleWarnsAndTwoLinksDoNot) {
    const std::string page = Page("resonance.html");
    Input_texts three_links = {"10", "1", "15", "1", "100", "2", "3"};
    EXPECT_EQ(Display_outcome(Message{Resonance_message}), Calculate(three_links, comma));

    const Label_texts two_links = Results_of({"10", "1", "15", "1", "100", "2", "2"});
    for (const std::string& quoted : {"индуктивность " + two_links[Result_kind::Min_inductance] + " мГн",
                                      "ёмкость " + two_links[Result_kind::Min_capacitance] + " мкФ",
                                      "резонансная частота " + two_links[Result_kind::Resonant_frequency] + " Гц"})
        EXPECT_NE(std::string::npos, page.find(quoted)) << quoted;
}

}  // namespace
}  // namespace quimbrell
