// SPDX-License-Identifier: MIT
// Command-line arguments of quimbrell-calc.
#pragma once

#include "cli/analyse_options.h"
#include "cli/simulate_options.h"
#include "cli/supply_options.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quimbrell::cli {

enum class Mode { Single, Batch, Analyse, Simulate, Supply, Help, Version };

struct Options {
    Mode mode = Mode::Single;
    std::optional<std::string> decimal_separator;  // from the locale when absent
    std::optional<std::string> report_path;
    bool force = false;
    std::vector<std::string> texts;  // the seven input texts of a single run
    Analyse_options analyse;
    Simulate_options simulate;
    Supply_options supply;
};

struct Usage_error {
    std::string text;
};

std::variant<Options, Usage_error> Parse_arguments(int argc, const char* const* argv);

// The short usage text, ending with a line break.
const char* Usage_text();

}  // namespace quimbrell::cli
