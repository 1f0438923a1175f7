// SPDX-License-Identifier: MIT
// The options of quimbrell-calc --analyse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quimbrell::cli {

struct Analyse_options {
    bool requested = false;  // --analyse or --analyze
    bool json = false;       // --format json (text is the default)
    std::optional<std::string> series;            // --series E6|E12|E24
    std::optional<std::string> choke_resistance;  // --choke-resistance: a number text, read
    std::optional<std::string> esr;               // --esr: with the decimal separator
    std::optional<std::string> netlist_path;      // --netlist FILE, "-" for standard output
    std::optional<std::string> variant;           // --variant design|corrected|standard|damped
    bool response = false;                        // --response
    std::optional<std::string> capacitor_tolerance;  // --capacitor-tolerance LO:HI (percent)
    std::optional<std::string> inductor_tolerance;   // --inductor-tolerance LO:HI (percent)
};

bool Analyse_option_takes_value(std::string_view name);

// Takes the option when it is one of the analysis (true), checking its
// value: `error` is set when the value is not usable.
bool Take_analyse_option(Analyse_options& options, std::string_view name, std::optional<std::string_view> value,
                         std::optional<std::string>& error);

// What is wrong with the combination, if anything: an analysis option
// without --analyse (those --simulate shares are allowed with it), --variant
// with nothing to apply it to, the netlist on standard output together with
// other output there.
std::optional<std::string> Analyse_combination_error(const Analyse_options& options, bool simulating);

// The usage lines of the analysis and its part of --help.
const char* Analyse_usage_text();
const char* Analyse_help_text();

}  // namespace quimbrell::cli
