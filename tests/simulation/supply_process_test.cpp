// SPDX-License-Identifier: MIT
// quimbrell-calc --supply run as a process: every JSON key, the winding
// voltage solved, the CSV, usage errors and Ctrl+C.
#include "json.h"
#include "process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>


namespace quimbrell::test {
namespace {

using testing_support::Process_result;
using testing_support::Read_file;
using testing_support::Temporary_folder;

const std::vector<std::string> Bridge_12v = {"8", "0.05", "12", "5", "50", "2", "2"};

Process_result Calc(std::vector<std::string> args, const std::vector<std::string>& texts = Bridge_12v) {
    args.insert(args.begin(), "--supply");
    args.insert(args.end(), texts.begin(), texts.end());
    return testing_support::Run_process(QUIMBRELL_CALC, args, {}, {"LC_ALL=C"});
}

// The value of a key at the start of a line of the JSON, as text.
std::string Value(const std::string& json, const std::string& key) {
    std::smatch match;
    if (!std::regex_search(json, match, std::regex("\"" + key + "\": ([^,\n]*)"))) return "(missing)";
    return match[1];
}

TEST(Supply_command, Json_has_every_key_null_where_a_figure_does_not_exist) {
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
    EXPECT_EQ(Value(run.out, "secondary_voltage_solved_v"), "null");
    EXPECT_EQ(Value(run.out, "type"), "\"bridge\"");
    EXPECT_EQ(Value(run.out, "diode"), "\"schottky\"");
    EXPECT_EQ(Value(run.out, "mains_frequency_hz"), "50");  // the fifth text
    // The reservoir and the two link capacitors, the two chokes.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\"capacitor_ripple_current_a_rms\": \\[[^,\\]]+, [^,\\]]+, [^,\\]]+\\]")));
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\"choke_current_peak_a\": \\[[^,\\]]+, [^,\\]]+\\]")));
}

TEST(Supply_command, Auto_finds_the_winding_voltage_for_the_dc_text) {
    const auto run = Calc({"--format", "json", "--progress", "--rectifier", "bridge", "--secondary-voltage", "auto"});
    ASSERT_EQ(run.status, 0) << run.err;
    const double solved = std::stod(Value(run.out, "secondary_voltage_solved_v"));
    EXPECT_EQ(Value(run.out, "secondary_voltage_v"), Value(run.out, "secondary_voltage_solved_v"));
    EXPECT_NEAR(solved, 15.02, 0.1);
    const std::string steady = run.out.substr(run.out.find("\"steady\""));
    EXPECT_NEAR(std::stod(Value(steady, "output_dc_v")), 12, 0.005 * 12);
    EXPECT_NE(run.err.find("secondary-voltage step 1:"), std::string::npos) << run.err;
}

TEST(Supply_command, Csv_holds_the_waveforms_and_fields_use_the_separator) {
    Temporary_folder folder;
    const auto run = testing_support::Run_process(
        QUIMBRELL_CALC, {"--decimal-separator", ",", "--supply", "--rectifier", "centre-tap", "--secondary-voltage",
                         "15,02", "--csv", folder / "w.csv", "8", "0,05", "12", "5", "50", "2", "2"},
        {}, {"LC_ALL=C"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = Read_file(folder / "w.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "time_s,filter_input_v,output_v,C1_v,C2_v,C1_a,C2_a,L1_a,L2_a,diode_a,winding_a");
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
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// Ctrl+C while ngspice runs: exit status 130, no output and no file.
TEST(Supply_command, Interrupted_leaves_nothing) {
    Temporary_folder folder;
    const std::vector<std::string> args = {"--supply", "--rectifier", "centre-tap", "--secondary-voltage", "auto",
                                           "--winding-resistance", "50", "--progress", "--csv", folder / "w.csv",
                                           "280", "0.5", "400", "0.15", "50", "2", "1"};
    const auto run = testing_support::Run_and_signal(QUIMBRELL_CALC, args, "progress 0\n", SIGINT);
    EXPECT_EQ(130, run.status) << run.err;
    EXPECT_EQ("", run.out);
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace quimbrell::test
