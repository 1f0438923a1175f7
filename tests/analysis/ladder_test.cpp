// SPDX-License-Identifier: MIT
// The ladder's response against closed forms: one link by hand, and the
// resonances of a long lossless ladder.
#include "analysis/ladder.h"
#include "analysis/peaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace quimbrell::analysis {
namespace {

using Complex = std::complex<double>;
constexpr double Pi = std::numbers::pi;

struct One_link_case {
    const char* name;
    double choke_resistance, esr, frequency;
};

class One_link : public testing::TestWithParam<One_link_case> {};

// One link: a divider of the choke Z_s = R_L + jωL and the capacitor
// Z_p = ESR + 1/(jωC) in parallel with the load.
TEST_P(One_link, MatchesTheDivider) {
    const auto& c = GetParam();
    Ladder ladder;
    ladder.inductance = 3e-3, ladder.capacitance = 470e-6, ladder.load_resistance = 12;
    ladder.choke_resistance = c.choke_resistance, ladder.esr = c.esr;
    const double w = 2 * Pi * c.frequency;
    const Complex series(c.choke_resistance, w * ladder.inductance);
    const Complex capacitor = Complex(c.esr, 0) + 1.0 / Complex(0, w * ladder.capacitance);
    const Complex shunt = 1.0 / (1.0 / capacitor + 1.0 / ladder.load_resistance);
    const Complex h = shunt / (series + shunt);

    EXPECT_NEAR(0, std::abs(Transfer(ladder, c.frequency) - h) / std::abs(h), 1e-13);
    EXPECT_NEAR(20 * std::log10(std::abs(h)), Gain_db(ladder, c.frequency), 1e-11);
    EXPECT_NEAR(std::arg(h) * 180 / Pi, Response_at(ladder, c.frequency).phase_deg, 1e-9);
    EXPECT_NEAR(7 * std::abs(h), Ripple(ladder, c.frequency, 7), 7 * std::abs(h) * 1e-13);

    const auto states = Link_states(ladder, c.frequency);
    ASSERT_EQ(1u, states.size());
    const Complex choke = 1.0 / (series + shunt);
    EXPECT_NEAR(0, std::abs(states[0].node_voltage - h), 1e-13 * std::abs(h));
    EXPECT_NEAR(0, std::abs(states[0].choke_current - choke), 1e-13 * std::abs(choke));
    EXPECT_NEAR(0, std::abs(states[0].capacitor_current - h / capacitor), 1e-13 * std::abs(h / capacitor));
}

INSTANTIATE_TEST_SUITE_P(Cases, One_link,
                         testing::Values(One_link_case{"ideal_below", 0, 0, 20},
                                         One_link_case{"ideal_near_resonance", 0, 0, 134},
                                         One_link_case{"ideal_above", 0, 0, 5000},
                                         One_link_case{"lossy", 0.4, 0.05, 134},
                                         One_link_case{"lossy_far_above", 0.4, 0.05, 1e6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lossless link loaded by R: |H|² = 1 / ((1 − x²)² + x²d²), x = ω/ω0,
// d = ω0·L/R, highest at x² = 1 − d²/2 with |H|² = 1 / (d²(1 − d²/4)).
// The narrow case (+90 dB, a peak far narrower than the grid) must be found just as well.
TEST(One_link_peak, IsWhereTheClosedFormPutsIt) {
    for (const double load : {10.0, 1e5}) {
        Ladder ladder;
        ladder.inductance = 1e-3, ladder.capacitance = 1e-4, ladder.load_resistance = load;
        const double w0 = 1 / std::sqrt(ladder.inductance * ladder.capacitance);
        const double d = w0 * ladder.inductance / load;
        const double f_peak = w0 * std::sqrt(1 - d * d / 2) / (2 * Pi);
        const double db_peak = -10 * std::log10(d * d * (1 - d * d / 4));

        const Peak_search search = Find_peaks(ladder, 1, 1e5);
        ASSERT_EQ(1u, search.peaks.size()) << load;
        EXPECT_NEAR(f_peak, search.peaks[0].frequency_hz, f_peak * 1e-7) << load;
        EXPECT_NEAR(db_peak, search.peaks[0].gain_db, 1e-7) << load;
        EXPECT_EQ(search.peaks[0].frequency_hz, search.highest.frequency_hz);
    }
}

// An n-link lossless ladder with its far end open resonates at
// ω_k = 2·ω1·sin((2k−1)π / (2(2n+1))), k = 1..n: crowded near 2·ω1 for many
// links. A very light load keeps every one a sharp peak; all must be found.
TEST(Long_ladder, EveryResonanceIsFound) {
    for (const int links : {2, 3, 8, 12, 50}) {
        Ladder ladder;
        ladder.links = links;
        ladder.inductance = 1e-3, ladder.capacitance = 1e-4, ladder.load_resistance = 1e7;
        const double f1 = 1 / (2 * Pi * std::sqrt(ladder.inductance * ladder.capacitance));
        const Peak_search search = Find_peaks(ladder, f1 / 100, f1 * 100);
        ASSERT_EQ(static_cast<std::size_t>(links), search.peaks.size()) << links << " links";
        for (int k = 1; k <= links; ++k) {
            const double expected = 2 * f1 * std::sin((2 * k - 1) * Pi / (2 * (2 * links + 1)));
            EXPECT_NEAR(expected, search.peaks[k - 1].frequency_hz, expected * 1e-5) << links << " links, k " << k;
            EXPECT_GT(search.peaks[k - 1].gain_db, 40) << links << " links, k " << k;
        }
    }
}

// Far above the resonances of many links |H| underflows a double; the gain in dB does not.
TEST(Long_ladder, GainStaysFiniteFarAboveTheBand) {
    Ladder ladder;
    ladder.links = 50;
    ladder.inductance = 1, ladder.capacitance = 1, ladder.load_resistance = 1;
    const double f = 1e6;  // (ω²LC)^50 ≈ 10^(2·6.8·50)
    const double gain = Gain_db(ladder, f);
    EXPECT_TRUE(std::isfinite(gain));
    EXPECT_NEAR(-20 * 50 * std::log10(std::pow(2 * Pi * f, 2)), gain, 1e-3);  // the leading term
    EXPECT_EQ(0.0, std::abs(Transfer(ladder, f)));
    for (const Link_state& state : Link_states(ladder, f)) EXPECT_TRUE(std::isfinite(std::abs(state.node_voltage)));
}

}  // namespace
}  // namespace quimbrell::analysis
