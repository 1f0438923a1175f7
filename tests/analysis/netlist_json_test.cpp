// SPDX-License-Identifier: MIT
// The two texts the analysis writes for other programs: the SPICE netlist and the JSON.
#include "analysis/analysis.h"
#include "analysis/json.h"
#include "analysis/netlist.h"
#include "analysis/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace quimbrell::analysis {
namespace {

// Uses the dot separator, unlike the help page tests, and default Options unless some are passed.
Analysis Analysed(const Input_texts& texts, const Options& options = {}) {
    return std::get<Analysis>(Analyse(texts, Decimal_separator::dot(), options));
}

const Input_texts One_link = {"5", "0.1", "27", "5.3", "8000", "2", "1"};

// Splits on '\n' with getline, which drops the newline; a last line without one still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// from_chars ignores the locale and reads a shortest text back to the exact double. The whole text
// must be consumed, so trailing characters fail the test. If parsing fails, value stays NaN.
double Read_number(const std::string& text) {
    double value = std::numeric_limits<double>::quiet_NaN();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

// Splits on whitespace; on an element line, field 0 is the name, fields 1 and 2 are the nodes and
// field 3 is the value.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

TEST(Netlist, OneLinkDesign) {
    const Analysis a = Analysed(One_link);
    const auto netlist = Netlist(a, Variant::Design);
    ASSERT_TRUE(netlist);
    const auto lines = Lines(*netlist);
    // The element lines exactly: the values the design holds in single
    // precision as their shortest texts, not as the doubles' binary tails.
    const std::vector<std::string> elements = {
        "V1 in 0 DC 27 AC 1 SIN(27 5 16000)",
        "L1 in out 3.3782886e-05",
        "C1 out 0 0.00014937355",
        "Rload out 0 5.0943394",
    };
    // Element lines are the non-empty lines that are neither comments ('*') nor dot commands.
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] != '*' && line[0] != '.') found.push_back(line);
    EXPECT_EQ(elements, found);
    // Each value text, read back and narrowed to float, must equal exactly the float the design
    // holds. That is what makes the shortest float text enough.
    EXPECT_EQ(a.filter.Inductance, static_cast<float>(Read_number(Fields(found[1])[3])));
    EXPECT_EQ(a.filter.Capacitance, static_cast<float>(Read_number(Fields(found[2])[3])));
    EXPECT_EQ(a.filter.Load_resistance, static_cast<float>(Read_number(Fields(found[3])[3])));
    // The last six lines are the save, analysis and print commands in this fixed order.
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(".save all v(out)", tail[0]);  // "all" alone beside .print lines makes ngspice warn
    // 100 points per decade over the analysis's frequency range, with both ends written as their
    // shortest texts.
    EXPECT_EQ(".ac dec 100 " + Shortest_text(a.range_from_hz) + " " + Shortest_text(a.range_to_hz), tail[1]);
    EXPECT_EQ(".print ac vdb(out) vp(out)", tail[2]);
    // 6.25e-07 s is 1/16000 divided by 100, where 16000 is the ripple frequency of the SIN source.
    // Only the prefix is checked: find must return 0.
    EXPECT_EQ(0u, tail[3].find(".tran 6.25e-07 "));  // a hundred steps per ripple period
    EXPECT_EQ(".print tran v(out)", tail[4]);
    EXPECT_EQ(".end", tail[5]);
    // Every character must be a newline or printable ASCII, with no tabs, carriage returns or
    // non-ASCII bytes.
    for (const char c : *netlist) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << int(c);
}

