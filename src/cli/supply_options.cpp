// SPDX-License-Identifier: MIT
#include "cli/supply_options.h"

#include "supply/rectifier.h"

namespace quimbrell::cli {

// Lists only the names followed by a value; --supply is a flag and is absent.
bool Supply_option_takes_value(std::string_view name) {
    return name == "--rectifier" || name == "--secondary-voltage" || name == "--mains-frequency" ||
           name == "--winding-resistance" || name == "--leakage-inductance" || name == "--reservoir-capacitance" ||
           name == "--diode" || name == "--diode-model";
}

bool Take_supply_option(Supply_options& options, std::string_view name, std::optional<std::string_view> value,
                        std::optional<std::string>& error) {
    // A missing value becomes an empty text, so every branch stores a string.
    const std::string text(value.value_or(""));
    if (name == "--supply") {
        options.requested = true;
    } else if (name == "--rectifier") {
        // The text is stored even when `error` is set; the caller decides what to do from `error`.
        if (!supply::Rectifier_named(text))
            error = "--rectifier must be half-wave, centre-tap, bridge, star, bridge6 or twelve-pulse";
        options.rectifier = text;
    } else if (name == "--secondary-voltage") {
        options.secondary_voltage = text;
    } else if (name == "--mains-frequency") {
        options.mains_frequency = text;
    } else if (name == "--winding-resistance") {
        options.winding_resistance = text;
    } else if (name == "--leakage-inductance") {
        options.leakage_inductance = text;
    } else if (name == "--reservoir-capacitance") {
        options.reservoir_capacitance = text;
    } else if (name == "--diode") {
        // "silicon" is accepted here, but Read_settings changes nothing for it, so the default
        // diode stands.
        if (text != "silicon" && text != "schottky") error = "--diode must be silicon or schottky";
        options.diode = text;
    } else if (name == "--diode-model") {
        options.diode_model = text;
    } else {
        // Returning false tells the caller the name is not a supply option, so other option sets
        // can try it.
        return false;
    }
    return true;
}

std::optional<std::string> Supply_combination_error(const Supply_options& p, const Simulate_options& s,
                                                    const Analyse_options& a) {
    // Without --supply, giving any of its options is an error; giving none leaves nothing to
    // check.
    if (!p.requested) {
        if (p.rectifier || p.secondary_voltage || p.mains_frequency || p.winding_resistance || p.leakage_inductance ||
            p.reservoir_capacitance || p.diode || p.diode_model)
            return "--rectifier, --secondary-voltage, --mains-frequency, --winding-resistance, "
                   "--leakage-inductance, --reservoir-capacitance, --diode and --diode-model need --supply";
        return std::nullopt;
    }
    // The checks run in order and only the first failure is reported.
    if (s.requested || a.requested) return "--supply cannot be combined with --analyse or --simulate";
    if (a.netlist_path || a.response) return "--netlist and --response belong to --analyse, not --supply";
    // The transformer side has its own series resistance, --winding-resistance, so --simulate's
    // source resistance is refused here.
    if (s.source_resistance) return "--source-resistance belongs to --simulate; --supply has --winding-resistance";
    if (!p.rectifier) return "--supply needs --rectifier";
    // "auto" is accepted here as a text; Read_settings tells it apart from a number.
    if (!p.secondary_voltage) return "--supply needs --secondary-voltage (a voltage or auto)";
    // Both options set the diode, so giving both is refused rather than letting one override the
    // other.
    if (p.diode && p.diode_model) return "--diode and --diode-model cannot be combined";
    // The remaining checks are the waveform and output checks shared with --simulate.
    return Waveform_option_error(s, a);
}

// The lines are indented to follow the other modes' usage lines under one heading.
const char* Supply_usage_text() {
    return "       quimbrell-calc [--decimal-separator C] --supply --rectifier TYPE\n"
           "                      --secondary-voltage V|auto [--mains-frequency HZ]\n"
           "                      [--winding-resistance OHM] [--leakage-inductance H]\n"
           "                      [--reservoir-capacitance F]\n"
           "                      [--diode silicon|schottky | --diode-model M]\n"
           "                      [--format text|json [--waveforms]] [--series E6|E12|E24]\n"
           "                      [--choke-resistance OHM] [--esr OHM] [--variant V]\n"
           "                      [--csv FILE [--force]] [--max-points N] [--progress]\n"
           "                      IN OUT DC CURRENT FREQ PHASES LINKS\n";
}

// The help text begins with a blank line to set it apart from the text printed before it.
const char* Supply_help_text() {
    return "\nThe whole supply, transformer to load (ngspice):\n"
           "  --supply               estimate the filter's input from the transformer and\n"
           "                         the rectifier, then simulate the rectifier with real\n"
           "                         diodes feeding the designed filter (the DC, the\n"
           "                         ripples, the diodes' and the windings' currents, the\n"
           "                         switch-on) and give the texts of the first and third\n"
           "                         fields\n"
           "  --rectifier TYPE       half-wave (PHASES 1), centre-tap or bridge (2), star\n"
           "                         (3), bridge6 (6) or twelve-pulse (12)\n"
           "  --secondary-voltage V  RMS voltage of one winding (line to neutral for three\n"
           "                         phases); auto finds the one that gives the DC text at\n"
           "                         the filter's output within 0.5 %\n"
           "  --mains-frequency HZ   the windings' frequency (default: the FREQ text)\n"
           "  --winding-resistance OHM, --leakage-inductance H\n"
           "                         in series with each winding, referred to the\n"
           "                         secondary (default 0)\n"
           "  --reservoir-capacitance F\n"
           "                         a capacitor across the rectifier's output (capacitor\n"
           "                         input); without it the filter is choke input\n"
           "  --diode silicon|schottky\n"
           "                         D(IS=5e-9 N=1.9 RS=0.02) (default) or\n"
           "                         D(IS=3e-6 N=1.05 RS=0.03)\n"
           "  --diode-model \"IS=.. N=.. RS=.. [BV=..] [CJO=..] [TT=..]\"\n"
           "                         a diode model of its own: only these names, positive\n"
           "                         numbers\n"
           "  --variant, --series, --choke-resistance, --esr, --format, --waveforms,\n"
           "  --csv (- for standard output), --force, --max-points and --progress as for\n"
           "  --simulate, as are stopping by a signal in any phase and the check that\n"
           "  the result is possible (1000 x the pulse peak, 1000 x the largest current).\n";
}

}  // namespace quimbrell::cli
