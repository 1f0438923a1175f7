// SPDX-License-Identifier: MIT
// --diode-model: only the six names with positive finite numbers, and
// nothing of the text but the numbers in what reaches a deck.
#include "supply/diode_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quimbrell::supply {
namespace {

TEST(Diode_model, Attacks_and_mistakes_are_refused) {
    const char* const texts[] = {
        "",                                              // nothing
        "IS=1e-9 N=1",                                   // RS missing
        "IS=1e-9 N=1 RS=0.1 XTI=3",                      // an unknown name
        "IS=1e-9 N=1 RS=0.1\n.control\nshell rm -rf ~\n.endc",  // a control block
        "IS=1e-9\nN=1 RS=0.1",                           // a line break inside
        "IS=1e-9 N=1 RS=0.1) D(IS=1",                    // a second model smuggled in
        "IS=1e-9 N=1 RS=0.1 .include x",                 // a directive
        "IS=1e400 N=1 RS=0.1",                           // beyond a double
        "IS=1e-9 N=-1 RS=0.1",                           // negative
        "IS=1e-9 N=1 RS=0",                              // zero
        "IS=nan N=1 RS=0.1",                             // not a number
        "IS=1e-9 N=1 RS=0.1 BV=inf",                     // infinite
        "IS=1e-9 IS=2e-9 N=1 RS=0.1",                    // twice
        "IS = 1e-9 N=1 RS=0.1",                          // not NAME=VALUE
        "IS=1e-9 N=1 RS=0.1 BV=1e-400",                  // rounds to zero
        "IS=1e-9 N=1,5 RS=0.1",                          // the other separator
    };
    for (const char* text : texts) {
        const auto read = Read_diode_model(text, Decimal_separator::dot());
        EXPECT_TRUE(std::holds_alternative<std::string>(read)) << text;
    }
}

TEST(Diode_model, Numbers_are_written_afresh) {
    const auto read = Read_diode_model("  is=5E-9\tN=1,9 Rs=0,02 tt=1e-6 CJO=20e-12 bv=600 ", Decimal_separator(","));
    ASSERT_TRUE(std::holds_alternative<Diode_model>(read));
    EXPECT_EQ(Spice_parameters(std::get<Diode_model>(read)), "IS=5e-09 N=1.9 RS=0.02 BV=600 CJO=2e-11 TT=1e-06");
    EXPECT_EQ(Spice_parameters(Silicon_diode()), "IS=5e-09 N=1.9 RS=0.02");
    EXPECT_EQ(Spice_parameters(Schottky_diode()), "IS=3e-06 N=1.05 RS=0.03");
}

TEST(Diode_model, Forward_voltage_is_the_shockley_diode_with_its_series_resistance) {
    // 1 A through the silicon model at 27 °C: 1.9·kT/q·ln(1/5e-9 + 1) + 0.02.
    const double thermal = 8.617333262e-5 * 300.15;  // Boltzmann's constant in eV/K
    EXPECT_NEAR(Forward_voltage(Silicon_diode(), 1), 1.9 * thermal * std::log(2e8 + 1) + 0.02, 1e-7);
    EXPECT_NEAR(Slope_resistance(Silicon_diode(), 1), 1.9 * thermal + 0.02, 1e-8);
}

}  // namespace
}  // namespace quimbrell::supply
