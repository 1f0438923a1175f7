// SPDX-License-Identifier: MIT
#include "cli/supply.h"

#include "analysis/number_format.h"
#include "cli/analyse.h"
#include "cli/exit_status.h"
#include "cli/output_stream.h"
#include "cli/run_control.h"
#include "cli/stop_signals.h"
#include "cli/supply_output.h"

#include <unistd.h>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace quimbrell::cli {

namespace {

// The message follows the program name, then the full usage text; callers then return Usage or
// nullopt.
void Say_usage(const std::string& text) { std::fprintf(stderr, "quimbrell-calc: %s\n%s", text.c_str(), Usage_text()); }

// A number option by the rules of the input fields; `positive` when zero is
// not allowed either.
std::optional<double> Number_option(const char* option, const std::string& text, Decimal_separator separator,
                                    bool positive, const char* what) {
    // A text too large for a double becomes infinity when converted and is refused, as is zero
    // when `positive` is set: "0" is accepted for a winding resistance but not for a frequency.
    const auto value = Parse_number_text(text, separator);
    if (value && std::isfinite(static_cast<double>(*value)) && *value <= DBL_MAX &&
        (positive ? static_cast<double>(*value) > 0 : *value >= 0))
        return static_cast<double>(*value);
    Say_usage(std::string(option) + " needs " + what);
    return std::nullopt;
}

struct Supply_settings {
    supply::Supply supply;
    bool solve_voltage = false;
    bool mains_given = false;
};

std::optional<Supply_settings> Read_settings(const Supply_options& o, Decimal_separator separator) {
    Supply_settings settings;
    supply::Supply& s = settings.supply;
    // This relies on --rectifier being present and known: Supply_combination_error requires the
    // option, and Take_supply_option reports an unknown name.
    s.type = *supply::Rectifier_named(*o.rectifier);
    // With "auto", secondary_voltage_v is left unset here; Run_supply finds it by simulation.
    if (*o.secondary_voltage == "auto") {
        settings.solve_voltage = true;
    } else {
        const auto v = Number_option("--secondary-voltage", *o.secondary_voltage, separator, true,
                                     "a positive RMS voltage or auto");
        if (!v) return std::nullopt;
        s.secondary_voltage_v = *v;
    }
    // Without --mains-frequency, mains_given stays false and Run_supply takes the ripple frequency
    // of the analysed texts.
    if (o.mains_frequency) {
        const auto f = Number_option("--mains-frequency", *o.mains_frequency, separator, true, "a positive frequency in hertz");
        if (!f) return std::nullopt;
        s.mains_frequency_hz = *f;
        settings.mains_given = true;
    }
    // An absent option counts as success and leaves `into` at its default; a present but unusable
    // text prints usage and returns false.
    const auto optional_number = [&](const std::optional<std::string>& text, const char* option, bool positive,
                                     const char* what, double& into) {
        if (!text) return true;
        const auto value = Number_option(option, *text, separator, positive, what);
        if (value) into = *value;
        return value.has_value();
    };
    if (!optional_number(o.winding_resistance, "--winding-resistance", false, "a resistance in ohms, zero or more",
                         s.winding_resistance_ohm) ||
        !optional_number(o.leakage_inductance, "--leakage-inductance", false, "an inductance in henries, zero or more",
                         s.leakage_inductance_h))
        return std::nullopt;
    // The field is set only when the option is given, since the capacitor's presence decides
    // between capacitor input and choke input.
    if (o.reservoir_capacitance) {
        double c = 0;
        if (!optional_number(o.reservoir_capacitance, "--reservoir-capacitance", true,
                             "a positive capacitance in farads", c))
            return std::nullopt;
        s.reservoir_capacitance_f = c;
    }
    // "silicon" keeps the supply's default diode. Supply_combination_error forbids --diode
    // together with --diode-model, so at most one of these two blocks changes the diode.
    if (o.diode == "schottky") {
        s.diode = supply::Schottky_diode();
        s.diode_name = "schottky";
    }
    // Read_diode_model yields either a model or a message, and the message is reported as a usage
    // error.
    if (o.diode_model) {
        auto model = supply::Read_diode_model(*o.diode_model, separator);
        if (auto* message = std::get_if<std::string>(&model)) {
            Say_usage(*message);
            return std::nullopt;
        }
        s.diode = std::get<supply::Diode_model>(model);
        s.diode_name = "custom";
    }
    return settings;
}

// The lowest natural frequency of n equal LC links: 2·f0·sin(π / (2·(2n + 1))).
double Lowest_resonance(const analysis::Analysis& a) {
    // For n = 1 this gives 2·f0·sin(π/6) = f0; for n = 2 it gives 2·f0·sin(π/10) ≈ 0.618·f0.
    const int n = a.design.links;
    return 2 * a.design.resonant_frequency_hz * std::sin(M_PI / (2 * (2 * n + 1)));
}

}  // namespace

