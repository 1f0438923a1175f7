// SPDX-License-Identifier: MIT
// quimbrell-calc --analyse: the analysis of the designed filter.
#pragma once

#include "analysis/analysis.h"
#include "cli/options.h"
#include "core/calculation.h"

#include <optional>
#include <string>
#include <string_view>

namespace quimbrell::cli {

// Prints the summary or the JSON, writes the netlist; returns the exit status
// (0 analysed, 1 a message, 2 usage, 3 file or output failure).
int Run_analyse(const Options& options, Decimal_separator separator);

// A resistance option: a number text by the rules of the input fields, zero
// or more; 0 when the option is absent, nothing after printing the usage
// error that names the option.
std::optional<double> Resistance_option(const char* option, const std::optional<std::string>& text,
                                        Decimal_separator separator);

// The analysis' options from --series, --choke-resistance and --esr; nothing
// after printing the usage error.
std::optional<analysis::Options> Analysis_settings(const Analyse_options& options, Decimal_separator separator);

// The analysis of the seven texts of the command line.
analysis::Analysis_outcome Analyse_texts(const Options& options, const analysis::Options& settings,
                                         Decimal_separator separator);

// Says on standard error that the variant has no circuit, so no `what`.
void Missing_variant(analysis::Variant variant, const char* what);

// The variant of --variant, the design where none is given.
analysis::Variant Chosen_variant(const Analyse_options& options);

// The variant's ladder for a simulation, or nothing when the variant has no
// circuit (said on standard error).
std::optional<analysis::Ladder> Simulated_ladder(const analysis::Analysis& analysis, analysis::Variant variant);

// Writes the text to standard output as it is.
void Print(std::string_view text);
// A message for the user: on standard error, or as JSON on standard output.
// Returns the exit status of a message.
int Show_message(std::string_view message, bool json);

}  // namespace quimbrell::cli
