// SPDX-License-Identifier: MIT
// The filter design: results, the resonance warning and calculation faults.
//
// Expected single-precision values are the floats nearest to the decimals
// written; each decimal has enough digits to name exactly one float, so the
// comparisons are exact. The one-link and single-phase figures are those of
// the worked examples; every figure and every outcome here was also derived
// with reference_model.py (next to this file), an exact-rational model of
// the design steps that shares no code with the engine:
//   python3 tests/core/reference_model.py design 5 0.1 27 5.3 8000 2 1
#include "support/message_texts.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

namespace quimbrell::test {
namespace {

// A_in, A_out, U, I, f, m, n
Input_set Inputs(float in, float out, float dc, float current, float frequency, float phases,
                 float links) {
    return {in, out, dc, current, frequency, phases, links};
}

const Input_set One_link = Inputs(5, 0.1f, 27, 5.3f, 8000, 2, 1);

Result_set Results_of(const Input_set& inputs) {
    const Compute_outcome outcome = Compute_results(inputs);
    EXPECT_EQ(Message_of(outcome), "<a value, no message>");
    if (const auto* results = std::get_if<Result_set>(&outcome)) return *results;
    return {};
}

TEST(Compute_results, One_link_example_gives_its_single_precision_values) {
    const Result_set r = Results_of(One_link);
    EXPECT_EQ(r.Wire_diameter, 1.3813038f);
    EXPECT_EQ(r.Total_smoothing, 50.0f);
    EXPECT_EQ(r.Link_smoothing, 50.0f);
    EXPECT_EQ(r.Min_inductance, 0.033782884f);  // the phase candidate, 3.3782886e-5 H
    EXPECT_EQ(r.Min_capacitance, 149.37355f);  // 1.4937355e-4 F
    EXPECT_EQ(r.Resonant_frequency, 2240.4482f);
    EXPECT_EQ(r.Load_resistance, 5.0943394f);
}

TEST(Compute_results, Single_phase_uses_the_smoothing_candidate) {
    // m = 1, q = 10: no resonance test.
    const Result_set r = Results_of(Inputs(10, 1, 15, 1, 100, 1, 1));
    EXPECT_EQ(r.Wire_diameter, 0.6f);
    EXPECT_EQ(r.Total_smoothing, 10.0f);
    EXPECT_EQ(r.Link_smoothing, 10.0f);
    EXPECT_EQ(r.Min_inductance, 0.48228770f);
    EXPECT_EQ(r.Min_capacitance, 57773.242f);
    EXPECT_EQ(r.Resonant_frequency, 30.151134f);
    EXPECT_EQ(r.Load_resistance, 15.0f);
}

TEST(Compute_results, Fractional_link_count_takes_that_root_of_the_smoothing) {
    // 60 over 2.5 links: q = 60^(1/2.5) = 5.1435208..., above 3, so no resonance
    // test; the float nearest to it.
    const Result_set r = Results_of(Inputs(3, 0.05f, 15, 1, 100, 2, 2.5f));
    EXPECT_EQ(r.Total_smoothing, 60.0f);
    EXPECT_EQ(r.Link_smoothing, 5.14352083f);
}

struct Message_case {
    const char* what;
    Input_set inputs;
    std::string_view message;
};

// Inputs that pass the checks of the input fields but end the design with a
// message, for every kind of ending.
const Message_case Message_cases[] = {
    // The resonance test is made only when q <= 3.
    {"second example, m = 2, q = 2.154", Inputs(10, 1, 15, 1, 100, 2, 3), Resonance_text},
    {"m = 1, q = 2", Inputs(2, 1, 15, 1, 100, 1, 1), Resonance_text},
    {"m = 12, q = 2.154", Inputs(10, 1, 15, 1, 100, 12, 3), Resonance_text},
    {"q = 2.51 over 2.5 links", Inputs(10, 1, 15, 1, 100, 2, 2.5f), Resonance_text},
    // q rounds to 1: q * q - 1 is zero and the smoothing candidate divides by it
    {"q rounds to 1, m = 1", Inputs(10, 9.9999f, 15, 1, 100, 1, 1000), Calculation_fault_text},
    {"q rounds to 1, m = 2", Inputs(10, 9.9999f, 15, 1, 100, 2, 1000), Calculation_fault_text},
    {"q rounds to 1, m = 12", Inputs(10, 9.9999f, 15, 1, 100, 12, 1000), Calculation_fault_text},
    // a stored value beyond single precision
    {"K overflows", Inputs(1000, 1e-36f, 2000, 1, 100, 2, 1), Calculation_fault_text},
    {"R overflows", Inputs(5, 0.1f, 1000000, 1e-33f, 100, 2, 1), Calculation_fault_text},
    {"q overflows", Inputs(100, 0.001f, 200, 1, 100, 2, 0.1f), Calculation_fault_text},
    // the exponential itself overflows: never an infinite q or capacitance
    {"exp overflows, m = 1", Inputs(100, 0.001f, 200, 1, 100, 1, 0.001f), Calculation_fault_text},
    {"exp overflows, m = 2", Inputs(100, 0.001f, 200, 1, 100, 2, 0.001f), Calculation_fault_text},
    {"exp overflows, m = 12", Inputs(1000, 1e-30f, 2000, 1, 100, 12, 0.01f),
     Calculation_fault_text},
    // L becomes zero in single precision, so C divides by zero
    {"L becomes zero", Inputs(1e-31f, 1e-32f, 1e-30f, 100000, 100000000, 12, 1),
     Calculation_fault_text},
    // C becomes zero, so the resonant frequency divides by zero
    {"C becomes zero", Inputs(10, 1, 1000000, 3e-33f, 100000000, 12, 1), Calculation_fault_text},
    // q = 1e12 gives C = 7.96e33 F, which fits, but 7.96e39 uF does not
    {"microfarads overflow", Inputs(1000, 0.001f, 1e6f, 100000, 1, 1, 0.5f), Calculation_fault_text},
};

TEST(Compute_results, Ends_with_the_resonance_warning_or_the_calculation_fault) {
    for (const auto& c : Message_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Message_of(Compute_results(c.inputs)), c.message);
    }
}

TEST(Compute_results, At_q_equal_to_3_the_stored_values_decide_the_resonance_test) {
    // q is exactly 3 here, so the test is made. In exact arithmetic
    // L * C = (q + 1) / (m * Omega)^2 whichever candidate L is, so at q = 3 the
    // natural frequency m * Omega / 2 equals the half ripple term and the
    // resonant frequency is m * f / 2; L and C as stored in single precision
    // decide on which side of the test it falls.
    struct Case {
        Input_set inputs;
        float resonant_frequency;  // 0: the resonance warning
    } const cases[] = {
        {Inputs(3, 1, 15, 1, 100, 1, 1), 0},
        {Inputs(30, 10, 150, 1, 50, 1, 1), 0},
        {Inputs(9, 1, 15, 1, 100, 6, 2), 0},
        {Inputs(9, 1, 15, 1, 100, 2, 2), 100},
        // R = 7/3 is inexact: only 2R formed from the stored R gives results
        {Inputs(6, 2, 7, 3, 2000, 6, 1), 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "f " << c.inputs.Ripple_frequency << ", m " << c.inputs.Phase_count);
        if (c.resonant_frequency == 0) {
            EXPECT_EQ(Message_of(Compute_results(c.inputs)), Resonance_text);
            continue;
        }
        const Result_set r = Results_of(c.inputs);
        EXPECT_EQ(r.Link_smoothing, 3.0f);
        EXPECT_EQ(r.Resonant_frequency, c.resonant_frequency);
    }
}

TEST(Compute_results, Repeats_the_same_outcome_because_no_state_carries_over) {
    for (const auto& c : Message_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Message_of(Compute_results(c.inputs)), c.message);
        EXPECT_EQ(Message_of(Compute_results(c.inputs)), c.message);
        // a good run in between changes nothing either
        const Result_set good = Results_of(One_link);
        EXPECT_EQ(good.Min_capacitance, 149.37355f);
        EXPECT_EQ(Message_of(Compute_results(c.inputs)), c.message);
    }
}

