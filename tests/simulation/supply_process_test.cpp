// SPDX-License-Identifier: MIT
// quimbrell-calc --supply run as a process: every JSON key, the winding
// voltage solved, the CSV (to standard output too), usage errors and a stop
// by each signal in each phase.
#include "analysis/json.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <regex>

#include <unistd.h>

namespace quimbrell::test {
namespace {

using testing_support::Process_result;
using testing_support::Read_file;
using testing_support::Temporary_folder;
using testing_support::Write_file;

const std::vector<std::string> Bridge_12v = {"8", "0.05", "12", "5", "50", "2", "2"};

// Prepends --supply and appends the positional texts, so every option comes before them. LC_ALL=C
// fixes the child's locale, so its output does not change with the runner's environment.
Process_result Calc(std::vector<std::string> args, const std::vector<std::string>& texts = Bridge_12v) {
    args.insert(args.begin(), "--supply");
    args.insert(args.end(), texts.begin(), texts.end());
    return testing_support::Run_process(QUIMBRELL_CALC, args, {}, {"LC_ALL=C"});
}

// The value of a key at the start of a line of the JSON, as text.
std::string Value(const std::string& json, const std::string& key) {
    std::smatch match;
    // Captures everything after `"key": ` up to the next comma or newline, so an array yields only
    // its opening bracket and first element, and an object yields "{". Only the first match in the
    // text counts, so callers cut the JSON at a section name first when a key repeats. "(missing)"
    // is what the checks below test for.
    if (!std::regex_search(json, match, std::regex("\"" + key + "\": ([^,\n]*)"))) return "(missing)";
    return match[1];
}

TEST(Supply_command, Json_has_every_key_null_where_a_figure_does_not_exist) {
    // The winding voltage is given outright, so no solve runs. A reservoir capacitance is also
    // given, which is why continuous conduction is expected to be null below.
    const auto run = Calc({"--format", "json", "--rectifier", "bridge", "--secondary-voltage", "15.02",
                           "--reservoir-capacitance", "0.01", "--diode", "schottky"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* key :
         {"rectifier", "type", "phases", "secondary_voltage_v", "mains_frequency_hz", "winding_resistance_ohm",
          "leakage_inductance_h", "reservoir_capacitance_f", "diode", "estimate", "filter_input_dc_v",
          "filter_input_ripple_v", "output_dc_v", "steady", "output_ripple_v", "output_ripple_pp_v",
          "diode_current_peak_a", "diode_current_rms_a", "diode_current_mean_a", "diode_reverse_voltage_peak_v",
          "winding_current_rms_a", "transformer_va", "continuous_conduction", "capacitor_ripple_current_a_rms",
          "choke_current_peak_a", "switch_on", "output_peak_v", "output_peak_time_s", "capacitor_peak_v",
          "settling_time_s", "fields", "ripple_in", "dc", "simulated_time_s", "secondary_voltage_solved_v"})
        EXPECT_NE(Value(run.out, key), "(missing)") << key;
    EXPECT_EQ(Value(run.out, "continuous_conduction"), "null");  // a reservoir
    // Null because the voltage was a number, not auto.
    EXPECT_EQ(Value(run.out, "secondary_voltage_solved_v"), "null");
    EXPECT_EQ(Value(run.out, "type"), "\"bridge\"");
    EXPECT_EQ(Value(run.out, "diode"), "\"schottky\"");
    EXPECT_EQ(Value(run.out, "mains_frequency_hz"), "50");  // the fifth text
    // The reservoir and the two link capacitors, the two chokes.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\"capacitor_ripple_current_a_rms\": \\[[^,\\]]+, [^,\\]]+, [^,\\]]+\\]")));
    // Checks for exactly two comma-separated entries inside the brackets; the capacitor check
    // above it expects three.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\"choke_current_peak_a\": \\[[^,\\]]+, [^,\\]]+\\]")));
}

TEST(Supply_command, Auto_finds_the_winding_voltage_for_the_dc_text) {
    // --progress makes the solver report each step on standard error; the last check looks for
    // that report.
    const auto run = Calc({"--format", "json", "--progress", "--rectifier", "bridge", "--secondary-voltage", "auto"});
    ASSERT_EQ(run.status, 0) << run.err;
    const double solved = std::stod(Value(run.out, "secondary_voltage_solved_v"));
    // Compared as text: the reported winding voltage must be the solved one, not the word auto.
    EXPECT_EQ(Value(run.out, "secondary_voltage_v"), Value(run.out, "secondary_voltage_solved_v"));
    EXPECT_NEAR(solved, 15.02, 0.1);
    // Cut at "steady" so that Value finds the steady-state output_dc_v rather than an earlier key
    // of that name. The tolerance is 0.5 % of 12 V, that is 0.06 V.
    const std::string steady = run.out.substr(run.out.find("\"steady\""));
    EXPECT_NEAR(std::stod(Value(steady, "output_dc_v")), 12, 0.005 * 12);
    EXPECT_NE(run.err.find("secondary-voltage step 1:"), std::string::npos) << run.err;
}

TEST(Supply_command, Csv_holds_the_waveforms_and_fields_use_the_separator) {
    Temporary_folder folder;
    // With a comma as the decimal separator, the numeric texts are written "15,02" and "0,05", and
    // the plain-text output must print its numbers with a comma too.
    const auto run = testing_support::Run_process(
        QUIMBRELL_CALC, {"--decimal-separator", ",", "--supply", "--rectifier", "centre-tap", "--secondary-voltage",
                         "15,02", "--csv", folder / "w.csv", "8", "0,05", "12", "5", "50", "2", "2"},
        {}, {"LC_ALL=C"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = Read_file(folder / "w.csv");
    // The CSV header gives the column order: time, filter input, output, two capacitor voltages
    // and currents, two choke currents, diode and winding.
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "time_s,filter_input_v,output_v,C1_v,C2_v,C1_a,C2_a,L1_a,L2_a,diode_a,winding_a");
    // More than a thousand newlines means the file holds a header plus over a thousand rows.
    EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 1000);
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\"Постоянное входное напряжение\" [0-9]+,[0-9]+\n")))
        << run.out;
    // Never replaced without --force.
    EXPECT_EQ(Calc({"--rectifier", "bridge", "--secondary-voltage", "15", "--csv", folder / "w.csv"}).status, 3);
}