// Choke resistance, ESR and damping get elements and nodes of their own.
TEST(Netlist, DampedTwoLinksWithLosses) {
    Options options;
    options.choke_resistance = 0.25, options.esr = 0.03;
    const Analysis a = Analysed({"3", "0.05", "15", "1", "100", "2", "2"}, options);
    const auto lines = Lines(*Netlist(a, Variant::Damped));
    std::vector<std::vector<std::string>> elements;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] != '*' && line[0] != '.') elements.push_back(Fields(line));
    // Each link is a choke L with its resistance RL in series, then a capacitor C to ground
    // through RESR, and a damping branch RD then CD. Link 1 ends at n1 and the last link at out,
    // where Rload sits. Only the name and the two nodes are compared.
    const std::vector<std::vector<std::string>> topology = {
        {"V1", "in", "0"},    {"L1", "in", "l1"},  {"RL1", "l1", "n1"}, {"C1", "n1", "c1"},   {"RESR1", "c1", "0"},
        {"RD1", "n1", "d1"},  {"CD1", "d1", "0"},  {"L2", "n1", "l2"},  {"RL2", "l2", "out"}, {"C2", "out", "c2"},
        {"RESR2", "c2", "0"}, {"RD2", "out", "d2"}, {"CD2", "d2", "0"}, {"Rload", "out", "0"}};
    ASSERT_EQ(topology.size(), elements.size());
    for (std::size_t i = 0; i < topology.size(); ++i)
        EXPECT_EQ(topology[i], std::vector<std::string>(elements[i].begin(), elements[i].begin() + 3));
    // The capacitor value must be the damped variant's ladder capacitance exactly, and the ESR the
    // 0.03 that was set in options.
    const Ladder damped = *Variant_ladder(a, Variant::Damped);
    EXPECT_EQ(damped.capacitance, Read_number(elements[3][3]));
    EXPECT_EQ(0.03, Read_number(elements[4][3]));
    EXPECT_EQ(a.damping.resistance_ohm, Read_number(elements[5][3]));
    EXPECT_EQ(a.damping.capacitance_f, Read_number(elements[6][3]));
}

// Each value as the design holds it: a float's shortest text where the design
// holds a float, the double's where the analysis computed one; the simulation's
// netlist has every double exactly.
TEST(Netlist, ValuesAsHeldOrExact) {
    const Analysis a = Analysed({"250", "0.05", "320", "0.15", "100", "2", "2"});
    struct Case {
        Variant variant;
        Netlist_values values;
        std::string choke, capacitor, load;
    };
    const std::string exact_choke = Shortest_text(a.design.inductance_h),
                      exact_load = Shortest_text(a.design.load_resistance_ohm);
    // As_held writes the design's float values as float shortest texts ("1.1317685", "2133.3333"),
    // while the corrected and standard values come from doubles. Exact writes every value as its
    // double's shortest text.
    const Case cases[] = {
        {Variant::Design, Netlist_values::As_held, "1.1317685", "4.012421e-05", "2133.3333"},
        {Variant::Corrected, Netlist_values::As_held, "1.1317685", Shortest_text(a.corrected->capacitance_f),
         "2133.3333"},
        // a series value: a double, short as it is ("1.2", "5.6e-05")
        {Variant::Standard, Netlist_values::As_held, Shortest_text(a.standard.inductance_h),
         Shortest_text(a.standard.capacitance_f), "2133.3333"},
        {Variant::Design, Netlist_values::Exact, exact_choke, Shortest_text(a.design.capacitance_f), exact_load},
    };
    // The float load widened to double keeps its binary digits, so its exact shortest text is
    // long.
    EXPECT_EQ("2133.333251953125", exact_load);  // what the binary tail looked like
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> elements;
        for (const std::string& line : Lines(*Netlist(a, c.variant, c.values)))
            if (!line.empty() && line[0] != '*' && line[0] != '.') elements.push_back(Fields(line));
        // Two lossless links give six element lines, and the cases check fields 1, 2 and 5 (L1,
        // C1, Rload).
        ASSERT_EQ(6u, elements.size());
        EXPECT_EQ(c.choke, elements[1][3]) << Variant_name(c.variant);
        EXPECT_EQ(c.capacitor, elements[2][3]) << Variant_name(c.variant);
        EXPECT_EQ(c.load, elements[5][3]) << Variant_name(c.variant);
    }
}

TEST(Netlist, NoCorrectedVariantWithoutACorrection) {
    Analysis a = Analysed(One_link);
    a.corrected.reset();
    // With the correction reset, Netlist for the corrected variant yields an empty result.
    EXPECT_FALSE(Netlist(a, Variant::Corrected));
}

