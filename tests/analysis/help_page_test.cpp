// SPDX-License-Identifier: MIT
// The figures the help page on the analysis quotes are the analysis's own,
// rounded as written there.
#include "analysis/analysis.h"

#include "support/help_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quimbrell::analysis {
namespace {

using testing_support::Html_row;

// Reads the whole of analysis.html from the directory that QUIMBRELL_HELP_SOURCE names, in binary
// mode so the bytes arrive unchanged. It then asks Html_table_after for the rows found after the
// marker; each test passes an anchor's name attribute as that marker.
std::vector<Html_row> Table_after(const std::string& marker) {
    std::ifstream file(std::string(QUIMBRELL_HELP_SOURCE) + "/analysis.html", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return testing_support::Html_table_after(text.str(), marker);
}

// The quoted text ("0,0644", "+11,9", "2236") is the value rounded to the digits it shows.
testing::AssertionResult Quotes(const std::string& quoted, double value) {
    // Drops the '+' sign and the '*' mark, turns the decimal comma into a point, counts the digits
    // after the point and accepts any value within half a unit of the last shown digit. For
    // example, "0,0644" becomes 0.0644 with four decimals and a half unit of 0.00005, so 0.06435
    // to 0.06445 passes; "2236" has no point, so its half unit is 0.5.
    std::string number;
    for (const char c : quoted)
        if (c != '+' && c != '*') number += c == ',' ? '.' : c;
    const auto point = number.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
    const double half_unit = 0.5 * std::pow(10.0, -decimals);
    // The factor 1 + 1e-9 widens the bound a hair, so a value lying exactly half a unit away still
    // passes despite rounding error in the subtraction.
    if (std::fabs(std::stod(number) - value) <= half_unit * (1 + 1e-9)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << quoted << "\" does not show " << value;
}

// Analyses the example's seven texts with the comma separator, as the page writes them. std::get
// throws std::bad_variant_access if Analyse returns anything but an Analysis, and that fails the
// test.
Analysis Analysed(Example example) {
    const auto texts = Example_texts(example, Decimal_separator::comma());
    return std::get<Analysis>(
        Analyse({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]}, Decimal_separator::comma()));
}

TEST(Help_page, ExamplesCheck) {
    const auto rows = Table_after("name=\"examples-check\"");
    // One row per example, in the order of the examples array below; the ASSERT stops before
    // rows[e] could be indexed past the end.
    ASSERT_EQ(3u, rows.size());
    const Example examples[] = {Example::One_link, Example::Two_links, Example::Three_links};
    for (std::size_t e = 0; e < 3; ++e) {
        SCOPED_TRACE(rows[e][0]);
        // Five cells per row: the label, the example's second input text, the output ripple, the
        // highest gain in dB and that peak's frequency.
        ASSERT_EQ(5u, rows[e].size());
        const Analysis a = Analysed(examples[e]);
        // The second input text must appear exactly as typed with its comma, compared as text and
        // not as a parsed number.
        EXPECT_EQ(Example_texts(examples[e], Decimal_separator::comma())[1], rows[e][1]);
        EXPECT_TRUE(Quotes(rows[e][2], a.check.ripple_out_v));
        EXPECT_TRUE(Quotes(rows[e][3], a.highest.gain_db));
        EXPECT_TRUE(Quotes(rows[e][4], a.highest.frequency_hz));
    }
}

TEST(Help_page, ThreeLinksVerdict) {
    const auto rows = Table_after("name=\"three-links-verdict\"");
    const Analysis a = Analysed(Example::Three_links);
    // Listed in the page's row order, with capacitances in µF and inductance in mH to match the
    // page's units. corrected is dereferenced unchecked, so the three-link example must produce a
    // correction.
    const double figures[] = {a.corrected->factor,        a.corrected->capacitance_f * 1e6,
                              a.standard.inductance_h * 1e3, a.standard.capacitance_f * 1e6,
                              a.standard.ripple_out_v,    a.damping.resistance_ohm,
                              a.damping.capacitance_f * 1e6, a.damping.peak_gain_db};
    ASSERT_EQ(std::size(figures), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(Quotes(rows[i][1], figures[i])) << rows[i][0];
}

TEST(Help_page, LinksTable) {
    const auto rows = Table_after("name=\"links-table\"");
    const Analysis a = Analysed(Example::Three_links);
    ASSERT_EQ(a.links_table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Table_row& r = a.links_table[i];
        SCOPED_TRACE(r.links);
        ASSERT_EQ(7u, rows[i].size());
        // The first cell is the link count, followed by '*' when that row carries a resonance
        // warning.
        EXPECT_EQ(std::to_string(r.links) + (r.resonance_warning ? "*" : ""), rows[i][0]);
        // The three optional figures are dereferenced unchecked, so every row of the three-link
        // example must hold them.
        const double figures[] = {r.inductance_h * 1e3, r.capacitance_f * 1e6,          r.ripple_out_v,
                                  *r.corrected_factor,  *r.corrected_capacitance_f * 1e6, *r.stored_energy_j};
        for (std::size_t c = 0; c < std::size(figures); ++c) EXPECT_TRUE(Quotes(rows[i][1 + c], figures[c]));
    }
    EXPECT_EQ(3, a.recommended_links);
}

// Every warning links to a section of its own on the page of assumptions and limits.
TEST(Help_page, EveryWarningHasItsSection) {
    std::ifstream file(std::string(QUIMBRELL_HELP_SOURCE) + "/analysis_limits.html", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    using enum Warning_code;
    for (const Warning_code code : {Capacitance_impractical, Current_impractical, Rating_needs_stack, Ringing,
                                    Mains_resonance, Single_phase_half_wave, No_load_rise}) {
        // The anchor must appear in exactly this form; a different attribute order or spacing is
        // not found.
        const std::string anchor = "<a name=\"" + std::string(Warning_code_name(code)) + "\"></a>";
        EXPECT_NE(std::string::npos, text.str().find(anchor)) << anchor;
    }
}

}  // namespace
}  // namespace quimbrell::analysis
