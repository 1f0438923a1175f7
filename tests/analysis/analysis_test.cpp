// SPDX-License-Identifier: MIT
// The analysis of whole designs: the program's examples, the messages, the
// correction's last crossing, stress, damping, the link-count table.
#include "analysis/analysis.h"
#include "analysed.h"
#include "analysis/correction.h"
#include "analysis/stress.h"
#include "analysis/table.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quimbrell::analysis {
namespace {

using test_helpers::Analysed;

Analysis Analysed(Example example) {
    const auto texts = Example_texts(example, Decimal_separator::dot());
    return Analysed({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]});
}

// What the designed examples really let through, with their highest
// resonance (figures as the issue rounds them).
struct Example_case {
    const char* name;
    Example example;
    double ripple_out, peak_db, peak_hz;
    bool meets_target;
    friend void PrintTo(const Example_case& c, std::ostream* out) { *out << c.name; }
};

class Examples : public testing::TestWithParam<Example_case> {};

TEST_P(Examples, RealRippleAndPeak) {
    const auto& c = GetParam();
    const Analysis a = Analysed(c.example);
    EXPECT_NEAR(c.ripple_out, a.check.ripple_out_v, 0.00005);
    EXPECT_EQ(c.meets_target, a.check.meets_target);
    EXPECT_NEAR(c.peak_db, a.highest.gain_db, 0.05);
    EXPECT_NEAR(c.peak_hz, a.highest.frequency_hz, 1);
    EXPECT_FALSE(a.design.resonance_warning);
    EXPECT_EQ(2 * a.filter.Inputs.Ripple_frequency, a.design.ripple_frequency_hz);
}

