// SPDX-License-Identifier: MIT
// The options of quimbrell-calc --supply. It shares --format, --series,
// --choke-resistance, --esr and --variant with --analyse, and --waveforms,
// --csv and --progress with --simulate.
#pragma once

#include "cli/analyse_options.h"
#include "cli/simulate_options.h"

#include <optional>
#include <string>
#include <string_view>

namespace quimbrell::cli {

struct Supply_options {
    bool requested = false;                         // --supply
    std::optional<std::string> rectifier;           // --rectifier TYPE, a known name
    std::optional<std::string> secondary_voltage;   // --secondary-voltage V|auto: a number text or "auto"
    std::optional<std::string> mains_frequency;     // --mains-frequency HZ
    std::optional<std::string> winding_resistance;  // --winding-resistance OHM
    std::optional<std::string> leakage_inductance;  // --leakage-inductance H
    std::optional<std::string> reservoir_capacitance;  // --reservoir-capacitance F
    std::optional<std::string> diode;               // --diode silicon|schottky
    std::optional<std::string> diode_model;         // --diode-model "IS=… N=… RS=…"
};

bool Supply_option_takes_value(std::string_view name);

// Takes the option when it is one of the supply's (true), checking what
// can be checked without the decimal separator: `error` is set when the
// value is not usable.
bool Take_supply_option(Supply_options& options, std::string_view name, std::optional<std::string_view> value,
                        std::optional<std::string>& error);

// What is wrong with the combination, if anything (only when --supply or
// one of its options is given).
std::optional<std::string> Supply_combination_error(const Supply_options& supply, const Simulate_options& simulate,
                                                    const Analyse_options& analyse);

const char* Supply_usage_text();
const char* Supply_help_text();

}  // namespace quimbrell::cli
