// SPDX-License-Identifier: MIT
#include "cli/analyse_options.h"

#include <initializer_list>

namespace quimbrell::cli {

namespace {

// Exact, case-sensitive comparison against each allowed spelling, so "e12" or "JSON" is refused.
bool One_of(std::string_view value, std::initializer_list<std::string_view> allowed) {
    for (std::string_view a : allowed)
        if (value == a) return true;
    return false;
}

}  // namespace

// Only these options take a value; --analyse, --analyze and --response are flags. A name missing
// from this list would reach Take_analyse_option without its value.
bool Analyse_option_takes_value(std::string_view name) {
    return One_of(name, {"--format", "--series", "--choke-resistance", "--esr", "--netlist", "--variant", "--capacitor-tolerance",
                        "--inductor-tolerance"});
}

bool Take_analyse_option(Analyse_options& options, std::string_view name, std::optional<std::string_view> value,
                         std::optional<std::string>& error) {
    // An absent value reads as the empty string, so each check below sees "" rather than nothing.
    const std::string text(value.value_or(""));
    // A repeated option overwrites the earlier value, and a repeated flag simply stays set.
    if (name == "--analyse" || name == "--analyze") {
        options.requested = true;
    } else if (name == "--response") {
        options.response = true;
    } else if (name == "--format") {
        // The value is stored even when it is refused, so the caller must stop on error. Any value
        // but "json" leaves the output as text.
        if (!One_of(text, {"text", "json"})) error = "--format must be text or json";
        options.json = text == "json";
    } else if (name == "--series") {
        if (!One_of(text, {"E6", "E12", "E24"})) error = "--series must be E6, E12 or E24";
        options.series = text;
    } else if (name == "--choke-resistance") {
        // Resistance and tolerance texts are stored unread here. Analysis_settings parses them
        // later with the decimal separator, so their errors appear only then, as usage errors.
        options.choke_resistance = text;
    } else if (name == "--esr") {
        options.esr = text;
    } else if (name == "--capacitor-tolerance") {
        options.capacitor_tolerance = text;
    } else if (name == "--inductor-tolerance") {
        options.inductor_tolerance = text;
    } else if (name == "--netlist") {
        // Only an empty name is refused. "-" is the one name that means standard output.
        if (text.empty()) error = "--netlist needs a file name (or - for standard output)";
        options.netlist_path = text;
    } else if (name == "--variant") {
        if (!One_of(text, {"design", "corrected", "standard", "damped"}))
            error = "--variant must be design, corrected, standard or damped";
        options.variant = text;
    } else {
        // False means the name is not one of these options. Nothing has been changed and no error
        // is set.
        return false;
    }
    return true;
}

// The checks run in order, and only the first problem found is returned.
std::optional<std::string> Analyse_combination_error(const Analyse_options& o, bool simulating) {
    if (simulating) {  // the simulation checks the ones it shares
        // With --simulate, only the two tolerance options are refused. All the others are left to
        // the simulation's own checks.
        if (o.capacitor_tolerance || o.inductor_tolerance)
            return "--capacitor-tolerance and --inductor-tolerance belong to --analyse, not --simulate";
        return std::nullopt;
    }
    // Without --analyse, any analysis option is an error, and so is the absence of both --analyse
    // and --simulate. The message marks --netlist and --response as options --simulate does not
    // share.
    if (!o.requested) {
        if (o.json || o.series || o.choke_resistance || o.esr || o.netlist_path || o.variant || o.response)
            return "--format, --series, --choke-resistance, --esr, --netlist, --variant and --response "
                   "need --analyse (or, but for --netlist and --response, --simulate)";
        if (o.capacitor_tolerance || o.inductor_tolerance)
            return "--capacitor-tolerance and --inductor-tolerance need --analyse";
        return std::nullopt;
    }
    // In the analysis, --variant only chooses the circuit of the netlist and of the response, so
    // with neither of them it is refused.
    if (o.variant && !o.netlist_path && !o.response) return "--variant needs --netlist or --response";
    // "-" gives standard output to the netlist alone, and JSON or a response table would be
    // printed into the same stream.
    if (o.netlist_path == "-" && (o.json || o.response))
        return "--netlist - writes the netlist alone on standard output: no --format json or --response with it";
    return std::nullopt;
}

// Every line ends in a newline, so the text can be printed next to other usage lines as it is.
const char* Analyse_usage_text() {
    return "       quimbrell-calc [--decimal-separator C] --analyse [--format text|json]\n"
           "                      [--series E6|E12|E24] [--choke-resistance OHM] [--esr OHM]\n"
           "                      [--netlist FILE|- [--variant V] [--force]] [--response]\n"
           "                      [--capacitor-tolerance LO:HI] [--inductor-tolerance LO:HI]\n"
           "                      IN OUT DC CURRENT FREQ PHASES LINKS\n";
}

// The defaults named here are plain text. Changing the defaults of analysis::Options or of the
// series leaves this text unchanged, so both must be edited together.
const char* Analyse_help_text() {
    return "\nFilter analysis:\n"
           "  --analyse, --analyze   check the designed filter as a real ladder instead:\n"
           "                         the ripple it lets through at phases x frequency,\n"
           "                         the worst case over the part tolerances, its\n"
           "                         resonance peaks, the capacitance factor that\n"
           "                         meets the target, standard values, part stress\n"
           "                         and ratings (switch-on, no load), DC drop, damping,\n"
           "                         warnings and a table for 1 to 8 links (whole\n"
           "                         numbers of links from 1 to 50)\n"
           "  --format text|json     the analysis as a readable summary (default) or JSON\n"
           "  --series E6|E12|E24    the standard series of the parts (default E12)\n"
           "  --choke-resistance OHM winding resistance of each choke (default 0)\n"
           "  --esr OHM              series resistance of each capacitor (default 0)\n"
           "  --capacitor-tolerance LO:HI\n"
           "                         capacitance tolerance in percent (default -20:20)\n"
           "  --inductor-tolerance LO:HI\n"
           "                         inductance tolerance in percent (default -10:10)\n"
           "  --netlist FILE         also write a SPICE netlist (- for standard output,\n"
           "                         then instead of the summary); --force replaces a file\n"
           "  --variant V            the circuit of --netlist and --response: design\n"
           "                         (default), corrected, standard or damped\n"
           "  --response             add the response: 400 points from f0/100 to 100 x\n"
           "                         the ripple frequency (a table, or \"response\" in JSON)\n";
}

}  // namespace quimbrell::cli
