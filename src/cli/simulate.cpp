// SPDX-License-Identifier: MIT
#include "cli/simulate.h"

#include "analysis/switch_on.h"

#include "analysis/number_format.h"
#include "cli/analyse.h"
#include "cli/exit_status.h"
#include "cli/output_stream.h"
#include "cli/run_control.h"
#include "cli/simulate_output.h"
#include "cli/stop_signals.h"
#include "simulation/simulation.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace quimbrell::cli {

namespace {

// A resistance ngspice can hold: none, or at least Min_resistance. Says
// which option is too small otherwise.
bool Simulated_resistance(const char* option, double ohms) {
    // Zero means the element has no resistor at all, so it is accepted; any positive value below
    // Min_resistance is refused with a message naming the option.
    if (ohms == 0 || ohms >= Min_resistance) return true;
    std::fprintf(stderr,
                 "quimbrell-calc: %s %s Ohm is below %s Ohm, the smallest resistance the simulation holds (0 means "
                 "none)\n",
                 option, analysis::Shortest_text(ohms).c_str(), analysis::Shortest_text(Min_resistance).c_str());
    return false;
}

// The steady state of the ladder behind the source resistance: the ladder's
// input current per volt, I1, turns V_out / V_source into H / (1 + R_s·I1).
Steady_state Steady(const analysis::Analysis& a, const analysis::Ladder& ladder, double source_resistance) {
    const Input_set& in = a.filter.Inputs;
    const double frequency = a.design.ripple_frequency_hz;
    // The first link's choke current is the current drawn at the ladder's input for one volt at
    // the source, the I1 of the formula above.
    const std::complex<double> input_current = analysis::Link_states(ladder, frequency).front().choke_current;
    Steady_state steady;
    // With a transfer H of 0.1 and R_s of 0 the output ripple is a tenth of the input ripple; a
    // source resistance adds R_s·I1 to the divisor and so lowers the ratio.
    steady.ripple_out_v =
        in.Ripple_in * std::abs(analysis::Transfer(ladder, frequency) / (1.0 + source_resistance * input_current));
    steady.capacitor_peak_v =
        analysis::Ladder_stress(ladder, in.Dc_voltage, in.Ripple_in, frequency).capacitor_voltage_peak_v;
    return steady;
}

}  // namespace

int Run_simulate(const Options& options, Decimal_separator separator) {
    const Analyse_options& shared = options.analyse;
    const Simulate_options& o = options.simulate;
    // Each helper that gives nothing ends the run with the usage status before any analysis is
    // done.
    const auto settings = Analysis_settings(shared, separator);
    if (!settings) return Usage;
    const auto source_resistance = Resistance_option("--source-resistance", o.source_resistance, separator);
    if (!source_resistance) return Usage;
    if (!Simulated_resistance("--choke-resistance", settings->choke_resistance) ||
        !Simulated_resistance("--esr", settings->esr) ||
        !Simulated_resistance("--source-resistance", *source_resistance))
        return Usage;

    // The analysis of the seven texts can end in a message (shown as text or JSON) instead of a
    // result; only a result goes on to the simulation.
    const analysis::Analysis_outcome outcome = Analyse_texts(options, *settings, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) return Flushed(Show_message(message->text, shared.json));
    const analysis::Analysis& a = std::get<analysis::Analysis>(outcome);
    const analysis::Variant variant = Chosen_variant(shared);
    const auto ladder = Simulated_ladder(a, variant);
    // When there is no ladder for the chosen variant, the run ends with the message status.
    if (!ladder) return Message_shown;

    // The signal handling is held for the rest of the function, covering the simulation, the
    // printing and the CSV file.
    const Stop_on_signals stop;
    // Compares the optional path with "-"; false when no --csv was given.
    const bool to_standard_output = o.csv_path == "-";
    // Progress lines go out when asked for or when standard error is a terminal.
    const bool progress = o.progress || isatty(STDERR_FILENO);
    const Simulation_request request{Filter_circuit(a, *ladder),
                                     o.scenario == "load-step" ? Simulation_scenario::Load_step
                                                               : Simulation_scenario::Power_on,
                                     *source_resistance};
    Simulation_outcome simulated = Simulate(request, Progress_lines(progress));
    if (const auto* failure = std::get_if<Simulation_failure>(&simulated))
        return Flushed(Show_message(failure->Message, shared.json));

    Simulation_report report;
    report.variant = variant;
    report.source_resistance_ohm = *source_resistance;
    report.result = std::move(std::get<Simulation_result>(simulated));
    // The steady state is worked out for both scenarios; the ripple comparison and the rating use
    // it only for power-on.
    report.steady = Steady(a, *ladder, *source_resistance);
    if (const auto* power_on = std::get_if<Power_on_figures>(&report.result.Figures)) {
        // A run short of the switch-on peak: the analysis' exact peak instead
        // (with an ideal source and without the damping branch: never lower).
        if (!power_on->Peak_passed)
            report.exact_switch_on_peak_v = analysis::Switch_on_peak(*ladder, a.filter.Inputs.Dc_voltage);
        report.rating = analysis::Capacitor_rating_with_power_on(
            report.steady.capacitor_peak_v, report.exact_switch_on_peak_v.value_or(power_on->Capacitor_peak_v));
    }

    // The points are chosen once, so the JSON waveforms, the CSV on standard output and the CSV
    // file all show the same samples.
    const Point_selection points = Waveform_points(report.result.Waveforms, o.max_points);
    Standard_output out;
    // "--csv -" takes standard output for the CSV alone; otherwise JSON or text goes there and the
    // CSV, if asked for, goes to its file.
    if (to_standard_output)
        Put_waveforms_csv(out, report.result.Waveforms, points);
    else if (shared.json)
        Put_simulation_json(out, report, o.waveforms ? &points : nullptr);
    else
        out.Put(Simulation_text(report));
    // Standard output is complete before the file takes its name (after
    // which a stop is held back): a stop until then leaves no file.
    int status = Flushed(out.Flush() ? Success : File_failure);
    if (o.csv_path && !to_standard_output) {
        // With --force an existing file is replaced; without it, an existing file makes Opened or
        // Finish fail with a message.
        File_output csv(*o.csv_path, options.force, "CSV file");
        if (!csv.Opened()) return File_failure;
        Put_waveforms_csv(csv, report.result.Waveforms, points);
        // A CSV failure does not undo what was printed; it only sets the exit status.
        if (!csv.Finish()) status = File_failure;
    }
    return status;
}

}  // namespace quimbrell::cli
