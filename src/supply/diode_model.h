// SPDX-License-Identifier: MIT
// The rectifier's diodes as SPICE diode models, and the one reader of a
// user's model text: only numbers of known parameters ever reach a deck.
#pragma once

#include "core/number_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quimbrell::supply {

struct Diode_model {
    double is = 0;  // saturation current, A
    double n = 1;   // emission coefficient
    double rs = 0;  // series resistance, Ohm
    std::optional<double> bv, cjo, tt;  // breakdown V, zero-bias capacitance F, transit time s
};

// D(IS=5e-9 N=1.9 RS=0.02) and D(IS=3e-6 N=1.05 RS=0.03).
Diode_model Silicon_diode();
Diode_model Schottky_diode();

// "IS=… N=… RS=… [BV=…] [CJO=…] [TT=…]": names in any case, each once, the
// first three required, every value a positive finite number text read
// with the separator. A usage message (English) otherwise.
std::variant<Diode_model, std::string> Read_diode_model(std::string_view text, Decimal_separator separator);

// The same reading, with what is wrong as a kind and the text concerned, for
// a message in another language: the word that is not NAME=VALUE, the
// unknown name as written, or the parameter's name in capitals.
struct Diode_model_fault {
    enum class Kind { Not_name_value, Unknown_name, Given_twice, Not_positive, Missing };
    Kind kind;
    std::string subject;
};
std::variant<Diode_model, Diode_model_fault> Check_diode_model(std::string_view text, Decimal_separator separator);

// The model's parameters as SPICE writes them: "IS=5e-09 N=1.9 RS=0.02".
std::string Spice_parameters(const Diode_model& model);

// The thermal voltage kT/q at 27 °C, the temperature SPICE simulates at.
inline constexpr double Thermal_voltage = 1.380649e-23 * 300.15 / 1.602176634e-19;

// The forward voltage at a current (A, > 0) and its slope (Ohm) there.
double Forward_voltage(const Diode_model& model, double current);
double Slope_resistance(const Diode_model& model, double current);

}  // namespace quimbrell::supply
