// SPDX-License-Identifier: MIT
#include "supply/diode_model.h"

#include "analysis/number_format.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace quimbrell::supply {

// The field order is IS, N, RS, then the optional BV, CJO and TT, all left empty here.
Diode_model Silicon_diode() { return {5e-9, 1.9, 0.02, {}, {}, {}}; }
Diode_model Schottky_diode() { return {3e-6, 1.05, 0.03, {}, {}, {}}; }

namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    // Casting to unsigned char keeps toupper defined for bytes above 127.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::variant<Diode_model, Diode_model_fault> Check_diode_model(std::string_view text, Decimal_separator separator) {
    using Kind = Diode_model_fault::Kind;
    // The first three names are required. Their order decides which one a Missing fault names
    // first.
    constexpr std::array<std::string_view, 6> names = {"IS", "N", "RS", "BV", "CJO", "TT"};
    std::array<std::optional<double>, 6> values;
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
        if (equals == std::string_view::npos) return Diode_model_fault{Kind::Not_name_value, std::string(word)};
        const std::string name = Upper(word.substr(0, equals));
        std::size_t k = 0;
        while (k < names.size() && names[k] != name) ++k;
        // An unknown name is reported as typed, while a repeated name is reported in upper case.
        if (k == names.size()) return Diode_model_fault{Kind::Unknown_name, std::string(word.substr(0, equals))};
        if (values[k]) return Diode_model_fault{Kind::Given_twice, name};
        const auto value = Parse_number_text(word.substr(equals + 1), separator);
        // Rejects text that doesn't parse, values that are not above zero, values beyond double's
        // range, and values that turn into 0 when narrowed to double.
        if (!value || !(*value > 0) || *value > std::numeric_limits<double>::max() ||
            !(static_cast<double>(*value) > 0))
            return Diode_model_fault{Kind::Not_positive, name};
        values[k] = static_cast<double>(*value);
    }
    // Missing parameters are found only after every word has passed. The first absent one of IS, N
    // and RS is named.
    for (std::size_t k = 0; k < 3; ++k)
        if (!values[k]) return Diode_model_fault{Kind::Missing, std::string(names[k])};
    return Diode_model{*values[0], *values[1], *values[2], values[3], values[4], values[5]};
}

std::variant<Diode_model, std::string> Read_diode_model(std::string_view text, Decimal_separator separator) {
    auto checked = Check_diode_model(text, separator);
    if (auto* model = std::get_if<Diode_model>(&checked)) return *model;
    const Diode_model_fault& fault = std::get<Diode_model_fault>(checked);
    const std::string usage = "--diode-model takes IS=, N= and RS= and optionally BV=, CJO= and TT=, each once, "
                              "with positive numbers: ";
    // For example, "N=1.9 N=2" gives the usage text followed by "N given twice".
    switch (fault.kind) {
        case Diode_model_fault::Kind::Not_name_value: return usage + "\"" + fault.subject + "\" is not NAME=VALUE";
        case Diode_model_fault::Kind::Unknown_name: return usage + "unknown parameter \"" + fault.subject + "\"";
        case Diode_model_fault::Kind::Given_twice: return usage + fault.subject + " given twice";
        case Diode_model_fault::Kind::Not_positive: return usage + fault.subject + " must be a positive number";
        case Diode_model_fault::Kind::Missing: break;
    }
    return usage + fault.subject + " is missing";
}

std::string Spice_parameters(const Diode_model& model) {
    std::string text = "IS=" + analysis::Shortest_text(model.is) + " N=" + analysis::Shortest_text(model.n) +
                       " RS=" + analysis::Shortest_text(model.rs);
    // The optional parameters are written only when set, so SPICE keeps its own defaults for the
    // rest.
    if (model.bv) text += " BV=" + analysis::Shortest_text(*model.bv);
    if (model.cjo) text += " CJO=" + analysis::Shortest_text(*model.cjo);
    if (model.tt) text += " TT=" + analysis::Shortest_text(*model.tt);
    return text;
}

double Forward_voltage(const Diode_model& model, double current) {
    // The Shockley equation solved for voltage, n·Vt·ln(1 + I/IS), plus the drop across RS. log1p
    // gives exactly 0 at zero current.
    return model.n * Thermal_voltage * std::log1p(current / model.is) + current * model.rs;
}

double Slope_resistance(const Diode_model& model, double current) {
    // The derivative of Forward_voltage with respect to current: n·Vt/(I + IS) + RS.
    return model.n * Thermal_voltage / (current + model.is) + model.rs;
}

}  // namespace quimbrell::supply
