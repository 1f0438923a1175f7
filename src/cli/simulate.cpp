// SPDX-License-Identifier: MIT
#include "simulate.h"

#include "analyse.h"
#include "exit_status.h"
#include "netlist.h"
#include "report_output.h"
#include "run_control.h"
#include "simulate_output.h"
#include "simulation.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace quimbrell::cli {

namespace {

// The steady state of the ladder behind the source resistance: the ladder's
// input current per volt, I1, turns V_out / V_source into H / (1 + R_s·I1).
Steady_state Steady(const analysis::Analysis& a, const analysis::Ladder& ladder, double source_resistance) {
    const Input_set& in = a.filter.Inputs;
    const double frequency = a.design.ripple_frequency_hz;
    const std::complex<double> input_current = analysis::Link_states(ladder, frequency).front().choke_current;
    Steady_state steady;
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
    const auto settings = Analysis_settings(shared, separator);
    if (!settings) return Usage;
    const auto source_resistance = Resistance_option("--source-resistance", o.source_resistance, separator);
    if (!source_resistance) return Usage;

    const analysis::Analysis_outcome outcome = Analyse_texts(options, *settings, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) return Flushed(Show_message(message->text, shared.json));
    const analysis::Analysis& a = std::get<analysis::Analysis>(outcome);
    const analysis::Variant variant = Chosen_variant(shared);
    const auto netlist = analysis::Netlist(a, variant);
    const auto ladder = analysis::Variant_ladder(a, variant);
    if (!netlist || !ladder) {
        Missing_variant(variant, "simulation");
        return Message_shown;
    }

    Catch_stop_signals();
    const bool progress = o.progress || isatty(STDERR_FILENO);
    const Simulation_request request{*netlist,
                                     o.scenario == "load-step" ? Simulation_scenario::Load_step
                                                               : Simulation_scenario::Power_on,
                                     *source_resistance};
    Simulation_outcome simulated = Simulate(request, Progress_lines(progress), &Stop_requested);
    if (Stop_requested.load() || std::holds_alternative<Simulation_cancelled>(simulated)) return Stopped_status();
    if (const auto* failure = std::get_if<Simulation_failure>(&simulated))
        return Flushed(Show_message(failure->Message, shared.json));

    Simulation_report report;
    report.variant = variant;
    report.source_resistance_ohm = *source_resistance;
    report.result = std::move(std::get<Simulation_result>(simulated));
    report.steady = Steady(a, *ladder, *source_resistance);
    if (const auto* power_on = std::get_if<Power_on_figures>(&report.result.Figures))
        report.rating = analysis::Capacitor_rating_with_power_on(report.steady.capacitor_peak_v, power_on->Capacitor_peak_v);

    int status = Success;
    Print(shared.json ? Simulation_json(report, o.waveforms) : Simulation_text(report));
    if (o.csv_path && !Write_report_file(*o.csv_path, Waveforms_csv(report.result.Waveforms), options.force, "CSV file"))
        status = File_failure;
    return Flushed(status);
}

}  // namespace quimbrell::cli