TEST(Numbers, ShortestTextsReadBackExactly) {
    // The list includes the smallest subnormal (5e-324) and the largest finite double, to test the
    // extremes.
    for (const double value : {0.1, 1.0 / 3, 0.008841941133141518, 1e-300, 5e-324, 1.7976931348623157e308, 2235.5617,
                               -0.0, 16000.0, 6.25e-07})
        EXPECT_EQ(value, Read_number(Shortest_text(value))) << Shortest_text(value);
    // An integral value is written with no point and no exponent.
    EXPECT_EQ("16000", Shortest_text(16000));
}

TEST(Json, EveryNumberReadsBackToTheAnalysis) {
    const Analysis a = Analysed({"7", "0.04", "50", "3", "100", "2", "3"});
    const std::string json = Analysis_json(a);
    // Finds the first occurrence of the quoted key followed by ": ", skips the two quotes, the
    // colon and the space (key.size() + 4), and reads up to the next comma, newline or closing
    // brace. A key that occurs more than once is read where it first appears.
    const auto value_of = [&](const std::string& key) {
        const auto at = json.find("\"" + key + "\": ");
        EXPECT_NE(std::string::npos, at) << key;
        const auto start = at + key.size() + 4;
        return Read_number(json.substr(start, json.find_first_of(",\n}", start) - start));
    };
    EXPECT_EQ(a.design.inductance_h, value_of("inductance_h"));
    EXPECT_EQ(a.check.ripple_out_v, value_of("ripple_out_v"));
    EXPECT_EQ(a.check.attenuation, value_of("attenuation"));
    EXPECT_EQ(a.highest.frequency_hz, value_of("peak_frequency_hz"));
    EXPECT_EQ(a.corrected->factor, value_of("factor"));
    EXPECT_EQ(a.damping.resistance_ohm, value_of("resistance_ohm"));
    // Without a response curve no "response" key is written. Passing one adds it as an array whose
    // first entry starts at range_from_hz.
    EXPECT_EQ(std::string::npos, json.find("\"response\""));
    EXPECT_NE(std::string::npos, json.find("\"recommended_links\": 3,\n"));
    EXPECT_NE(std::string::npos, json.find("\"check_at_entered_frequency\": {"));
    EXPECT_NE(std::string::npos, json.find("\"series\": \"E12\""));

    const auto response = Response_curve(a, Variant::Design, 3);
    const std::string with_response = Analysis_json(a, &response);
    EXPECT_NE(std::string::npos, with_response.find("\"response\": [\n    {\"frequency_hz\": " +
                                                    Shortest_text(a.range_from_hz) + ", \"gain_db\": "));
}

TEST(Json, MessagesAreEscaped) {
    EXPECT_EQ("{\"message\": \"В поле \\\"Ток\\\"\\nа\\\\б\\u0001\"}\n", Message_json("В поле \"Ток\"\nа\\б\x01"));
}

TEST(Json, FaultRowsAndNullsAreWrittenAsSuch) {
    Analysis a = Analysed(One_link);
    a.corrected.reset();
    a.stress.capacitor_rating_v.reset();
    a.recommended_links.reset();
    // The fifth row becomes a fault row holding only its link count and the fault message.
    a.links_table[4] = Table_row{};
    a.links_table[4].links = 5;
    a.links_table[4].fault = Calculation_fault_message;
    // Each reset optional and the infinite attenuation must all be written as JSON null.
    a.check.attenuation = HUGE_VAL;  // not a JSON number
    const std::string json = Analysis_json(a);
    EXPECT_NE(std::string::npos, json.find("\"corrected\": null"));
    EXPECT_NE(std::string::npos, json.find("\"capacitor_rating_v\": null"));
    EXPECT_NE(std::string::npos, json.find("\"recommended_links\": null"));
    EXPECT_NE(std::string::npos, json.find("\"attenuation\": null"));
    // A fault row is written with only its links and fault fields.
    EXPECT_NE(std::string::npos,
              json.find("{\"links\": 5, \"fault\": \"" + std::string(Calculation_fault_message) + "\"}"));
}

}  // namespace
}  // namespace quimbrell::analysis
