// SPDX-License-Identifier: MIT
#include "options.h"

#include <string_view>

namespace quimbrell::cli {

namespace {

// Length of the first UTF-8 character, or 0 when the text does not start
// with one well-formed character.
std::size_t First_character_length(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    const std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    return n;
}

// A separator must be one character that the number texts cannot
// otherwise contain.
bool Usable_separator(std::string_view s) {
    if (s.empty() || First_character_length(s) != s.size()) return false;
    if (s.size() > 1) return true;
    const char c = s[0];
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           static_cast<unsigned char>(c) > ' ' && c != 0x7F;
}

}  // namespace

const char* Usage_text() {
    return "Usage: quimbrell-calc [--decimal-separator C] [--report FILE [--force]]\n"
           "                      IN OUT DC CURRENT FREQ PHASES LINKS\n"
           "       quimbrell-calc [--decimal-separator C] --batch < lines\n"
           "       quimbrell-calc --help | --version\n";
}

std::variant<Options, Usage_error> Parse_arguments(int argc, const char* const* argv) {
    Options options;
    bool batch = false, help = false, version = false, options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Input texts may start with "-" ("-5"), so only "--" introduces an option.
        if (options_ended || arg.size() < 2 || arg.substr(0, 2) != "--") {
            options.texts.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool takes_value = name == "--decimal-separator" || name == "--report";
        if (takes_value && !value) {
            if (i + 1 >= argc) return Usage_error{std::string(name) + " needs a value"};
            value = argv[++i];
        } else if (!takes_value && value) {
            return Usage_error{std::string(name) + " takes no value"};
        }
        if (name == "--decimal-separator") {
            if (!Usable_separator(*value))
                return Usage_error{"the decimal separator must be one character other than a digit, "
                                   "a sign, \"e\", \"E\" or a blank"};
            options.decimal_separator = std::string(*value);
        } else if (name == "--report") {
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
        } else {
            return Usage_error{"unknown option " + std::string(name)};
        }
    }
    if (help) {
        options.mode = Mode::Help;
        return options;
    }
    if (version) {
        options.mode = Mode::Version;
        return options;
    }
    if (options.force && !options.report_path) return Usage_error{"--force needs --report"};
    if (batch) {
        if (options.report_path) return Usage_error{"--report cannot be combined with --batch"};
        if (!options.texts.empty()) return Usage_error{"--batch reads its texts from standard input"};
        options.mode = Mode::Batch;
        return options;
    }
    if (options.texts.size() != 7)
        return Usage_error{"expected 7 input texts, got " + std::to_string(options.texts.size())};
    return options;
}

}  // namespace quimbrell::cli
