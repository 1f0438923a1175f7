// SPDX-License-Identifier: MIT
#include "simulate_options.h"

namespace quimbrell::cli {

bool Is_scenario_name(std::string_view text) { return text == "power-on" || text == "load-step"; }

bool Simulate_option_takes_value(std::string_view name) { return name == "--source-resistance" || name == "--csv"; }

bool Take_simulate_option(Simulate_options& options, std::string_view name, std::optional<std::string_view> value,
                          std::optional<std::string>& error) {
    const std::string text(value.value_or(""));
    if (name == "--simulate") {
        options.requested = true;
        if (value) {
            if (!Is_scenario_name(text)) error = "--simulate takes power-on or load-step";
            options.scenario = text;
        }
    } else if (name == "--source-resistance") {
        options.source_resistance = text;
    } else if (name == "--waveforms") {
        options.waveforms = true;
    } else if (name == "--csv") {
        if (text.empty()) error = "--csv needs a file name";
        options.csv_path = text;
    } else if (name == "--progress") {
        options.progress = true;
    } else {
        return false;
    }
    return true;
}

std::optional<std::string> Simulate_combination_error(const Simulate_options& s, const Analyse_options& a) {
    if (!s.requested) {
        if (s.source_resistance || s.waveforms || s.csv_path || s.progress)
            return "--source-resistance, --waveforms, --csv and --progress need --simulate";
        return std::nullopt;
    }
    if (a.requested) return "--simulate cannot be combined with --analyse";
    if (a.netlist_path || a.response) return "--netlist and --response belong to --analyse, not --simulate";
    if (s.waveforms && !a.json) return "--waveforms needs --format json";
    return std::nullopt;
}

const char* Simulate_usage_text() {
    return "       quimbrell-calc [--decimal-separator C] --simulate [power-on|load-step]\n"
           "                      [--format text|json [--waveforms]] [--series E6|E12|E24]\n"
           "                      [--choke-resistance OHM] [--esr OHM] [--variant V]\n"
           "                      [--source-resistance OHM] [--csv FILE [--force]] [--progress]\n"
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
           "  --format text|json     the figures as text (default) or JSON\n"
           "  --waveforms            add the time series to the JSON\n"
           "  --csv FILE             also write the time series as CSV; --force replaces\n"
           "                         a file\n"
           "  --progress             print \"progress N\" lines on standard error (they\n"
           "                         appear anyway when it is a terminal)\n"
           "  Ctrl+C stops the simulation: exit status 130, no file written.\n";
}

}  // namespace quimbrell::cli
