// SPDX-License-Identifier: MIT
#include "cli/simulate_options.h"

#include "cli/waveform_output.h"

#include <charconv>

namespace quimbrell::cli {

// Used both by Parse_arguments, to decide whether the next argument belongs to --simulate, and
// below to check an "=" value.
bool Is_scenario_name(std::string_view text) { return text == "power-on" || text == "load-step"; }

bool Simulate_option_takes_value(std::string_view name) {
    // --simulate is not listed, because its value is optional and Parse_arguments handles it
    // apart.
    return name == "--source-resistance" || name == "--csv" || name == "--max-points";
}

bool Take_simulate_option(Simulate_options& options, std::string_view name, std::optional<std::string_view> value,
                          std::optional<std::string>& error) {
    // An option without a value gives an empty text here, which only the value-taking options look
    // at.
    const std::string text(value.value_or(""));
    if (name == "--simulate") {
        options.requested = true;
        if (value) {
            // The scenario is stored even when it is wrong; the error set here makes
            // Parse_arguments fail, so it is not used.
            if (!Is_scenario_name(text)) error = "--simulate takes power-on or load-step";
            options.scenario = text;
        }
    } else if (name == "--source-resistance") {
        // The text is kept unparsed; it is read as a number later, with the decimal separator in
        // force.
        options.source_resistance = text;
    } else if (name == "--waveforms") {
        options.waveforms = true;
    } else if (name == "--csv") {
        // Only "--csv=" can reach here with an empty name.
        if (text.empty()) error = "--csv needs a file name";
        options.csv_path = text;
    } else if (name == "--max-points") {
        std::size_t points = 0;
        // std::from_chars for an unsigned type takes no sign or blank, so "-5", "+100" and " 100"
        // fail, and "100x" fails by the end check; a number too large for size_t gives a failure
        // too.
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), points);
        if (failure != std::errc() || end != text.data() + text.size() || points < Min_max_points)
            error = "--max-points needs a whole number of points, " + std::to_string(Min_max_points) + " or more";
        // The count is stored even on error; Parse_arguments stops before it is used.
        options.max_points = points;
    } else if (name == "--progress") {
        options.progress = true;
    } else {
        // False hands the name on to the next option family in Parse_arguments.
        return false;
    }
    return true;
}

std::optional<std::string> Simulate_combination_error(const Simulate_options& s, const Analyse_options& a) {
    if (!s.requested) {
        // Each option of the simulation given without --simulate is a usage error.
        if (s.source_resistance || s.waveforms || s.csv_path || s.max_points || s.progress)
            return "--source-resistance, --waveforms, --csv, --max-points and --progress need --simulate";
        return std::nullopt;
    }
    if (a.requested) return "--simulate cannot be combined with --analyse";
    if (a.netlist_path || a.response) return "--netlist and --response belong to --analyse, not --simulate";
    // The waveform checks are shared with the other long modes through Waveform_option_error.
    return Waveform_option_error(s, a);
}

std::optional<std::string> Waveform_option_error(const Simulate_options& s, const Analyse_options& a) {
    // The time series are only put into JSON, so --waveforms with text output is refused.
    if (s.waveforms && !a.json) return "--waveforms needs --format json";
    // "--csv -" fills standard output with the CSV, which leaves no room there for the JSON
    // figures.
    if (s.csv_path == "-" && a.json)
        return "--csv - writes the CSV to standard output, where --format json cannot go too";
    // Thinning only affects written waveforms, so --max-points alone is refused.
    if (s.max_points && !s.waveforms && !s.csv_path) return "--max-points needs --waveforms or --csv";
    return std::nullopt;
}

// The continuation lines are padded to line up under the program name after "Usage: " in
// Usage_text.
const char* Simulate_usage_text() {
    return "       quimbrell-calc [--decimal-separator C] --simulate [power-on|load-step]\n"
           "                      [--format text|json [--waveforms]] [--series E6|E12|E24]\n"
           "                      [--choke-resistance OHM] [--esr OHM] [--variant V]\n"
           "                      [--source-resistance OHM] [--csv FILE [--force]]\n"
           "                      [--max-points N] [--progress]\n"
           "                      IN OUT DC CURRENT FREQ PHASES LINKS\n";
}

const char* Simulate_help_text() {
    return "\nTransient simulation (ngspice):\n"
           "  --simulate [power-on|load-step]\n"
           "                         simulate the filter in time instead: switched on\n"
           "                         (default; the peaks, the inrush current, the\n"
           "                         settling time, the settled ripple and the capacitor\n"
           "                         rating) or the load current halved and restored\n"
           "                         (the highest and lowest output, settling times)\n"
           "  --variant V            the circuit: design (default), corrected, standard\n"
           "                         or damped; --series, --choke-resistance and --esr\n"
           "                         as for --analyse\n"
           "  --source-resistance OHM\n"
           "                         resistance of the source (default 0)\n"
           "                         Every resistance is 0 (none) or at least 1e-06 Ohm;\n"
           "                         a smaller one is a usage error: ngspice takes a\n"
           "                         resistor's current from the difference of its node\n"
           "                         voltages, rounded to 1e-16 of them, so below 1 uOhm\n"
           "                         the error grows (0.04 % at 1e-12 Ohm in a choke,\n"
           "                         1 % at 1e-14, a diverging run at 1e-15)\n"
           "  --format text|json     the figures as text (default) or JSON\n"
           "  --waveforms            add the time series to the JSON\n"
           "  --csv FILE             also write the time series as CSV; --force replaces\n"
           "                         a file; - writes only the CSV to standard output\n"
           "  --max-points N         at most N points (100 or more) of each time series:\n"
           "                         equal runs of points, each keeping the lowest and\n"
           "                         highest output voltage and first choke current;\n"
           "                         without it every point ngspice accepted, at most\n"
           "                         400000 per curve\n"
           "  --progress             print \"progress N\" lines on standard error (they\n"
           "                         appear anyway when it is a terminal)\n"
           "  A result that cannot be right (a value not finite, a voltage above 1000\n"
           "  times the supply plus the ripple, a current above 1000 times the largest\n"
           "  the circuit allows, a run that ended early) is a failed simulation.\n"
           "  A power-on run that ended before the switch-on peak takes the analysis'\n"
           "  exact switch-on peak for the capacitor rating (basis exact-switch-on).\n"
           "  Ctrl+C, SIGTERM, SIGHUP or SIGQUIT stops it in any phase at once: exit\n"
           "  status 128 + the signal (130 for Ctrl+C), no file written or replaced.\n";
}

}  // namespace quimbrell::cli
