// SPDX-License-Identifier: MIT
#include "analyse.h"

#include "analyse_summary.h"
#include "analysis.h"
#include "exit_status.h"
#include "json.h"
#include "netlist.h"
#include "report_output.h"

#include <cfloat>
#include <cstdio>
#include <string>

namespace quimbrell::cli {

namespace {

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

std::optional<double> Resistance_option(const std::optional<std::string>& text, Decimal_separator separator) {
    if (!text) return 0.0;
    const auto value = Parse_number_text(*text, separator);
    if (!value || !(*value >= 0 && *value <= DBL_MAX)) return std::nullopt;
    return static_cast<double>(*value);
}

std::optional<analysis::Options> Analysis_settings(const Analyse_options& o, Decimal_separator separator) {
    analysis::Options settings;
    if (o.series) settings.series = *analysis::Series_named(*o.series);
    const auto choke_resistance = Resistance_option(o.choke_resistance, separator);
    const auto esr = Resistance_option(o.esr, separator);
    if (!choke_resistance || !esr) {
        std::fprintf(stderr, "quimbrell-calc: %s needs a resistance in ohms, zero or more\n%s",
                     choke_resistance ? "--esr" : "--choke-resistance", Usage_text());
        return std::nullopt;
    }
    settings.choke_resistance = *choke_resistance;
    settings.esr = *esr;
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

int Run_analyse(const Options& options, Decimal_separator separator) {
    const Analyse_options& o = options.analyse;
    const auto settings = Analysis_settings(o, separator);
    if (!settings) return Usage;
    const analysis::Analysis_outcome outcome = Analyse_texts(options, *settings, separator);
    int status = Success;
    if (const auto* message = std::get_if<Message>(&outcome)) {
        if (o.json && o.netlist_path != "-")
            Print(analysis::Message_json(message->text));
        else
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message->text.size()), message->text.data());
        status = Message_shown;
    } else {
        const analysis::Analysis& a = std::get<analysis::Analysis>(outcome);
        const auto variant = o.variant ? *analysis::Variant_named(*o.variant) : analysis::Variant::Design;
        std::optional<std::string> netlist;
        if (o.netlist_path) {
            netlist = analysis::Netlist(a, variant);
            if (!netlist) {
                Missing_variant(variant, "netlist written");
                status = Message_shown;
            }
        }
        if (o.netlist_path == "-") {
            if (netlist) Print(*netlist);
        } else {
            const auto response =
                o.response ? analysis::Response_curve(a, variant) : std::vector<analysis::Response_point>{};
            if (o.response && response.empty()) {
                Missing_variant(variant, "response");
                status = Message_shown;
            }
            const bool with_response = o.response && !response.empty();
            if (o.json) {
                Print(analysis::Analysis_json(a, with_response ? &response : nullptr));
            } else {
                Print(Analysis_summary(a));
                if (with_response) Print(Response_text(response, variant));
            }
            if (netlist) {
                if (const auto failure = Write_report_file(*o.netlist_path, *netlist, options.force, "netlist file")) {
                    std::fprintf(stderr, "quimbrell-calc: %s\n", failure->c_str());
                    status = File_failure;
                }
            }
        }
    }
    return Flushed(status);
}

}  // namespace quimbrell::cli
