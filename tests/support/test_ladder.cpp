// SPDX-License-Identifier: MIT
#include "support/test_ladder.h"

#include "analysis/analysis.h"
#include "analysis/netlist.h"

#include <array>
#include <charconv>
#include <complex>
#include <numbers>
#include <variant>

namespace quimbrell::test {

namespace {

// to_chars writes the shortest text that reads back as the same double, always with '.' whatever
// the locale; 32 characters hold any such text.
std::string Number(double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

std::string Ladder_netlist(const Ladder& ladder) {
    const std::string u = Number(ladder.Supply_voltage);
    std::string text = "* Filter: " + std::to_string(ladder.Links) + " L-section links\n";
    text += "V1 in 0 DC " + u + " AC 1 SIN(" + u + " " + Number(ladder.Ripple_in) + " " +
            Number(ladder.Ripple_frequency) + ")\n";
    std::string previous = "in";
    for (int i = 1; i <= ladder.Links; ++i) {
        const std::string k = std::to_string(i);
        const std::string node = i == ladder.Links ? "out" : "n" + k;
        if (ladder.Choke_resistance > 0) {
            text += "L" + k + " " + previous + " l" + k + " " + Number(ladder.Inductance) + "\n";
            text += "RL" + k + " l" + k + " " + node + " " + Number(ladder.Choke_resistance) + "\n";
        } else {
            text += "L" + k + " " + previous + " " + node + " " + Number(ladder.Inductance) + "\n";
        }
        if (ladder.Esr > 0) {
            text += "C" + k + " " + node + " c" + k + " " + Number(ladder.Capacitance) + "\n";
            text += "RC" + k + " c" + k + " 0 " + Number(ladder.Esr) + "\n";
        } else {
            text += "C" + k + " " + node + " 0 " + Number(ladder.Capacitance) + "\n";
        }
        previous = node;
    }
    text += "Rload out 0 " + Number(ladder.Load_resistance) + "\n";
    // The sweep runs from 1 Hz to 100 kHz at 100 points per decade, and the transient runs to 0.5
    // s in 10 µs steps.
    text += ".ac dec 100 1 100k\n.tran 1e-05 0.5\n.end\n";
    return text;
}

Ladder Example_ladder(Example example) {
    const auto texts = Example_texts(example, Decimal_separator::dot());
    // The views point into texts, which lives until the function returns.
    const Input_texts views = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
    const auto design = std::get<Filter_design>(Design_filter(views, Decimal_separator::dot()));
    const auto& in = design.Inputs;
    Ladder ladder;
    ladder.Links = static_cast<int>(in.Link_count);
    ladder.Inductance = design.Inductance;
    ladder.Capacitance = design.Capacitance;
    ladder.Load_resistance = design.Load_resistance;
    ladder.Supply_voltage = in.Dc_voltage;
    ladder.Ripple_in = in.Ripple_in;
    // The ripple frequency here is the phase count times the input frequency; for example, 2
    // phases and 50 Hz give 100 Hz.
    ladder.Ripple_frequency = double(in.Phase_count) * double(in.Ripple_frequency);
    return ladder;
}

// The same example run through Analyse with choke resistance and ESR, so a test can set its deck
// beside Ladder_netlist's.
std::string Example_netlist(Example example, double choke_resistance, double esr) {
    const auto texts = Example_texts(example, Decimal_separator::dot());
    const Input_texts views = {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]};
    analysis::Options options;
    options.choke_resistance = choke_resistance;
    options.esr = esr;
    const auto analysed = std::get<analysis::Analysis>(analysis::Analyse(views, Decimal_separator::dot(), options));
    return *analysis::Netlist(analysed, analysis::Variant::Design);
}

// The ladder is walked back from 1 V across the load. Each link first adds its capacitor's current
// and then its choke's drop. For one link with load R, choke impedance Z and capacitor admittance
// Y, the source voltage is 1 + Z·(1/R + Y), and the gain is the reciprocal of its magnitude.
double Ladder_gain(const Ladder& ladder, double frequency, double source_resistance) {
    using Complex = std::complex<double>;
    const Complex s(0, 2 * std::numbers::pi * frequency);
    const Complex choke = s * ladder.Inductance + ladder.Choke_resistance;
    // The ESR is in series with the capacitor, so the two impedances are summed and then inverted
    // into one admittance.
    const Complex capacitor = 1.0 / (1.0 / (s * ladder.Capacitance) + ladder.Esr);  // admittance
    // From the load back to the source, for 1 V at the output.
    Complex voltage = 1, current = 1 / ladder.Load_resistance;
    for (int i = 0; i < ladder.Links; ++i) {
        current += capacitor * voltage;
        voltage += choke * current;
    }
    // The source resistance carries the whole input current, in series ahead of the first choke.
    voltage += source_resistance * current;
    return 1 / std::abs(voltage);
}

}  // namespace quimbrell::test