// Every usage or analysis error returns before the signal handlers are installed. The simulation,
// the output and the CSV file all run under them.
int Run_supply(const Options& options, Decimal_separator separator) {
    const Analyse_options& shared = options.analyse;
    const Simulate_options& run = options.simulate;
    const auto analysis_settings = Analysis_settings(shared, separator);
    if (!analysis_settings) return Usage;
    auto settings = Read_settings(options.supply, separator);
    if (!settings) return Usage;

    const analysis::Analysis_outcome outcome = Analyse_texts(options, *analysis_settings, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) return Flushed(Show_message(message->text, shared.json));
    const analysis::Analysis& a = std::get<analysis::Analysis>(outcome);
    supply::Supply& s = settings->supply;
    const int phases = static_cast<int>(a.filter.Inputs.Phase_count);
    const supply::Rectifier_traits& traits = supply::Traits(s.type);
    // For example, --rectifier bridge (2 phases) with a phases text of 3 is a usage error listing
    // the rectifiers that fit 3.
    if (traits.phases != phases) {
        Say_usage("--rectifier " + std::string(traits.name) + " does not fit the phases text " +
                  std::to_string(phases) + ": use " + supply::Rectifier_names_for(phases));
        return Usage;
    }
    if (!settings->mains_given) s.mains_frequency_hz = a.filter.Inputs.Ripple_frequency;
    const analysis::Variant variant = Chosen_variant(shared);
    const auto ladder = Simulated_ladder(a, variant);
    // An empty ladder returns Message_shown; nothing is printed here.
    if (!ladder) return Message_shown;

    // From here until Run_supply returns, a stop signal ends the process at once.
    const Stop_on_signals stop;
    const bool to_standard_output = run.csv_path == "-";
    // Progress lines appear with --progress or when standard error is a terminal.
    const Progress_function lines = Progress_lines(run.progress || isatty(STDERR_FILENO));
    Supply_request request{s, Filter_circuit(a, *ladder), Lowest_resonance(a)};
    Supply_report report;
    report.target_dc_v = a.filter.Inputs.Dc_voltage;
    // With auto, Solve_secondary_voltage simulates repeatedly toward the analysed DC, reporting
    // each try through `step`. The last run's result becomes the report's, so no further
    // simulation follows.
    if (settings->solve_voltage) {
        const bool steps = run.progress || isatty(STDERR_FILENO);
        const auto step = [steps](int run, double voltage, double output_dc) {
            if (!steps) return;
            std::fprintf(stderr, "secondary-voltage step %d: %s V gives %s V at the output\n", run,
                         analysis::Shortest_text(voltage).c_str(), analysis::Shortest_text(output_dc).c_str());
        };
        auto solved = Solve_secondary_voltage(request, *ladder, report.target_dc_v, lines, step);
        if (const auto* failure = std::get_if<Simulation_failure>(&solved))
            return Flushed(Show_message(failure->Message, shared.json));
        auto& found = std::get<Supply_solved>(solved);
        s.secondary_voltage_v = found.Voltage;
        report.solved_voltage_v = found.Voltage;
        report.result = std::move(found.Result);
    } else {
        auto simulated = Simulate_supply(request, lines);
        if (const auto* failure = std::get_if<Simulation_failure>(&simulated))
            return Flushed(Show_message(failure->Message, shared.json));
        report.result = std::move(std::get<Supply_result>(simulated));
    }
    // The supply is copied only after the voltage is solved, so both the report and the estimate
    // use the found voltage.
    report.supply = s;
    report.estimate = supply::Estimate_supply(s, *ladder);

    // The same points serve the JSON waveforms and both CSV destinations.
    const Point_selection points = Supply_points(report.result, run.max_points);
    Standard_output out;
    // With --csv -, standard output carries only the CSV, in place of the text or JSON.
    if (to_standard_output)
        Put_supply_csv(out, report.result, points);
    else if (shared.json)
        Put_supply_json(out, report, separator, run.waveforms ? &points : nullptr);
    else
        out.Put(Supply_text(report, separator));
    // Standard output is complete before the file takes its name (after
    // which a stop is held back): a stop until then leaves no file.
    int status = Flushed(out.Flush() ? Success : File_failure);
    // The file is written only after standard output is complete. If it cannot be opened,
    // File_failure is returned even though standard output was already written.
    if (run.csv_path && !to_standard_output) {
        File_output csv(*run.csv_path, options.force, "CSV file");
        if (!csv.Opened()) return File_failure;
        Put_supply_csv(csv, report.result, points);
        // A failure to finish the file overrides the status from standard output.
        if (!csv.Finish()) status = File_failure;
    }
    return status;
}

}  // namespace quimbrell::cli
