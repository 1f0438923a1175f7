// SPDX-License-Identifier: MIT
#include "supply/diode_model.h"

#include "analysis/number_format.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace quimbrell::supply {

Diode_model Silicon_diode() { return {5e-9, 1.9, 0.02, {}, {}, {}}; }
Diode_model Schottky_diode() { return {3e-6, 1.05, 0.03, {}, {}, {}}; }

namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::variant<Diode_model, std::string> Read_diode_model(std::string_view text, Decimal_separator separator) {
    constexpr std::array<std::string_view, 6> names = {"IS", "N", "RS", "BV", "CJO", "TT"};
    std::array<std::optional<double>, 6> values;
    const std::string usage = "--diode-model takes IS=, N= and RS= and optionally BV=, CJO= and TT=, each once, "
                              "with positive numbers";
    std::size_t i = 0;
    while (i < text.size()) {
        // Words are separated by spaces and tabs only: any other character,
        // a line break included, belongs to a word and fails it.
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        const std::string_view word = text.substr(i, end - i);
        i = end;
        const auto equals = word.find('=');
        if (equals == std::string_view::npos) return usage + ": \"" + std::string(word) + "\" is not NAME=VALUE";
        const std::string name = Upper(word.substr(0, equals));
        std::size_t k = 0;
        while (k < names.size() && names[k] != name) ++k;
        if (k == names.size()) return usage + ": unknown parameter \"" + std::string(word.substr(0, equals)) + "\"";
        if (values[k]) return usage + ": " + name + " given twice";
        const auto value = Parse_number_text(word.substr(equals + 1), separator);
        if (!value || !(*value > 0) || *value > std::numeric_limits<double>::max() ||
            !(static_cast<double>(*value) > 0))
            return usage + ": " + name + " must be a positive number";
        values[k] = static_cast<double>(*value);
    }
    for (std::size_t k = 0; k < 3; ++k)
        if (!values[k]) return usage + ": " + std::string(names[k]) + " is missing";
    return Diode_model{*values[0], *values[1], *values[2], values[3], values[4], values[5]};
}

std::string Spice_parameters(const Diode_model& model) {
    std::string text = "IS=" + analysis::Shortest_text(model.is) + " N=" + analysis::Shortest_text(model.n) +
                       " RS=" + analysis::Shortest_text(model.rs);
    if (model.bv) text += " BV=" + analysis::Shortest_text(*model.bv);
    if (model.cjo) text += " CJO=" + analysis::Shortest_text(*model.cjo);
    if (model.tt) text += " TT=" + analysis::Shortest_text(*model.tt);
    return text;
}

double Forward_voltage(const Diode_model& model, double current) {
    return model.n * Thermal_voltage * std::log1p(current / model.is) + current * model.rs;
}

double Slope_resistance(const Diode_model& model, double current) {
    return model.n * Thermal_voltage / (current + model.is) + model.rs;
}

}  // namespace quimbrell::supply