TEST(Supply_command, Usage_errors) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--rectifier", "star", "--secondary-voltage", "15"}, "does not fit the phases text 2: use centre-tap or bridge"},
        {{"--rectifier", "bridge"}, "--secondary-voltage"},
        {{"--rectifier", "bridge", "--secondary-voltage", "-3"}, "--secondary-voltage needs"},
        {{"--rectifier", "bridge", "--secondary-voltage", "15", "--diode-model", "IS=1e-9 N=1 RS=1\n.control"},
         "--diode-model"},
        {{"--rectifier", "bridge", "--secondary-voltage", "15", "--diode", "schottky", "--diode-model", "IS=1 N=1 RS=1"},
         "cannot be combined"},
        {{"--rectifier", "full", "--secondary-voltage", "15"}, "--rectifier must be"},
    };
    for (const auto& c : cases) {
        const auto run = Calc(c.args);
        // Exit status 2 marks a usage error here, unlike the 3 for a refused existing file above.
        // Each message must reach standard error while standard output stays empty.
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// --csv - is the CSV alone on standard output, the same bytes as the file,
// and no file named "-".
TEST(Supply_command, Csv_to_standard_output) {
    Temporary_folder folder;
    const std::vector<std::string> supply = {"--rectifier", "bridge", "--secondary-voltage", "15.02"};
    std::vector<std::string> to_file = supply;
    to_file.insert(to_file.end(), {"--csv", folder / "w.csv"});
    // The run to a file makes the reference bytes for the run to standard output.
    ASSERT_EQ(Calc(to_file).status, 0);
    // The shell takes the folder path as $0, changes into it and execs the calculator with the
    // other arguments. A file named "-" would therefore land in the folder, where the Names check
    // catches it.
    std::vector<std::string> args = {"-c", "cd \"$0\" && exec \"$@\"", folder.path(), QUIMBRELL_CALC, "--supply"};
    args.insert(args.end(), supply.begin(), supply.end());
    args.insert(args.end(), {"--csv", "-"});
    args.insert(args.end(), Bridge_12v.begin(), Bridge_12v.end());
    const auto run = testing_support::Run_process("/bin/sh", args, {}, {"LC_ALL=C"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Read_file(folder / "w.csv"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"w.csv"});
    std::vector<std::string> with_json = supply;
    // Adds JSON output, which would also need standard output, so --csv - must be refused with
    // status 2.
    with_json.insert(with_json.end(), {"--csv", "-", "--format", "json"});
    const auto refused = Calc(with_json);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--csv - writes the CSV to standard output"), std::string::npos) << refused.err;
}

// --max-points thins the JSON and the CSV alike, keeping the output's and
// the diode's peaks.
TEST(Supply_command, Max_points_keeps_the_peaks) {
    Temporary_folder folder;
    // --waveforms puts the sampled waveforms in the JSON; --max-points caps both them and the CSV.
    const auto run = Calc({"--format", "json", "--waveforms", "--max-points", "400", "--csv", folder / "w.csv",
                           "--rectifier", "bridge", "--secondary-voltage", "15.02"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string waveforms = run.out.substr(run.out.find("\"waveforms\""));
    const std::string csv = Read_file(folder / "w.csv");
    // The count includes the header line, so lines - 1 is the number of data rows. It must be at
    // most 400 but above 200, so the thinning does not halve the cap.
    const auto lines = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
    EXPECT_LE(lines - 1, 400u);
    EXPECT_GT(lines - 1, 200u);
    const std::string switch_on = run.out.substr(run.out.find("\"switch_on\""));
    const std::string output = waveforms.substr(waveforms.find("\"output_v\""));
    // The peak is searched for as text inside the output_v array, up to its closing bracket.
    // Finding it shows the thinned samples kept the peak, as long as both values are printed
    // alike.
    EXPECT_NE(output.substr(0, output.find(']')).find(Value(switch_on, "output_peak_v")), std::string::npos);
    const std::string diode = waveforms.substr(waveforms.find("\"diode_current_a\""));
    EXPECT_NE(diode.substr(0, diode.find(']')).find(Value(switch_on, "diode_current_peak_a")), std::string::npos);
}

// A stop by each signal in each phase: 128 + the signal, nothing new on
// standard output once a phase before writing was stopped, and the folder
// as it was: a CSV that existed (replaced with --force) untouched, no new
// one. The writing phases are reached by reading no more of standard
// output, so the calculator is caught in its writing loop.
struct Stop_phase {
    const char* name;
    std::vector<std::string> options;
    bool cue_on_standard_output;  // else on standard error
    // The text the test waits for before it sends the signal.
    const char* cue;
};

// Only the two writing phases take their cue from standard output. The CSV-to-standard-output
// phase carries "-" itself, so no --csv path is added for it.
const Stop_phase Stop_phases[] = {
    {"simulating", {"--secondary-voltage", "15.02"}, false, "progress 0\n"},
    {"between_the_runs_of_auto", {"--secondary-voltage", "auto"}, false, "secondary-voltage step 1:"},
    {"writing_json", {"--secondary-voltage", "15.02", "--format", "json", "--waveforms"}, true,
     "\"output_v\": ["},
    {"writing_csv_to_standard_output", {"--secondary-voltage", "15.02", "--csv", "-"}, true, "winding_a\n"},
};

// Each phase is run with each signal.
class Supply_stop : public testing::TestWithParam<std::tuple<Stop_phase, int>> {};

TEST_P(Supply_stop, LeavesTheFolderAsItWas) {
    const auto& [phase, signal] = GetParam();
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    // A CSV that already exists, which a finished run would replace because of --force.
    Write_file(path, "old");
    // The separator is set explicitly because this child gets no LC_ALL, while the texts use ".".
    // --progress produces the standard-error cues.
    std::vector<std::string> args = {"--decimal-separator", ".", "--supply", "--rectifier", "bridge", "--progress"};
    args.insert(args.end(), phase.options.begin(), phase.options.end());
    // Only when the phase does not send the CSV to standard output is the file target added, with
    // --force to replace the old one.
    if (std::find(args.begin(), args.end(), "-") == args.end()) args.insert(args.end(), {"--csv", path, "--force"});
    args.insert(args.end(), Bridge_12v.begin(), Bridge_12v.end());
    const auto child = testing_support::Start_child(QUIMBRELL_CALC, args);
    ASSERT_GT(child.pid, 0);
    const std::string seen = testing_support::Read_until(phase.cue_on_standard_output ? child.out : child.err, phase.cue);
    ASSERT_NE(seen.find(phase.cue), std::string::npos) << seen;
    kill(child.pid, signal);
    // A stop by a signal must end the process with exit status 128 plus that signal's number.
    EXPECT_EQ(testing_support::Exit_status(child.pid), 128 + signal);
    if (!phase.cue_on_standard_output) {
        // "<never>" is never printed, so this reads standard output to its end. Before any writing
        // phase it must have stayed empty.
        EXPECT_EQ(testing_support::Read_until(child.out, "<never>"), "");
    }
    close(child.out);
    close(child.err);
    // The old content must survive and no other file may appear in the folder.
    EXPECT_EQ(Read_file(path), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"w.csv"});
}

INSTANTIATE_TEST_SUITE_P(Phases, Supply_stop,
                         testing::Combine(testing::ValuesIn(Stop_phases),
                                          testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT)),
                         [](const auto& info) {
                             // Names each case by its phase name, "_signal_" and the signal's
                             // number.
                             return std::string(std::get<0>(info.param).name) + "_signal_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace quimbrell::test
