// SPDX-License-Identifier: MIT
// The options of quimbrell-calc --simulate. It shares --format, --series,
// --choke-resistance, --esr and --variant with --analyse.
#pragma once

#include "cli/analyse_options.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quimbrell::cli {

struct Simulate_options {
    bool requested = false;                         // --simulate [power-on|load-step]
    std::string scenario = "power-on";
    std::optional<std::string> source_resistance;   // --source-resistance OHM: a number text
    bool waveforms = false;                         // --waveforms: the time series in the JSON
    std::optional<std::string> csv_path;            // --csv FILE, "-" for standard output
    std::optional<std::size_t> max_points;          // --max-points N: thin the waveforms to N points
    bool progress = false;                          // --progress: also when standard error is no terminal
};

// "power-on" or "load-step": the optional value that may follow --simulate.
bool Is_scenario_name(std::string_view text);

bool Simulate_option_takes_value(std::string_view name);

// Takes the option when it is one of the simulation (true), checking its
// value: `error` is set when the value is not usable.
bool Take_simulate_option(Simulate_options& options, std::string_view name, std::optional<std::string_view> value,
                          std::optional<std::string>& error);

// What is wrong with the combination of the simulation's and the
// analysis' options, if anything.
std::optional<std::string> Simulate_combination_error(const Simulate_options& simulate,
                                                      const Analyse_options& analyse);

// What is wrong with the options of the waveforms a long mode writes
// (--waveforms, --csv -, --max-points), if anything.
std::optional<std::string> Waveform_option_error(const Simulate_options& simulate, const Analyse_options& analyse);

// The usage lines of the simulation and its part of --help.
const char* Simulate_usage_text();
const char* Simulate_help_text();

}  // namespace quimbrell::cli
