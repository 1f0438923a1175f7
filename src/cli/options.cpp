// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include "core/report.h"

#include <string>
#include <string_view>

namespace quimbrell::cli {

namespace {

// A separator must be one character that the number texts cannot
// otherwise contain.
bool Usable_separator(std::string_view s) {
    // Accepts only a text that is exactly one character, as Utf8_character_length counts it: the
    // length of its first character must cover the whole text, so "," passes and ",," or an empty
    // text fails.
    if (s.empty() || Utf8_character_length(s) != s.size()) return false;
    // A character of two or more bytes cannot be any of the ASCII characters ruled out below, so
    // it is accepted as it is.
    if (s.size() > 1) return true;
    const char c = s[0];
    // Rejects the characters a number text is made of (digits, "+", "-", "e", "E"), every control
    // character and the space (all at or below ' ') and DEL, so "," or "." pass but "e" or a tab
    // fail.
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           static_cast<unsigned char>(c) > ' ' && c != 0x7F;
}

}  // namespace

const char* Usage_text() {
    // Built once, on the first call, and kept for the rest of the program, so the pointer returned
    // below stays valid for the program's lifetime.
    static const std::string text = std::string(
        "Usage: quimbrell-calc [--decimal-separator C] [--report FILE [--force]]\n"
        "                      IN OUT DC CURRENT FREQ PHASES LINKS\n") +
        Analyse_usage_text() + Simulate_usage_text() + Supply_usage_text() +
        "       quimbrell-calc [--decimal-separator C] --batch < lines\n"
        "       quimbrell-calc --help | --version\n";
    return text.c_str();
}

std::variant<Options, Usage_error> Parse_arguments(int argc, const char* const* argv) {
    Options options;
    bool batch = false, help = false, version = false, options_ended = false;
    // Starts at 1 to skip the program name; texts keep the order they were given in.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Input texts may start with "-" ("-5"), so only "--" introduces an option.
        if (options_ended || arg.size() < 2 || arg.substr(0, 2) != "--") {
            options.texts.emplace_back(arg);
            continue;
        }
        // A bare "--" ends the options: every later argument, even one starting with "--", is
        // taken as an input text.
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // "--name=value" is split at the first '=', so "--report=a=b.txt" names the file
        // "a=b.txt".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool takes_value = name == "--decimal-separator" || name == "--report" ||
                                 Analyse_option_takes_value(name) || Simulate_option_takes_value(name) ||
                                 Supply_option_takes_value(name);
        // --simulate may be followed by its scenario.
        const bool optional_value = name == "--simulate";
        // The next argument is taken as the scenario only when it is "power-on" or "load-step", so
        // in "--simulate 230 ..." the "230" stays the first input text.
        if (optional_value && !value && i + 1 < argc && Is_scenario_name(argv[i + 1])) value = argv[++i];
        // An option that needs a value and has no "=" part takes the next argument whatever it is,
        // even one starting with "--"; at the end of the list it is a usage error.
        if (takes_value && !value) {
            if (i + 1 >= argc) return Usage_error{std::string(name) + " needs a value"};
            value = argv[++i];
        } else if (!takes_value && !optional_value && value) {
            return Usage_error{std::string(name) + " takes no value"};
        }
        if (name == "--decimal-separator") {
            // `value` is always set here, because the option takes a value and the check above
            // returned otherwise.
            if (!Usable_separator(*value))
                return Usage_error{"the decimal separator must be one character other than a digit, "
                                   "a sign, \"e\", \"E\" or a blank"};
            options.decimal_separator = std::string(*value);
        } else if (name == "--report") {
            // Only "--report=" can give an empty name here; "--report" alone at the end fails
            // above.
            if (value->empty()) return Usage_error{"--report needs a file name"};
            options.report_path = std::string(*value);
        } else if (name == "--force") {
            options.force = true;
        } else if (name == "--batch") {
            batch = true;
        } else if (name == "--help") {
            help = true;
        } else if (name == "--version") {
            version = true;
        } else if (std::optional<std::string> error; Take_analyse_option(options.analyse, name, value, error) ||
                                                     Take_simulate_option(options.simulate, name, value, error) ||
                                                     Take_supply_option(options.supply, name, value, error)) {
            if (error) return Usage_error{*error};
        } else {
            return Usage_error{"unknown option " + std::string(name)};
        }
    }
    // --help and then --version win over every combination check below, once each argument has
    // been read without error.
    if (help) {
        options.mode = Mode::Help;
        return options;
    }
    if (version) {
        options.mode = Mode::Version;
        return options;
    }
    // --force only decides whether an existing file is replaced, so without some file to write it
    // is refused.
    if (options.force && !options.report_path && !options.analyse.netlist_path && !options.simulate.csv_path)
        return Usage_error{"--force needs --report, --netlist or --csv"};
    const bool supply = options.supply.requested;
    // The supply check runs first; when --supply is on, the simulate check is skipped, and the
    // analyse check is told whether a simulation or the supply is requested.
    if (auto error = Supply_combination_error(options.supply, options.simulate, options.analyse))
        return Usage_error{*error};
    if (auto error = supply ? std::nullopt : Simulate_combination_error(options.simulate, options.analyse))
        return Usage_error{*error};
    if (auto error = Analyse_combination_error(options.analyse, options.simulate.requested || supply))
        return Usage_error{*error};
    if (options.analyse.requested || options.simulate.requested || supply) {
        // The option named in the message follows the same priority as the mode chosen below:
        // --analyse, then --supply, then --simulate.
        const char* name = options.analyse.requested ? "--analyse" : supply ? "--supply" : "--simulate";
        if (batch || options.report_path)
            return Usage_error{std::string(name) + " cannot be combined with --batch or --report"};
        options.mode = options.analyse.requested ? Mode::Analyse : supply ? Mode::Supply : Mode::Simulate;
    }
    if (batch) {
        if (options.report_path) return Usage_error{"--report cannot be combined with --batch"};
        // Batch mode reads its texts from standard input, so texts on the command line are an
        // error.
        if (!options.texts.empty()) return Usage_error{"--batch reads its texts from standard input"};
        options.mode = Mode::Batch;
        return options;
    }
    // The single run and the --analyse, --simulate and --supply modes all reach this check and
    // need exactly seven texts; six give "expected 7 input texts, got 6".
    if (options.texts.size() != 7)
        return Usage_error{"expected 7 input texts, got " + std::to_string(options.texts.size())};
    return options;
}

}  // namespace quimbrell::cli
