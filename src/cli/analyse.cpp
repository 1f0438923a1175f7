// SPDX-License-Identifier: MIT
#include "cli/analyse.h"

#include "analysis/analysis.h"
#include "analysis/json.h"
#include "analysis/netlist.h"
#include "cli/analyse_summary.h"
#include "cli/exit_status.h"
#include "cli/report_output.h"

#include <cfloat>
#include <cstdio>
#include <string>

namespace quimbrell::cli {

// fwrite copies the bytes exactly as they are, zero bytes included, and adds no newline.
void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// With JSON the message goes to standard output as JSON. Otherwise it goes to standard error
// followed by a newline. Either way the status is the message status.
int Show_message(std::string_view message, bool json) {
    if (json)
        Print(analysis::Message_json(message));
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return Message_shown;
}

std::optional<double> Resistance_option(const char* option, const std::optional<std::string>& text,
                                        Decimal_separator separator) {
    if (!text) return 0.0;
    const auto value = Parse_number_text(*text, separator);
    // Zero is accepted. A negative value, or one beyond DBL_MAX, is refused, and the option's name
    // is printed followed by the whole usage text.
    if (value && *value >= 0 && *value <= DBL_MAX) return static_cast<double>(*value);
    std::fprintf(stderr, "quimbrell-calc: %s needs a resistance in ohms, zero or more\n%s", option, Usage_text());
    return std::nullopt;
}

std::optional<analysis::Tolerance_range> Tolerance_option(const char* option, const std::optional<std::string>& text,
                                                         const analysis::Tolerance_range& fallback,
                                                         Decimal_separator separator) {
    if (!text) return fallback;
    // The text is split at the first colon, so "-5:10" gives low -5 and high 10. A text without a
    // colon, or with an unreadable half, falls through to the error.
    const auto colon = text->find(':');
    if (colon != std::string::npos) {
        const auto low = Parse_number_text(text->substr(0, colon), separator);
        const auto high = Parse_number_text(text->substr(colon + 1), separator);
        // Every part keeps a value above zero: above -100 %; at most +1000 %.
        if (low && high && *low > -100 && *low <= *high && *high <= 1000)
            return analysis::Tolerance_range{static_cast<double>(*low), static_cast<double>(*high)};
    }
    std::fprintf(stderr,
                 "quimbrell-calc: %s needs LO:HI in percent, LO above -100, LO not above HI, HI at most 1000\n%s",
                 option, Usage_text());
    return std::nullopt;
}

// The options are checked in a fixed order: the two resistances, then the two tolerances. The
// first bad one stops the check, so at most one usage error is printed. Settings are returned only
// when every option passed.
std::optional<analysis::Options> Analysis_settings(const Analyse_options& o, Decimal_separator separator) {
    analysis::Options settings;
    // Dereferenced without a check: this relies on --series having been limited to E6, E12 or E24
    // when the option was taken.
    if (o.series) settings.series = *analysis::Series_named(*o.series);
    const auto choke_resistance = Resistance_option("--choke-resistance", o.choke_resistance, separator);
    if (!choke_resistance) return std::nullopt;
    const auto esr = Resistance_option("--esr", o.esr, separator);
    if (!esr) return std::nullopt;
    settings.choke_resistance = *choke_resistance;
    settings.esr = *esr;
    // When the option is absent, the tolerance already held by a default analysis::Options is
    // passed as the fallback.
    const auto capacitor = Tolerance_option("--capacitor-tolerance", o.capacitor_tolerance,
                                            settings.capacitor_tolerance, separator);
    if (!capacitor) return std::nullopt;
    const auto inductor =
        Tolerance_option("--inductor-tolerance", o.inductor_tolerance, settings.inductor_tolerance, separator);
    if (!inductor) return std::nullopt;
    settings.capacitor_tolerance = *capacitor;
    settings.inductor_tolerance = *inductor;
    return settings;
}

analysis::Analysis_outcome Analyse_texts(const Options& options, const analysis::Options& settings,
                                         Decimal_separator separator) {
    Input_texts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = options.texts[i];
    return analysis::Analyse(texts, separator, settings);
}

void Missing_variant(analysis::Variant variant, const char* what) {
    std::fprintf(stderr,
                 "quimbrell-calc: the %s variant does not exist (no capacitance factor up to 1000 meets the "
                 "target): no %s\n",
                 std::string(analysis::Variant_name(variant)).c_str(), what);
}

analysis::Variant Chosen_variant(const Analyse_options& options) {
    // Like --series, the name is dereferenced on the condition that it was checked when --variant
    // was taken.
    return options.variant ? *analysis::Variant_named(*options.variant) : analysis::Variant::Design;
}

std::optional<analysis::Ladder> Simulated_ladder(const analysis::Analysis& analysis, analysis::Variant variant) {
    auto ladder = analysis::Variant_ladder(analysis, variant);
    if (!ladder) Missing_variant(variant, "simulation");
    return ladder;
}

// The status starts at 0. It becomes 1 for an analysis message or a missing variant, and 3 when
// the netlist file cannot be written. A later 3 replaces an earlier 1.
int Run_analyse(const Options& options, Decimal_separator separator) {
    const Analyse_options& o = options.analyse;
    const auto settings = Analysis_settings(o, separator);
    if (!settings) return Usage;
    const analysis::Analysis_outcome outcome = Analyse_texts(options, *settings, separator);
    int status = Success;
    if (const auto* message = std::get_if<Message>(&outcome)) {
        status = Show_message(message->text, o.json);  // never with --netlist -, which takes no --format json
    } else {
        const analysis::Analysis& a = std::get<analysis::Analysis>(outcome);
        const analysis::Variant variant = Chosen_variant(o);
        std::optional<std::string> netlist;
        if (o.netlist_path) {
            // The netlist is built only when --netlist was given. A variant without a circuit is
            // reported, but the summary or JSON below is still printed.
            netlist = analysis::Netlist(a, variant);
            if (!netlist) {
                Missing_variant(variant, "netlist written");
                status = Message_shown;
            }
        }
        // With "-" the netlist alone goes to standard output, and only if it exists. The
        // combination check refuses --format json and --response together with this.
        if (o.netlist_path == "-") {
            if (netlist) Print(*netlist);
        } else {
            const auto response =
                o.response ? analysis::Response_curve(a, variant) : std::vector<analysis::Response_point>{};
            // An empty curve is read as the variant having no circuit. The output is then printed
            // without the response.
            if (o.response && response.empty()) {
                Missing_variant(variant, "response");
                status = Message_shown;
            }
            const bool with_response = o.response && !response.empty();
            if (o.json) {
                // The response is handed over as a pointer, and the pointer is null when there is
                // none.
                Print(analysis::Analysis_json(a, with_response ? &response : nullptr));
            } else {
                Print(Analysis_summary(a));
                if (with_response) Print(Response_text(response, variant));
            }
            // The file is written only after the output has been printed. Its failure sets status
            // 3 even when a missing response had set 1.
            if (netlist && !Write_report_file(*o.netlist_path, *netlist, options.force, "netlist file"))
                status = File_failure;
        }
    }
    return Flushed(status);
}

}  // namespace quimbrell::cli