INSTANTIATE_TEST_SUITE_P(Cases, Examples,
                         testing::Values(Example_case{"one_link", Example::One_link, 0.1000, 20.6, 2235.6, true},
                                         Example_case{"two_links", Example::Two_links, 0.0583, 13.1, 109, false},
                                         Example_case{"three_links", Example::Three_links, 0.0644, 11.9, 140, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three-link example in full: what an engineer buys.
TEST(Three_link_example, CorrectionStandardValuesDampingAndTable) {
    const Analysis a = Analysed(Example::Three_links);
    EXPECT_EQ(3u, a.peaks.size());
    ASSERT_TRUE(a.corrected);
    EXPECT_NEAR(1.121, a.corrected->factor, 0.0005);
    EXPECT_NEAR(529.4e-6, a.corrected->capacitance_f, 0.05e-6);
    EXPECT_LE(a.corrected->ripple_out_v, 0.04f);
    EXPECT_EQ(Series::E12, a.standard.series);
    EXPECT_EQ(0.01, a.standard.inductance_h);
    // 560 µF meets the target as built, but not with capacitors 20 % and chokes 10 %
    // low: one step up the series does.
    EXPECT_EQ(680e-6, a.standard.capacitance_f);
    EXPECT_EQ(1, a.standard.capacitance_steps);
    EXPECT_EQ(0, a.standard.inductance_steps);
    EXPECT_NEAR(0.009625, a.standard.ripple_out_v, 0.0000005);
    EXPECT_TRUE(a.standard.meets_target);
    EXPECT_TRUE(a.standard.worst.meets_target);
    // The design's worst case: every capacitor 20 % and every choke 10 % low.
    EXPECT_NEAR(0.3162, a.worst.ripple_out_v, 0.00005);
    EXPECT_EQ(0.8, a.worst.capacitance_factor);
    EXPECT_EQ(0.9, a.worst.inductance_factor);
    EXPECT_FALSE(a.worst.meets_target);
    ASSERT_EQ(3u, a.damping.options.size());
    EXPECT_EQ(4, a.damping.options[2].capacitance_ratio);
    EXPECT_EQ(a.damping.resistance_ohm, a.damping.options[2].resistance_ohm);
    EXPECT_EQ(10, a.damping.standard.resistance_ohm);
    EXPECT_EQ(2200e-6, a.damping.standard.capacitance_f);
    EXPECT_NEAR(2118e-6, a.damping.capacitance_f, 1e-6);
    EXPECT_NEAR(10.35, a.damping.resistance_ohm, 0.05);
    EXPECT_NEAR(2.8, a.damping.peak_gain_db, 0.05);
    // The entered 100 Hz taken as the ripple's own frequency: 19 V of 7 V.
    ASSERT_TRUE(a.check_at_entered_frequency);
    EXPECT_EQ(100, a.check_at_entered_frequency->frequency_hz);
    EXPECT_NEAR(19.25, a.check_at_entered_frequency->ripple_out_v, 0.005);
    // Four links let 0.165 V through; from five links on the calculation warns.
    ASSERT_EQ(8u, a.links_table.size());
    EXPECT_NEAR(0.165, a.links_table[3].ripple_out_v, 0.0005);
    for (const Table_row& row : a.links_table) EXPECT_EQ(row.links >= 5, row.resonance_warning) << row.links;
    EXPECT_EQ(3, a.recommended_links);
}

// The damping resistance is the lowest point: a little more or less raises the highest peak.
TEST(Three_link_example, DampingIsOptimal) {
    const Analysis a = Analysed(Example::Three_links);
    Ladder ladder = *Variant_ladder(a, Variant::Damped);
    for (const double step : {0.99, 1.01}) {
        ladder.damping_resistance = a.damping.resistance_ohm * step;
        EXPECT_GT(Find_peaks(ladder, a.range_from_hz, a.range_to_hz).highest.gain_db, a.damping.peak_gain_db) << step;
    }
}

// m = 1: the formula's frequency is the entered one, so there is one reading only.
TEST(Single_phase, HasNoSecondReading) {
    const Analysis a = Analysed({"10", "1", "15", "1", "100", "1", "1"});
    EXPECT_EQ(100, a.design.ripple_frequency_hz);
    EXPECT_FALSE(a.check_at_entered_frequency);
}

// The calculation warns, the analysis still runs on the L and C it stored
// (A_in 10, A_out 1, U 15, I 1, f 100, m 2, n 3: L = 13.111443 mH, C = 152.35310 µF).
TEST(Resonance_warning, DesignIsStillAnalysed) {
    const Analysis a = Analysed({"10", "1", "15", "1", "100", "2", "3"});
    EXPECT_TRUE(a.design.resonance_warning);
    EXPECT_NEAR(13.111443e-3, a.design.inductance_h, 1e-9);
    EXPECT_NEAR(152.35310e-6, a.design.capacitance_f, 1e-10);
    EXPECT_GT(a.check.ripple_out_v, 1);  // a resonance sits near the ripple frequency
    EXPECT_FALSE(a.check.meets_target);
    EXPECT_TRUE(a.corrected);
    EXPECT_EQ(0, a.filter.Results.Min_capacitance);  // the calculation shows no results
}

struct Message_case {
    const char* name;
    Input_texts texts;
    Options options;
    std::string_view message;
    friend void PrintTo(const Message_case& c, std::ostream* out) { *out << c.name; }
};

class Messages : public testing::TestWithParam<Message_case> {};

TEST_P(Messages, EndTheAnalysis) {
    const auto& c = GetParam();
    EXPECT_EQ(std::string(c.message), test::Message_of(Analyse(c.texts, Decimal_separator::dot(), c.options)));
}

Options With_esr(double esr) {
    Options options;
    options.esr = esr;
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    testing::Values(
        Message_case{"fractional_links", {"7", "0.04", "50", "3", "100", "2", "2.5"}, {}, Link_count_message},
        Message_case{"fifty_one_links", {"7", "0.04", "50", "3", "100", "2", "51"}, {}, Link_count_message},
        Message_case{"thousand_links", {"7", "0.04", "50", "3", "100", "2", "1000"}, {}, Link_count_message},
        // Reading comes first, with the calculator's own messages.
        Message_case{"no_links",
                     {"7", "0.04", "50", "3", "100", "2", "0"},
                     {},
                     "В поле ввода \"Число LC-звеньев фильтра\" введён ноль звеньев. То есть рассчитывать нечего. "
                     "Задайте хотя бы одно звено."},
        Message_case{"not_a_number",
                     {"7", "x", "50", "3", "100", "2", "3"},
                     {},
                     "В поле ввода \"Амплитуда пульсации на выходе, В\" введены нечисловые данные. Введите, "
                     "пожалуйста, число."},
        // q rounds to 1 in single precision.
        Message_case{"calculation_fault", {"10", "9.99999", "15", "1", "100", "2", "50"}, {}, Calculation_fault_message},
        Message_case{"negative_esr", {"7", "0.04", "50", "3", "100", "2", "3"}, With_esr(-0.1),
                     Parasitic_resistance_message},
        Message_case{"infinite_esr", {"7", "0.04", "50", "3", "100", "2", "3"}, With_esr(HUGE_VAL),
                     Parasitic_resistance_message}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Link_counts, FiftyIsAnalysed) {
    const Analysis a = Analysed({"100", "0.001", "300", "1", "50", "2", "50"});
    EXPECT_EQ(50, a.design.links);
    EXPECT_EQ(50u, a.stress.choke_current_peak_a.size());
}

// Two links of 1 H and 1 F (resonances at 0.618 and 1.618 rad/s) driven at
// 1 rad/s, in the dip between them: the ripple meets the target at k = 1,
// rises far above it while the upper resonance passes 1 rad/s (near k = 2.6)
// and falls below again. The factor is that last crossing.
TEST(Correction, TakesTheLastCrossing) {
    for (const double load : {3.0, 1e6}) {  // a broad and a very narrow resonance
        Ladder ladder;
        ladder.links = 2, ladder.inductance = 1, ladder.capacitance = 1, ladder.load_resistance = load;
        const double f = 1 / (2 * std::numbers::pi);
        const double target = 1.2 * Ripple(ladder, f, 1);
        const auto ripple = [&](double k) {
            Ladder scaled = ladder;
            scaled.capacitance *= k;
            return Ripple(scaled, f, 1);
        };
        ASSERT_LE(ripple(1), target);
        ASSERT_GT(ripple(2.618), target) << load;

        const auto factor = Correction_factor(ladder, f, 1, target);
        ASSERT_TRUE(factor) << load;
        EXPECT_GT(*factor, 2.618) << load;
        EXPECT_LE(ripple(*factor), target) << load;
        EXPECT_GT(ripple(*factor * (1 - 1e-6)), target) << load;
        for (double k = *factor; k <= 1000; k *= 1.001) ASSERT_LE(ripple(k), target) << load << " at " << k;
    }
}

TEST(Correction, NoneWhenEvenAThousandFails) {
    Ladder ladder;
    ladder.inductance = 1e-3, ladder.capacitance = 1e-6, ladder.load_resistance = 10, ladder.esr = 1;
    // The ESR is a floor under the capacitor's impedance: R_esr / |jωL| at best.
    EXPECT_FALSE(Correction_factor(ladder, 1000, 1, 0.01));
    EXPECT_EQ(1.0, Correction_factor(ladder, 1000, 1, 10.0));
}

// One link: the capacitor sits at U − I·R_L plus the ripple; the choke
// carries the DC current plus the ripple current.
TEST(Stress, OneLinkByHand) {
    Ladder ladder;
    ladder.inductance = 3.3782886e-5, ladder.capacitance = 1.4937355e-4, ladder.load_resistance = 5.0943394;
    ladder.choke_resistance = 0.1, ladder.esr = 0.02;
    const double u = 27, amplitude = 5, f = 16000;
    const Stress s = Ladder_stress(ladder, u, amplitude, f);

    const double w = 2 * std::numbers::pi * f;
    const std::complex<double> series(0.1, w * ladder.inductance);
    const std::complex<double> capacitor = 0.02 + 1.0 / std::complex<double>(0, w * ladder.capacitance);
    const std::complex<double> shunt = 1.0 / (1.0 / capacitor + 1.0 / ladder.load_resistance);
    const std::complex<double> choke = 1.0 / (series + shunt);
    const double dc_current = u / (ladder.load_resistance + 0.1);
    const double node_peak = u - dc_current * 0.1 + amplitude * std::abs(choke * shunt);

    EXPECT_NEAR(node_peak, s.capacitor_voltage_peak_v, 1e-12 * node_peak);
    ASSERT_EQ(1u, s.choke_current_peak_a.size());
    EXPECT_NEAR(dc_current + amplitude * std::abs(choke), s.choke_current_peak_a[0], 1e-12);
    EXPECT_NEAR(amplitude * std::abs(choke * shunt / capacitor) / std::sqrt(2), s.capacitor_ripple_current_a_rms[0],
                1e-12);
}

// The rating covers 1.1 × the larger peak (the mains 10 % high), and says which.
TEST(Stress, RatingForTheLargerPeakWithMains) {
    struct Case {
        double steady, switch_on, no_load;
        std::optional<double> rating;
        Rating_basis basis;
        std::optional<double> no_load_rating;
    };
    const Case cases[] = {
        {51.35, 90.34, 78.54, 100, Rating_basis::Power_on, 100},  // the three-link example
        {60, 50, 70, 80, Rating_basis::Steady, 80},               // 66 V, 77 V
        {45.45, 0, 0, 50, Rating_basis::Steady, 6.3},             // 49.995 V: still 50
        {100, 910, 1000, std::nullopt, Rating_basis::Power_on, std::nullopt},  // above 1000 V
    };
    for (const Case& c : cases) {
        Stress s;
        s.capacitor_voltage_peak_v = c.steady, s.switch_on_peak_v = c.switch_on, s.no_load_voltage_v = c.no_load;
        Rate_capacitors(s);
        EXPECT_EQ(c.rating, s.capacitor_rating_v) << c.steady << " " << c.switch_on;
        EXPECT_EQ(c.basis, s.capacitor_rating_basis) << c.steady << " " << c.switch_on;
        EXPECT_EQ(c.no_load_rating, s.capacitor_rating_no_load_v) << c.no_load;
    }
}

Table_row Row(int links, std::optional<double> energy, bool warning = false,
              std::vector<Warning_code> warnings = {Warning_code::No_load_rise}, bool worst_met = true) {
    Table_row row;
    row.links = links;
    row.resonance_warning = warning;
    row.warnings = std::move(warnings);
    row.meets_target_worst_case = worst_met;
    if (energy) row.corrected_factor = 1, row.stored_energy_j = energy;
    return row;
}

TEST(Recommended_links, FewestWithinAQuarterOfTheLeastEnergyAmongPracticalRows) {
    Table_row fault = Row(1, 0.1);
    fault.fault = Calculation_fault_message;
    EXPECT_EQ(3, Recommended_links({fault, Row(2, 2.0), Row(3, 1.5), Row(4, 1.0, true), Row(5, std::nullopt)}));
    EXPECT_EQ(2, Recommended_links({Row(1, 3.0), Row(2, 1.5), Row(3, 1.5)}));  // a tie: fewer links
    EXPECT_FALSE(Recommended_links({Row(1, std::nullopt), Row(2, 1.0, true)}));
    // 1.25 × the least is near enough: fewer links win.
    EXPECT_EQ(2, Recommended_links({Row(1, 2.0), Row(2, 1.25), Row(3, 1.0)}));
    EXPECT_EQ(3, Recommended_links({Row(1, 2.0), Row(2, 1.2501), Row(3, 1.0)}));
    // Missing the target in the worst case, or an impractical part, rules a row out; ringing does not.
    EXPECT_EQ(3, Recommended_links({Row(2, 1.0, false, {}, false), Row(3, 1.1)}));
    EXPECT_EQ(3, Recommended_links({Row(2, 1.0, false, {Warning_code::Capacitance_impractical}), Row(3, 1.3)}));
    EXPECT_EQ(2, Recommended_links({Row(2, 1.0, false, {Warning_code::Ringing, Warning_code::No_load_rise}),
                                    Row(3, 1.1)}));
    EXPECT_FALSE(Recommended_links({Row(1, 1.0, false, {Warning_code::Single_phase_half_wave})}));
}

TEST(Table, ParasiticResistancesApplyToEveryRow) {
    Options options;
    options.choke_resistance = 0.5;
    const Analysis plain = Analysed(Example::Three_links);
    const Input_set inputs =
        std::get<Input_set>(Read_inputs({"7", "0.04", "50", "3", "100", "2", "3"}, Decimal_separator::dot()));
    const auto lossy = Link_count_table(inputs, Decimal_separator::dot(), options);
    for (std::size_t i = 0; i < lossy.size(); ++i)
        EXPECT_LT(lossy[i].ripple_out_v, plain.links_table[i].ripple_out_v) << lossy[i].links;
}

TEST(Response, LogSpacedOverTheRange) {
    const Analysis a = Analysed(Example::Two_links);
    for (Variant variant : {Variant::Design, Variant::Corrected, Variant::Standard, Variant::Damped}) {
        const auto curve = Response_curve(a, variant);
        ASSERT_EQ(400u, curve.size());
        EXPECT_EQ(a.range_from_hz, curve.front().frequency_hz);
        EXPECT_EQ(a.range_to_hz, curve.back().frequency_hz);
        const double ratio = curve[1].frequency_hz / curve[0].frequency_hz;
        for (std::size_t i = 1; i < curve.size(); ++i) {
            EXPECT_NEAR(ratio, curve[i].frequency_hz / curve[i - 1].frequency_hz, 1e-9);
            EXPECT_GT(curve[i].phase_deg, -180);
            EXPECT_LE(curve[i].phase_deg, 180);
        }
        const Ladder ladder = *Variant_ladder(a, variant);
        EXPECT_DOUBLE_EQ(Gain_db(ladder, curve[123].frequency_hz), curve[123].gain_db);
    }
    EXPECT_EQ(1u, Response_curve(a, Variant::Design, 1).size());
}

TEST(Variants, CorrectedNeedsACorrection) {
    Analysis a = Analysed(Example::Two_links);
    a.corrected.reset();
    EXPECT_FALSE(Variant_ladder(a, Variant::Corrected));
    EXPECT_TRUE(Response_curve(a, Variant::Corrected).empty());
    // Without a correction the damping is built on the design's capacitance.
    EXPECT_EQ(a.design.capacitance_f, Variant_ladder(a, Variant::Damped)->capacitance);
    for (Variant v : {Variant::Design, Variant::Corrected, Variant::Standard, Variant::Damped})
        EXPECT_EQ(v, Variant_named(Variant_name(v)));
}

}  // namespace
}  // namespace quimbrell::analysis