TEST(Compute_results, Leaves_no_floating_point_fault_flag_behind) {
    // After a fault the state is clean for the next run; a successful run
    // raises none of these at all (it would be an unnoticed fault).
    for (const auto& c : Message_cases) {
        SCOPED_TRACE(c.what);
        std::feclearexcept(FE_ALL_EXCEPT);
        (void)Compute_results(c.inputs);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
    }
    for (const Input_set& inputs : {One_link, Inputs(10, 1, 15, 1, 100, 1, 1),
                                    Inputs(1000, 1e-34f, 2000, 1, 100, 2, 1)}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        (void)Results_of(inputs);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
    }
}

TEST(Compute_results, Results_are_finite_and_positive_for_the_examples) {
    for (const Input_set& inputs :
         {One_link, Inputs(3, 0.05f, 15, 1, 100, 2, 2), Inputs(7, 0.04f, 50, 3, 100, 2, 3),
          Inputs(10, 1, 15, 1, 100, 1, 1), Inputs(1000, 1e-34f, 2000, 1, 100, 2, 1)}) {
        const Result_set r = Results_of(inputs);
        for (float v : {r.Wire_diameter, r.Total_smoothing, r.Link_smoothing, r.Min_capacitance,
                        r.Min_inductance, r.Resonant_frequency, r.Load_resistance}) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GT(v, 0.0f);
        }
    }
}

}  // namespace
}  // namespace quimbrell::test

namespace quimbrell::test {
namespace {

// The design behind the results keeps the values the steps store, also when
// the resonance test warns: the one-link example and the second example
// (L = L_q), in henries and farads.
TEST(Design_filter, Keeps_the_stored_design_values_and_the_resonance_warning) {
    struct Case {
        const char* what;
        Input_texts texts;
        float inductance, capacitance, resistance;
        bool warning;
    } const cases[] = {
        {"one link", {"5", "0,1", "27", "5,3", "8000", "2", "1"}, 3.3782886e-5f, 1.49373547e-4f, 5.0943394f, false},
        {"second example", {"10", "1", "15", "1", "100", "2", "3"}, 1.31114423e-2f, 1.5235311e-4f, 15.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Design_outcome outcome = Design_filter(c.texts, Decimal_separator::comma());
        ASSERT_EQ(Message_of(outcome), "<a value, no message>");
        const Filter_design& d = std::get<Filter_design>(outcome);
        EXPECT_EQ(d.Inductance, c.inductance);
        EXPECT_EQ(d.Capacitance, c.capacitance);
        EXPECT_EQ(d.Load_resistance, c.resistance);
        EXPECT_EQ(d.Resonance_warning, c.warning);
        EXPECT_EQ(d.Label_texts_shown[Result_kind::Wire_diameter].empty(), c.warning);
    }
    EXPECT_EQ(Message_of(Design_filter({"10", "9,9999", "15", "1", "100", "1", "1000"}, Decimal_separator::comma())),
              Calculation_fault_text);
}

}  // namespace
}  // namespace quimbrell::test
