// SPDX-License-Identifier: MIT
// The figures the help pages quote are the ones the calculator gives: the
// example data sets with their results, the sample report, the resonance
// example, the worked cases of the method and the command-line sessions, all
// with "," as the decimal separator. What the designed filter really lets
// through is worked out here from the calculator's L, C and R by the exact
// response of the ladder, so that the help's warnings about the method stay
// true to the numbers.
#include "core/calculation.h"
#include "core/report.h"
#include "support/help_source.h"
#include "support/help_tables.h"
#include "support/message_texts.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quimbrell {
namespace {

using testing_support::Help_source;

// The page with every run of blanks and line breaks made one blank, so that a
// quoted phrase is found wherever the source breaks its lines.
std::string Flat_page(const char* name) {
    return std::regex_replace(Help_source(name), std::regex(R"re(\s+)re"), " ");
}

using Row = testing_support::Html_row;
using testing_support::Html_table_after;

const Decimal_separator comma = Decimal_separator::comma();
constexpr Example Examples[] = {Example::One_link, Example::Two_links, Example::Three_links};
constexpr Result_kind Capacitance_label = Result_kind::Min_capacitance, Inductance_label = Result_kind::Min_inductance,
                      Link_smoothing_label = Result_kind::Link_smoothing;

Filter_design Design_of(const std::array<std::string, 7>& texts) {
    Input_texts views;
    for (std::size_t i = 0; i < 7; ++i) views[i] = texts[i];
    const Design_outcome outcome = Design_filter(views, comma);
    if (const auto* message = std::get_if<Message>(&outcome)) {
        ADD_FAILURE() << message->text;
        return {};
    }
    return std::get<Filter_design>(outcome);
}

// The label texts the window shows for the texts.
Label_texts Results_of(const std::array<std::string, 7>& texts) {
    const Filter_design design = Design_of(texts);
    EXPECT_FALSE(design.Resonance_warning);
    return design.Label_texts_shown;
}

// A number as the manual page writes it: fixed decimals, decimal point.
std::string Dot(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A number as the help writes it: fixed decimals, decimal comma.
std::string Comma(double value, int decimals) {
    std::string s = Dot(value, decimals);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// ---- the real ladder

int Links(const Filter_design& d) { return static_cast<int>(d.Inputs.Link_count); }
double Ripple_frequency(const Filter_design& d) {
    return double{d.Inputs.Phase_count} * double{d.Inputs.Ripple_frequency};
}

// |V_out / V_source| of the designed ladder: n links of a series choke L and a
// shunt capacitor C (with its ESR), the load R across the last capacitor, fed
// from an ideal source. Walks from the load back to the source with V_out = 1.
double Ladder_gain(const Filter_design& d, double frequency, double esr = 0) {
    using complex = std::complex<double>;
    const double w = 2 * std::numbers::pi * frequency;
    const complex choke(0, w * d.Inductance);
    const complex capacitor = 1.0 / complex(0, w * d.Capacitance) + esr;
    complex v = 1, i = v / double{d.Load_resistance};
    for (int k = 0; k < Links(d); ++k) {
        i += v / capacitor;
        v += i * choke;
    }
    return 1 / std::abs(v);
}

double Ripple_out(const Filter_design& d) { return d.Inputs.Ripple_in * Ladder_gain(d, Ripple_frequency(d)); }

struct Peak {
    double frequency, gain_db;
};

// The highest gain from f0/100 to 100 times the ripple frequency: a fine
// logarithmic grid, then a golden-section search around the best point.
Peak Highest_peak(const Filter_design& d) {
    const double low = d.Resonant_frequency / 100, high = 100 * Ripple_frequency(d);
    constexpr int steps = 20000;
    const double ratio = std::pow(high / low, 1.0 / steps);
    int best = 0;
    double best_gain = Ladder_gain(d, low);
    for (int k = 1; k <= steps; ++k)
        if (const double gain = Ladder_gain(d, low * std::pow(ratio, k)); gain > best_gain) {
            best = k;
            best_gain = gain;
        }
    double a = low * std::pow(ratio, best - 1), b = low * std::pow(ratio, best + 1);
    const double golden = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 100; ++k) {
        const double x1 = b - golden * (b - a), x2 = a + golden * (b - a);
        if (Ladder_gain(d, x1) > Ladder_gain(d, x2))
            b = x2;
        else
            a = x1;
    }
    const double f = (a + b) / 2;
    return {f, 20 * std::log10(Ladder_gain(d, f))};
}

// How many times less n ideal unloaded links attenuate than q^n: with
// x = (mω)²LC = q + 1 each link gives V_in = V_out - x * (current / jωC).
double Unloaded_shortfall(double q, int n) {
    const double x = q + 1;
    double v = 1, i = 0;
    for (int k = 0; k < n; ++k) {
        i += v;
        v -= x * i;
    }
    return std::pow(q, n) / std::abs(v);
}

// The natural frequencies of n unloaded links, as multiples of one link's.
double Mode_ratio(int n, int k) {
    return 2 * std::sin((2 * k - 1) * std::numbers::pi / (2 * (2 * n + 1)));
}

// The manual page of quimbrell-calc, beside the help's sources in the project.
constexpr const char* Calc_manual_page = "../../../packaging/quimbrell-calc.1";

const std::array<std::string, 7> Two_link_example = Example_texts(Example::Two_links, comma);
const std::array<std::string, 7> Three_link_example = Example_texts(Example::Three_links, comma);
const std::array<std::string, 7> Three_links_on_50_hz = {"7", "0,04", "50", "3", "50", "2", "3"};

TEST(Help_figures, ExampleDataAndResultsAreTheCalculators) {
    const std::string page = Help_source("examples.html");
    const auto inputs = Html_table_after(page, "Исходные данные примеров");
    const auto results = Html_table_after(page, "Результаты, которые показывает программа");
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
    const std::string page = Help_source("report.html");
    const auto start = page.find("<pre>\n");
    ASSERT_NE(std::string::npos, start);
    const auto end = page.find("</pre>", start);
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
    const std::string page = Help_source("resonance.html");
    Input_texts three_links = {"10", "1", "15", "1", "100", "2", "3"};
    EXPECT_EQ(Display_outcome(Message{test::Resonance_text}), Calculate(three_links, comma));

    const Label_texts two_links = Results_of({"10", "1", "15", "1", "100", "2", "2"});
    for (const std::string& quoted : {"индуктивность " + two_links[Result_kind::Min_inductance] + " мГн",
                                      "ёмкость " + two_links[Result_kind::Min_capacitance] + " мкФ",
                                      "резонансная частота " + two_links[Result_kind::Resonant_frequency] + " Гц"})
        EXPECT_NE(std::string::npos, page.find(quoted)) << quoted;
}

// What the examples' filters let through, and their resonance peaks.
TEST(Help_figures, RealLadderOfTheExamples) {
    const auto rows = Html_table_after(Help_source("limits.html"), "Задано на выходе");
    ASSERT_EQ(std::size(Examples), rows.size());
    for (std::size_t e = 0; e < std::size(Examples); ++e) {
        SCOPED_TRACE(e + 1);
        const auto texts = Example_texts(Examples[e], comma);
        const Filter_design design = Design_of(texts);
        const double ripple = Ripple_out(design), target = design.Inputs.Ripple_out;
        const Peak peak = Highest_peak(design);
        ASSERT_EQ(4u, rows[e].size());
        EXPECT_EQ(texts[1] + " В", rows[e][1]);
        std::string passed = Comma(ripple, 4) + " В";
        if (e > 0) passed += " (на " + Comma(100 * (ripple / target - 1), 0) + " % больше)";
        EXPECT_EQ(passed, rows[e][2]);
        EXPECT_EQ("+" + Comma(peak.gain_db, 1) + " дБ на частоте " + Comma(peak.frequency, 0) + " Гц", rows[e][3]);
    }
}

TEST(Help_figures, MarginTableIsTheShortfallOfIdealLinks) {
    const auto rows = Html_table_after(Help_source("limits.html"), "<th>n = 2</th>");
    ASSERT_EQ(9u, rows.size());
    for (const auto& row : rows) {
        ASSERT_EQ(5u, row.size());
        const double q = std::stod(row[0]);
        for (int n = 2; n <= 5; ++n) EXPECT_EQ(Comma(Unloaded_shortfall(q, n), 2), row[n - 1]) << "q " << q << " n " << n;
    }
}

// A phrase of a page with the figures the calculator gives for one set of texts.
struct Quoted_figure {
    const char* page;
    std::array<std::string, 7> texts;
    std::string (*phrase)(const Filter_design&);
};

const Quoted_figure Quoted_figures[] = {
    // Assumptions and limits: the shortfall, the peak, the margin rule, ESR.
    {"limits.html", Example_texts(Example::One_link, comma),
     [](const Filter_design& d) { return "в " + Comma(std::pow(10, Highest_peak(d).gain_db / 20), 1) + " раза"; }},
    {"limits.html", Two_link_example,
     [](const Filter_design& d) {
         return "(q = " + d.Label_texts_shown[Link_smoothing_label] + ", строка 7) вместо 0,05 В введите 0,05 / " +
                Comma(Unloaded_shortfall(7, 2), 2) + " = " + Comma(0.05 / 1.20, 4) + " В";
     }},
    {"limits.html", {"3", "0,0417", "15", "1", "100", "2", "2"},
     [](const Filter_design& d) { return "0,0417 В: фильтр пропустит " + Comma(Ripple_out(d), 4) + " В"; }},
    {"limits.html", Three_link_example,
     [](const Filter_design& d) {
         return "(q = " + d.Label_texts_shown[Link_smoothing_label] + ", строка 5) вместо 0,04 В введите 0,04 / " +
                Comma(Unloaded_shortfall(5, 3), 2) + " = " + Comma(0.04 / 1.76, 4) + " В";
     }},
    {"limits.html", {"7", "0,0227", "50", "3", "100", "2", "3"},
     [](const Filter_design& d) { return "0,0227 В: фильтр пропустит " + Comma(Ripple_out(d), 4) + " В"; }},
    {"limits.html", Example_texts(Example::One_link, comma),
     [](const Filter_design& d) {
         const double reactance = 1 / (2 * std::numbers::pi * Ripple_frequency(d) * d.Capacitance);
         return "реактивное сопротивление конденсатора " +
                d.Label_texts_shown[Capacitance_label] + " мкФ всего " + Comma(reactance, 3) +
                " Ом. Если ESR конденсатора 0,1 Ом, звено ослабляет пульсацию примерно в " +
                Comma(1 / Ladder_gain(d, Ripple_frequency(d), 0.1), 0) + " раз";
     }},
    {"limits.html", Two_link_example,
     [](const Filter_design&) {
         return "при n = 2 &mdash; " + Comma(Mode_ratio(2, 1), 2) + " и " + Comma(Mode_ratio(2, 2), 2) +
                "&middot;f<sub>0</sub>, при n = 3 &mdash; " + Comma(Mode_ratio(3, 1), 2) + "; " +
                Comma(Mode_ratio(3, 2), 2) + " и " + Comma(Mode_ratio(3, 3), 2) + "&middot;f<sub>0</sub>";
     }},
    // The examples page.
    {"examples.html", Two_link_example,
     [](const Filter_design& d) { return "пропускают " + Comma(Ripple_out(d), 4) + " В вместо 0,05 В"; }},
    {"examples.html", Three_link_example,
     [](const Filter_design& d) { return "и " + Comma(Ripple_out(d), 4) + " В вместо 0,04 В"; }},
    // The frequency: the supply's 50 Hz, and the ripple's 100 Hz typed instead.
    {"inputs.html", Three_links_on_50_hz,
     [](const Filter_design& d) {
         return "f = 50: программа даёт " + d.Label_texts_shown[Inductance_label] + " мГн и " +
                d.Label_texts_shown[Capacitance_label] + " мкФ";
     }},
    {"inputs.html", Three_link_example,
     [](const Filter_design& d) {
         return "получится " + d.Label_texts_shown[Inductance_label] + " мГн и " +
                d.Label_texts_shown[Capacitance_label] + " мкФ, и на частоте 100 Гц такой фильтр пропустит " +
                Comma(d.Inputs.Ripple_in * Ladder_gain(d, 100), 1) + " В из 7 В";
     }},
    // The method: a half-wave rectifier, the ladder's highest modes.
    {"method.html", {"20", "0,1", "300", "2", "50", "1", "1"},
     [](const Filter_design& d) {
         return "m = 1, одно звено: " + d.Label_texts_shown[Inductance_label] + " мГн и " +
                d.Label_texts_shown[Capacitance_label] + " мкФ (" + Comma(d.Capacitance, 0) + " Ф)";
     }},
    {"method.html", Two_link_example,
     [](const Filter_design&) {
         return "наибольшая &mdash; " + Comma(Mode_ratio(2, 2), 2) + "&middot;f<sub>0</sub> при n = 2 и " +
                Comma(Mode_ratio(3, 3), 2) + "&middot;f<sub>0</sub> при n = 3";
     }},
    // The resonance page: what the warned design and the accepted one let through.
    {"resonance.html", {"10", "1", "15", "1", "100", "2", "3"},
     [](const Filter_design& d) {
         if (!d.Resonance_warning) return std::string("a design with the resonance warning");
         return "частота пульсаций m&middot;f = " + Comma(Ripple_frequency(d), 0) +
                " Гц, а собственная частота звена " + Comma(d.Resonant_frequency, 0) +
                " Гц, и наибольший резонанс цепочки из трёх звеньев (1,80&middot;f<sub>0</sub> &asymp; " +
                Comma(Mode_ratio(3, 3) * d.Resonant_frequency, 0) +
                " Гц) почти совпадает с частотой пульсаций. Три таких звена пропустили бы на выход " +
                Comma(Ripple_out(d), 1) + " В из 10 В";
     }},
    {"resonance.html", {"10", "1", "15", "1", "100", "2", "2"},
     [](const Filter_design& d) { return "они пропустят " + Comma(Ripple_out(d), 2) + " В вместо 1 В"; }},
    // The command line page.
    {"calc.html", Three_links_on_50_hz,
     [](const Filter_design& d) { return "пропустят " + Comma(Ripple_out(d), 4) + " В, а не 0,04 В"; }},
    {"calc.html", Three_links_on_50_hz,
     [](const Filter_design& d) {
         return "для q = " + d.Label_texts_shown[Link_smoothing_label] + " (строка 5) и трёх звеньев множитель " +
                Comma(Unloaded_shortfall(5, 3), 2) + ", поэтому требуемую амплитуду на выходе делим на него: 0,04 / " +
                Comma(Unloaded_shortfall(5, 3), 2) + " = " + Comma(0.04 / 1.76, 4) + " В";
     }},
    {"calc.html", {"7", "0,0227", "50", "3", "50", "2", "3"},
     [](const Filter_design& d) {
         return "Три звена по " + d.Label_texts_shown[Inductance_label] + " мГн и " +
                d.Label_texts_shown[Capacitance_label] + " мкФ пропустят " + Comma(Ripple_out(d), 4) + " В";
     }},
    {"calc.html", {"7", "0,04", "50", "3", "50", "2", "5"},
     [](const Filter_design& d) {
         if (!d.Resonance_warning) return std::string("a design with the resonance warning");
         return "при пяти звеньях q = " + Comma(std::pow(175.0, 1.0 / 5), 2) + " &lt; 3";
     }},
    // The manual page of quimbrell-calc.
    {Calc_manual_page, Three_link_example,
     [](const Filter_design& d) {
         return "lets through " + Dot(d.Inputs.Ripple_in * Ladder_gain(d, 100), 1) + "\\~V of the 7\\~V";
     }},
    {Calc_manual_page, Two_link_example,
     [](const Filter_design& d) { return "lets through " + Dot(Ripple_out(d), 4) + "\\~V of a 0.05\\~V target"; }},
    {Calc_manual_page, Three_link_example,
     [](const Filter_design& d) { return "the three-link example's " + Dot(Ripple_out(d), 4) + "\\~V of 0.04\\~V"; }},
    {Calc_manual_page, Two_link_example,
     [](const Filter_design&) {
         return "also resonates at " + Dot(Mode_ratio(2, 2), 2) + " times it, one of three links at " +
                Dot(Mode_ratio(3, 3), 2) + " times it";
     }},
};

TEST(Help_figures, QuotedFiguresAreTheCalculators) {
    for (const auto& quote : Quoted_figures) {
        const std::string phrase = quote.phrase(Design_of(quote.texts));
        EXPECT_NE(std::string::npos, Flat_page(quote.page).find(phrase)) << quote.page << ": " << phrase;
    }
}

TEST(Help_figures, CalculationFaultExamplesFault) {
    const std::string page = Flat_page("method.html");
    const Input_texts faults[] = {
        {"10", "9,9999", "15", "1", "100", "2", "1000"},         // q rounds to 1
        {"1000", "1e-36", "1000000", "1", "100", "2", "1"},      // K beyond single precision
        {"100", "1", "1000000", "1e-33", "50", "2", "1"},        // R beyond single precision
        {"1e-31", "1e-32", "1e-30", "100000", "100000000", "12", "1"},  // L becomes zero
    };
    for (const auto& texts : faults)
        EXPECT_EQ(Display_outcome(Message{test::Calculation_fault_text}), Calculate(texts, comma)) << texts[1];
    for (const char* quoted : {"A<sub>вых</sub> = 9,9999, n = 1000", "A<sub>вх</sub> = 1000 при A<sub>вых</sub> = 1e-36",
                               "U<sub>0</sub> = 1000000 при I = 1e-33"})
        EXPECT_NE(std::string::npos, page.find(quoted)) << quoted;
}

// The second inductance wins below q = sqrt(m(m² - 1) + 1), the threshold the
// method page gives for each phase count.
TEST(Help_figures, SecondInductanceWinsBelowItsThreshold) {
    const std::string page = Flat_page("method.html");
    const struct {
        int phases;
        const char* quoted;
    } cases[] = {{2, "при m = 2 &mdash; q &lt; 2,65"}, {3, "при m = 3 &mdash; q &lt; 5"},
                 {6, "при m = 6 &mdash; q &lt; 14,5"}, {12, "при m = 12 &mdash; q &lt; 41,4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phases);
        EXPECT_NE(std::string::npos, page.find(c.quoted)) << c.quoted;
        const double threshold = std::sqrt(c.phases * (c.phases * c.phases - 1.0) + 1);
        const auto inductance = [&](double q) {
            const std::string phases = std::to_string(c.phases);
            return Design_of({General_number_text(q, comma), "1", "1000", "1", "50", phases, "1"}).Inductance;
        };
        EXPECT_EQ(inductance(threshold * 1.01), inductance(threshold * 2)) << "the critical inductance above";
        EXPECT_GT(inductance(threshold * 0.99), inductance(threshold * 1.01)) << "the second candidate below";
    }
}

// ---- command-line sessions

std::string Html_text(std::string s) {
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at; (at = s.find(entity)) != std::string::npos;) s.replace(at, std::string(entity).size(), text);
    return s;
}

std::string Shell_quoted(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the "$ command" lines of a transcript one after another in the shell,
// in a fresh folder and the Russian locale, and gives back what they print,
// each command first printed as the transcript shows it.
std::string Run_transcript(const std::string& transcript) {
    testing_support::Temporary_folder work;
    std::string script = "cd " + Shell_quoted(work.path()) + " || exit 99\ns=0\n";
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("$ ")) continue;
        // The previous command's status stays in $? for the next one.
        script += "printf '%s\\n' " + Shell_quoted(line) + "\n{ (exit $s); " + line.substr(2) + "\n} 2>&1; s=$?\n";
    }
    const std::string calc_folder = std::filesystem::path(QUIMBRELL_CALC).parent_path().string();
    const auto run = testing_support::Run_process("/bin/sh", {"-c", script}, "",
                                                  {"LC_ALL=ru_RU.UTF-8", "PATH=" + calc_folder + ":/usr/bin:/bin"});
    EXPECT_EQ("", run.err);
    return run.out;
}

// The texts between each opening and the closing that follows it.
std::vector<std::string> Blocks(const std::string& page, const std::string& opening, const std::string& closing) {
    std::vector<std::string> blocks;
    for (auto start = page.find(opening); start != std::string::npos; start = page.find(opening, start + 1)) {
        const auto body = start + opening.size();
        blocks.push_back(page.substr(body, page.find(closing, body) - body));
    }
    return blocks;
}

TEST(Help_figures, CommandLineSessionsPrintWhatThePageShows) {
    QUIMBRELL_REQUIRE_RUSSIAN_LOCALE();
    const auto sessions = Blocks(Help_source("calc.html"), "<pre class=\"session\">\n", "</pre>");
    EXPECT_EQ(6u, sessions.size());
    for (const auto& session : sessions) {
        const std::string transcript = Html_text(session);
        EXPECT_EQ(transcript, Run_transcript(transcript));
    }
}

// The manual page's examples, with the roff escapes read and a command that
// goes on after "|" on the next line joined into one.
TEST(Help_figures, ManualPageExamplesPrintWhatThePageShows) {
    QUIMBRELL_REQUIRE_RUSSIAN_LOCALE();
    const auto examples = Blocks(Help_source(Calc_manual_page), ".EX\n", ".EE\n");
    EXPECT_EQ(3u, examples.size());
    for (std::string example : examples) {
        for (const auto& [escape, text] : {std::pair{"\\-", "-"}, {"\\(aq", "'"}, {"\\e", "\\"}})
            for (std::size_t at; (at = example.find(escape)) != std::string::npos;)
                example.replace(at, std::string(escape).size(), text);
        example = std::regex_replace(example, std::regex(R"re(\|\n +)re"), "| ");
        EXPECT_EQ(example, Run_transcript(example));
    }
}

}  // namespace
}  // namespace quimbrell
