// SPDX-License-Identifier: MIT
#include "cli/design_options.h"

#include "build_info.h"
#include "cli/options.h"
#include "cli/report_output.h"

namespace quimbrell::cli {

namespace {

using design_file::Setting_texts;

// Which modes read a design-file option; Used maps each value to the command-line choices that
// turn those modes on.
enum class Use { Analysis, Every_analysis_mode, Analysis_with_circuit, Supply };

// Each entry below sets exactly one of the two member pointers. Slot picks analyse when it is
// non-null and supply otherwise, and section names the design file's settings map to look in.
struct Design_option {
    const char* section;  // of the design file
    const char* key;
    Use use;
    std::optional<std::string> Analyse_options::*analyse = nullptr;
    std::optional<std::string> Supply_options::*supply = nullptr;
};

// The options a design file may give, and the modes that use them.
constexpr Design_option Design_options[] = {
    {"analysis", "series", Use::Every_analysis_mode, &Analyse_options::series},
    {"analysis", "choke-resistance", Use::Every_analysis_mode, &Analyse_options::choke_resistance},
    {"analysis", "esr", Use::Every_analysis_mode, &Analyse_options::esr},
    {"analysis", "capacitor-tolerance", Use::Analysis, &Analyse_options::capacitor_tolerance},
    {"analysis", "inductor-tolerance", Use::Analysis, &Analyse_options::inductor_tolerance},
    {"analysis", "variant", Use::Analysis_with_circuit, &Analyse_options::variant},
    {"supply", "rectifier", Use::Supply, nullptr, &Supply_options::rectifier},
    {"supply", "secondary-voltage", Use::Supply, nullptr, &Supply_options::secondary_voltage},
    {"supply", "mains-frequency", Use::Supply, nullptr, &Supply_options::mains_frequency},
    {"supply", "winding-resistance", Use::Supply, nullptr, &Supply_options::winding_resistance},
    {"supply", "leakage-inductance", Use::Supply, nullptr, &Supply_options::leakage_inductance},
    {"supply", "reservoir-capacitance", Use::Supply, nullptr, &Supply_options::reservoir_capacitance},
    {"supply", "diode", Use::Supply, nullptr, &Supply_options::diode},
    {"supply", "diode-model", Use::Supply, nullptr, &Supply_options::diode_model},
};

// The simulate and supply modes both count as simulating. Analysis_with_circuit applies to the
// analyse mode only when it also has a netlist path or asks for the response.
bool Used(const Options& o, Use use) {
    const bool simulating = o.simulate.requested || o.supply.requested;
    switch (use) {
        case Use::Analysis: return o.analyse.requested;
        case Use::Every_analysis_mode: return o.analyse.requested || simulating;
        case Use::Analysis_with_circuit:
            return simulating || (o.analyse.requested && (o.analyse.netlist_path || o.analyse.response));
        case Use::Supply: return o.supply.requested;
    }
    return false;
}

// The option's text in the Options, reached through whichever member pointer the entry sets; the
// const overload below does the same for reading.
std::optional<std::string>& Slot(Options& o, const Design_option& option) {
    return option.analyse ? o.analyse.*option.analyse : o.supply.*option.supply;
}

const std::optional<std::string>& Slot(const Options& o, const Design_option& option) {
    return option.analyse ? o.analyse.*option.analyse : o.supply.*option.supply;
}

}  // namespace

// Requires options.design_path to be set. The command line wins: a file setting is taken only when
// the mode uses it and the command line left its slot empty.
std::optional<std::string> Apply_design(Options& options) {
    const std::string& path = *options.design_path;
    if (!options.texts.empty()) return "--design gives the seven texts: give none on the command line";
    auto read = design_file::Read_design_file(path);
    if (const auto* failure = std::get_if<design_file::Read_failure>(&read))
        return design_file::English_message(*failure, path);
    options.design.emplace(std::move(std::get<design_file::Design>(read)));
    // A separator from the command line wins over the file's. The file's fields are then converted
    // to the separator in force, or to "" when neither gives one.
    if (!options.decimal_separator && options.design->decimal_separator)
        options.decimal_separator = options.design->decimal_separator;
    const design_file::Design design =
        design_file::For_separator(*options.design, options.decimal_separator.value_or(""));
    options.texts.assign(design.fields.begin(), design.fields.end());

    // One diode, either way: the command line's choice of it wins as a whole.
    const bool diode_given = options.supply.diode || options.supply.diode_model;
    for (const Design_option& option : Design_options) {
        const Setting_texts& settings = std::string_view(option.section) == "analysis" ? design.analysis : design.supply;
        const auto found = settings.find(option.key);
        if (found == settings.end() || !Used(options, option.use) || Slot(options, option)) continue;
        if (option.supply && std::string_view(option.key).starts_with("diode") && diode_given) continue;
        // Each setting goes through the same parser as its command-line option, under that
        // option's name, so the checks and messages match. The first error ends the reading and is
        // prefixed with the file's path.
        const std::string name = std::string("--") + option.key;
        std::optional<std::string> error;
        if (option.analyse)
            Take_analyse_option(options.analyse, name, found->second, error);
        else
            Take_supply_option(options.supply, name, found->second, error);
        if (error) return "design file " + path + ": " + *error;
    }
    return std::nullopt;
}

// Starts from the file read by --design, or from an empty design, and overwrites as many fields as
// both have. Keys given on the command line replace the file's, and the file's other keys stay.
design_file::Design Design_of(const Options& options, const std::string& separator) {
    design_file::Design design = options.design.value_or(design_file::Design{});
    for (std::size_t i = 0; i < design.fields.size() && i < options.texts.size(); ++i)
        design.fields[i] = options.texts[i];
    design.decimal_separator = separator;
    for (const Design_option& option : Design_options) {
        Setting_texts& settings = std::string_view(option.section) == "analysis" ? design.analysis : design.supply;
        if (const auto& given = Slot(options, option)) settings[option.key] = *given;
    }
    // diode and diode-model exclude each other, so a command-line choice of one drops the other,
    // which may have come from the file.
    if (options.supply.diode) design.supply.erase("diode-model");
    if (options.supply.diode_model) design.supply.erase("diode");
    return design;
}

bool Save_design(const Options& options, const std::string& separator) {
    const std::string& path = *options.save_design_path;
    // With --force an existing file is replaced, otherwise it is kept; the file is stamped with
    // the program name and version.
    return Report_file_written(
        design_file::Write_design_file(path, Design_of(options, separator), "quimbrell-calc " QUIMBRELL_VERSION,
                                       options.force ? Existing_report::Replace : Existing_report::Keep),
        path, "design file");
}

}  // namespace quimbrell::cli
