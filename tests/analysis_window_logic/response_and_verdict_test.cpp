// SPDX-License-Identifier: MIT
// What the tab "АЧХ" and the verdict make of an analysis, without a window:
// the frequencies each curve passes through and the verdict's kind and
// figures, for the three examples.
#include "analysis/analysis.h"
#include "analysis/ladder.h"
#include "analysis_window/response_chart.h"
#include "analysis_window/verdict_texts.h"
#include "core/examples.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quimbrell::analysis_window {
namespace {

// Runs the engine on an example's texts with "." as separator. A refusal is reported as a failure,
// and std::get then throws bad_variant_access, so the test stops instead of going on without an
// analysis.
analysis::Analysis Analysed(Example example) {
    const auto texts = Example_texts(example, Decimal_separator::dot());
    // Input_texts is filled from the first seven texts in order, so Example_texts must give at
    // least seven.
    const Input_texts views{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
    auto outcome = analysis::Analyse(views, Decimal_separator::dot());
    if (const auto* message = std::get_if<Message>(&outcome)) ADD_FAILURE() << message->text;
    return std::get<analysis::Analysis>(std::move(outcome));
}

// Every test below loops over these three examples.
constexpr Example examples[] = {Example::One_link, Example::Two_links, Example::Three_links};

TEST(Response_curve, Passes_through_every_peak_and_the_marked_frequencies_within_the_range) {
    for (const Example example : examples) {
        const analysis::Analysis a = Analysed(example);
        for (const analysis::Variant variant : {analysis::Variant::Design, analysis::Variant::Standard}) {
            const auto ladder = analysis::Variant_ladder(a, variant);
            // The assertion stops the test if a variant has no ladder, because *ladder is read on
            // the next line.
            ASSERT_TRUE(ladder);
            const std::vector<double> f = Curve_frequencies(a, *ladder);
            // More than 100 points, so a curve made of the marked frequencies alone would fail.
            ASSERT_GT(f.size(), 100u);
            // adjacent_find with greater_equal finds the first point that is not below the next
            // one. Reaching end() means no two points are equal or out of order, which
            // binary_search below relies on.
            EXPECT_TRUE(std::adjacent_find(f.begin(), f.end(), std::greater_equal<>()) == f.end())
                << "strictly ascending";
            EXPECT_GE(f.front(), a.range_from_hz);
            EXPECT_LE(f.back(), a.range_to_hz);
            // binary_search asks for exact equality, so each checked frequency must itself be one
            // of the curve's points, not just lie between two of them.
            const auto through = [&](double frequency) { return std::binary_search(f.begin(), f.end(), frequency); };
            // The curve meets the check exactly at the ripple frequency, and
            // the markers at f and f0 where they are in the range.
            EXPECT_TRUE(through(a.design.ripple_frequency_hz));
            // Markers outside the analysed range are skipped rather than required.
            for (const double marked : {double(a.filter.Inputs.Ripple_frequency), a.design.resonant_frequency_hz})
                if (marked >= a.range_from_hz && marked <= a.range_to_hz) {
                    EXPECT_TRUE(through(marked)) << marked;
                }
            // Peaks are only checked on the design curve.
            if (variant == analysis::Variant::Design) {
                for (const analysis::Peak& peak : a.peaks) EXPECT_TRUE(through(peak.frequency_hz)) << peak.frequency_hz;
                EXPECT_TRUE(through(a.highest.frequency_hz));
            }
        }
    }
}

TEST(Frequency_axis, Labels_decades_or_finer_steps_where_few_decades_fit) {
    double step = -1;
    // The range from 0.7 Hz to 20 kHz spans over four decades, so only the powers of ten inside it
    // are labelled, starting at 1 because 0.7 is below it, and step is set to 0.
    EXPECT_EQ(Frequency_ticks(0.7, 20000, &step), (std::vector<double>{1, 10, 100, 1000, 10000}));
    EXPECT_EQ(step, 0);
    // The range 30–400 is about one decade, so 1, 2 and 5 times each power of ten are used. 20
    // falls below 30 and 500 above 400, which leaves 50, 100 and 200.
    EXPECT_EQ(Frequency_ticks(30, 400, &step), (std::vector<double>{50, 100, 200}));  // 1, 2, 5 a decade
    EXPECT_EQ(step, 0);
    // The range 120–900 is under a decade, so an even step is used. A step of 200 gives 200
    // through 800, and step reports 200.
    EXPECT_EQ(Frequency_ticks(120, 900, &step), (std::vector<double>{200, 400, 600, 800}));  // round steps
    EXPECT_EQ(step, 200);
}

TEST(Verdict, Says_whether_the_filter_meets_its_target_with_the_engines_figures) {
    const QString comma = QStringLiteral(",");
    for (const Example example : examples) {
        const analysis::Analysis a = Analysed(example);
        const Verdict verdict = Analysis_verdict(a, comma);
        // Equal ripple counts as meeting the target.
        const bool meets = a.check.ripple_out_v <= a.filter.Inputs.Ripple_out;
        EXPECT_EQ(verdict.kind, meets ? Verdict_kind::Meets : Verdict_kind::Misses) << int(example);
        // The calculation's resonance warning first, when it warned; then the check.
        const qsizetype check = a.design.resonance_warning ? 1 : 0;
        // The line after any warning must exist before it is indexed.
        ASSERT_GT(verdict.lines.size(), check);
        const QString opening = meets ? QStringLiteral("Фильтр обеспечивает заданную пульсацию: ")
                                      : QStringLiteral("Пульсация на выходе ");
        EXPECT_TRUE(verdict.lines[check].startsWith(opening)) << verdict.lines[check].toStdString();
        // Each of the analysis's warnings has its own entry in the verdict.
        EXPECT_EQ(verdict.warnings.size(), a.warnings.size());
    }
    // The three-link example as the screen shows it.
    const Verdict three = Analysis_verdict(Analysed(Example::Three_links), comma);
    // With the comma separator, the three-link example's ripple reads 0,0644 V against a target of
    // 0,04 V, so it misses.
    EXPECT_TRUE(three.lines.front().startsWith(QStringLiteral("Пульсация на выходе 0,0644 В больше заданной 0,04 В.")))
        << three.lines.front().toStdString();

    // A message verdict holds the text as its only line and has no warnings.
    const Verdict message = Message_verdict(QStringLiteral("Число звеньев должно быть целым"));
    EXPECT_EQ(message.kind, Verdict_kind::Message);
    EXPECT_EQ(message.lines, QStringList{QStringLiteral("Число звеньев должно быть целым")});
    EXPECT_TRUE(message.warnings.empty());
}

}  // namespace
}  // namespace quimbrell::analysis_window
