// SPDX-License-Identifier: MIT
// quimbrell-calc --simulate run as a process: the figures as JSON beside the
// steady-state analysis, the CSV, exit statuses and Ctrl+C.
#include "analysis/analysis.h"
#include "analysis/json.h"
#include "analysis/number_format.h"
#include "analysis/stress.h"
#include "support/json_shape.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

namespace quimbrell::test {
namespace {

using testing_support::Json_shape;
using testing_support::Process_result;
using testing_support::Read_file;
using testing_support::Temporary_folder;
using testing_support::Write_file;

const std::vector<std::string> Three_links = {"7", "0.04", "50", "3", "100", "2", "3"};

std::vector<std::string> Arguments(std::vector<std::string> args, const std::vector<std::string>& texts) {
    args.insert(args.begin(), {"--decimal-separator", "."});
    args.insert(args.end(), texts.begin(), texts.end());
    return args;
}

Process_result Calc(const std::vector<std::string>& args, const std::vector<std::string>& texts = Three_links) {
    return testing_support::Run_process(QUIMBRELL_CALC, Arguments(args, texts), {}, {"LC_ALL=C"});
}

// The text of a member's value in the JSON ("null", a number, "[...]").
// (No std::regex here: it recurses per character and the waveforms are long.)
std::string Member(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no member " << key << " in\n" << json.substr(0, 2000);
        return "null";
    }
    const auto start = at + key.size() + 4;
    const auto end = json[start] == '[' ? json.find(']', start) + 1 : json.find_first_of(",\n", start);
    return json.substr(start, end - start);
}

double Number(const std::string& json, const std::string& key) { return std::strtod(Member(json, key).c_str(), nullptr); }

analysis::Analysis Three_link_analysis() {
    Input_texts input;
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = Three_links[i];
    return std::get<analysis::Analysis>(analysis::Analyse(input, Decimal_separator::dot()));
}

// Every key of --simulate --format json with its type, and nothing else.
const std::set<std::string> Common_keys = {"scenario string", "variant string", "source_resistance_ohm number",
                                           "supply_voltage_v number", "simulated_time_s number",
                                           "lowest_resonance_hz number"};

std::set<std::string> With(std::set<std::string> keys, const std::set<std::string>& more) {
    keys.insert(more.begin(), more.end());
    return keys;
}

const std::set<std::string> Power_on_keys = With(
    Common_keys, {"final_output_v number", "output_peak_v number", "output_peak_time_s number",
                  "output_peak_percent number", "capacitor_peak_v number", "capacitor_peak_name string",
                  "inrush_current_a number", "inrush_time_s number", "settling_time_s number",
                  "ripple_frequency_hz number", "ripple_out_v number", "ripple_periods number",
                  "steady_ripple_out_v number", "ripple_agrees boolean", "capacitor_steady_peak_v number",
                  "capacitor_rating_v number", "capacitor_rating_basis string"});

const std::set<std::string> Load_step_keys =
    With(Common_keys, {"load_resistance_ohm number", "step_down_time_s number", "step_up_time_s number",
                       "output_max_v number", "output_max_time_s number", "output_min_v number",
                       "output_min_time_s number", "settling_times_s array", "settling_times_s[] number"});

const std::set<std::string> Waveform_keys = {
    "waveforms object",       "waveforms.time_s array",           "waveforms.time_s[] number",
    "waveforms.output_v array", "waveforms.output_v[] number",    "waveforms.capacitors array",
    "waveforms.capacitors[] object", "waveforms.capacitors[].name string",
    "waveforms.capacitors[].voltage_v array", "waveforms.capacitors[].voltage_v[] number",
    "waveforms.first_choke string", "waveforms.first_choke_current_a array",
    "waveforms.first_choke_current_a[] number"};

// The figures of the issue: switched on, the three-link example's output
// rises to 89 V, 78 % above its 50 V; settled, its ripple is the analysis'.
TEST(Simulate_command, ThreeLinkPowerOnBesideTheSteadyState) {
    const auto r = Calc({"--simulate", "power-on", "--format", "json", "--progress"});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string& out = r.out;
    EXPECT_EQ(Power_on_keys, Json_shape(out));
    EXPECT_NEAR(89.0, Number(out, "output_peak_v"), 0.01 * 89);
    EXPECT_NEAR(78.0, Number(out, "output_peak_percent"), 1);
    EXPECT_NEAR(11.1e-3, Number(out, "output_peak_time_s"), 0.2e-3);
    EXPECT_GE(Number(out, "capacitor_peak_v"), Number(out, "output_peak_v"));
    EXPECT_GT(Number(out, "inrush_current_a"), 3);  // above the load current
    EXPECT_NE("null", Member(out, "settling_time_s"));

    const analysis::Analysis a = Three_link_analysis();
    const double steady = a.check.ripple_out_v;
    EXPECT_NEAR(steady, Number(out, "steady_ripple_out_v"), 1e-9 * steady);
    EXPECT_NEAR(steady, Number(out, "ripple_out_v"), 0.05 * steady);
    EXPECT_EQ("true", Member(out, "ripple_agrees"));
    const double steady_peak = analysis::Ladder_stress(*analysis::Variant_ladder(a, analysis::Variant::Design), 50, 7,
                                                       200).capacitor_voltage_peak_v;
    EXPECT_NEAR(steady_peak, Number(out, "capacitor_steady_peak_v"), 1e-9 * steady_peak);
    // The power-on peak (89 V) is above 1.2 × the steady one (62 V): it sets the rating.
    EXPECT_EQ("100", Member(out, "capacitor_rating_v"));
    EXPECT_EQ("\"power-on\"", Member(out, "capacitor_rating_basis"));
    EXPECT_EQ(std::string::npos, out.find("\"waveforms\""));

    // Progress: "progress N" lines, rising, ending at 100, and nothing else.
    std::istringstream lines(r.err);
    int previous = -1;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(std::regex_match(line, std::regex("progress [0-9]+"))) << line;
        const int percent = std::stoi(line.substr(9));
        EXPECT_GT(percent, previous);
        previous = percent;
    }
    EXPECT_EQ(100, previous);

    // The text says the same.
    const auto text = Calc({"--simulate"});
    EXPECT_EQ(0, text.status) << text.err;
    EXPECT_EQ("", text.err);  // no terminal, no --progress: no progress lines
    for (const char* line : {"Output peak: 89 V at 11.11 ms, +78.0 % against the supply's 50 V",
                             "steady state 0.06442 V: they agree within 5 %",
                             "Capacitor rating: 100 V, set by the power-on peak"})
        EXPECT_NE(std::string::npos, text.out.find(line)) << line << "\n" << text.out;
}

// A small load step of a damped filter: the rating is the steady one's when
// nothing overshoots much; the load step's keys.
TEST(Simulate_command, LoadStepKeys) {
    const auto r = Calc({"--simulate", "load-step", "--format=json", "--variant", "damped"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(Load_step_keys, Json_shape(r.out));
    EXPECT_EQ("\"load-step\"", Member(r.out, "scenario"));
    EXPECT_EQ("\"damped\"", Member(r.out, "variant"));
    EXPECT_GT(Number(r.out, "output_max_v"), 50);  // the load current halved: the output rises ...
    EXPECT_LT(Number(r.out, "output_min_v"), 50);  // ... and swings back below when it returns
    EXPECT_TRUE(std::regex_match(Member(r.out, "settling_times_s"), std::regex("\\[[0-9.e-]+, [0-9.e-]+\\]")))
        << Member(r.out, "settling_times_s");
    EXPECT_LT(Number(r.out, "step_down_time_s"), Number(r.out, "step_up_time_s"));
}

// The CSV holds the same points as the JSON's waveforms, one row each.
TEST(Simulate_command, CsvRowsAreTheWaveforms) {
    Temporary_folder folder;
    const std::string path = folder / "power-on.csv";
    const auto r = Calc({"--simulate", "--format", "json", "--waveforms", "--csv", path}, {"3", "0.05", "15", "1", "100", "2", "2"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(With(Power_on_keys, Waveform_keys), Json_shape(r.out));
    const std::string csv = Read_file(path);
    std::istringstream rows(csv);
    std::string header, row;
    std::getline(rows, header);
    EXPECT_EQ("time_s,out_v,C1_v,C2_v,L1_a", header);
    std::vector<std::vector<double>> columns(5);
    while (std::getline(rows, row)) {
        std::istringstream cells(row);
        std::string cell;
        std::size_t c = 0;
        for (; std::getline(cells, cell, ','); ++c)
            if (c < columns.size()) columns[c].push_back(std::stod(cell));
        ASSERT_EQ(5u, c) << row;
    }
    EXPECT_EQ('\n', csv.back());
    const std::string time = Member(r.out, "time_s");
    EXPECT_EQ(columns[0].size(), static_cast<std::size_t>(std::count(time.begin(), time.end(), ',') + 1));
    EXPECT_GT(columns[0].size(), 1000u);
    EXPECT_EQ(0, columns[0].front());
    EXPECT_EQ(0, columns[1].front());  // switched on from rest
    EXPECT_DOUBLE_EQ(Number(r.out, "simulated_time_s"), columns[0].back());
    const double peak = *std::max_element(columns[1].begin(), columns[1].end());
    EXPECT_DOUBLE_EQ(Number(r.out, "output_peak_v"), peak);
    const double inrush = *std::max_element(columns[4].begin(), columns[4].end());
    EXPECT_DOUBLE_EQ(Number(r.out, "inrush_current_a"), inrush);
}

struct Status_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> texts;
    int status;
    std::string err_part;  // a part of standard error
};
void PrintTo(const Status_case& c, std::ostream* os) { *os << c.name; }

class Simulate_status : public testing::TestWithParam<Status_case> {};

TEST_P(Simulate_status, ExitsWith) {
    const auto& c = GetParam();
    const auto r = Calc(c.args, c.texts);
    EXPECT_EQ(c.status, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.err_part)) << r.err;
    if (c.status == 2) {
        EXPECT_EQ("", r.out);
    }
}

const std::vector<std::string> Bad_links = {"7", "0.04", "50", "3", "100", "2", "x"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Simulate_status,
    testing::Values(
        Status_case{"message", {"--simulate"}, Bad_links, 1, "В поле ввода \"Число LC-звеньев фильтра\""},
        Status_case{"no_corrected_variant", {"--simulate", "--esr", "10", "--variant", "corrected"}, Three_links, 1,
                    "the corrected variant does not exist"},
        Status_case{"unknown_scenario", {"--simulate=switch-off"}, Three_links, 2, "--simulate takes power-on or load-step"},
        Status_case{"negative_source_resistance", {"--simulate", "--source-resistance", "-1"}, Three_links, 2,
                    "--source-resistance needs a resistance"},
        Status_case{"waveforms_as_text", {"--simulate", "--waveforms"}, Three_links, 2, "--waveforms needs --format json"},
        Status_case{"csv_without_simulate", {"--csv", "x.csv"}, Three_links, 2, "need --simulate"},
        Status_case{"with_analyse", {"--simulate", "--analyse"}, Three_links, 2, "cannot be combined with --analyse"},
        Status_case{"with_netlist", {"--simulate", "--netlist", "x.cir"}, Three_links, 2, "belong to --analyse"},
        Status_case{"with_batch", {"--simulate", "--batch"}, {}, 2, "cannot be combined with --batch"},
        Status_case{"csv_into_no_folder", {"--simulate", "--csv", "/nonexistent/w.csv"}, Three_links, 3,
                    "cannot create the CSV file /nonexistent/w.csv"},
        Status_case{"csv_to_standard_output_beside_json", {"--simulate", "--format", "json", "--csv", "-"}, Three_links,
                    2, "--csv - writes the CSV to standard output, where --format json cannot go too"},
        Status_case{"too_few_points", {"--simulate", "--csv", "-", "--max-points", "99"}, Three_links, 2,
                    "--max-points needs a whole number of points, 100 or more"},
        Status_case{"points_of_nothing", {"--simulate", "--max-points", "1000"}, Three_links, 2,
                    "--max-points needs --waveforms or --csv"},
        // Below the resistance ngspice holds (the rows of absurd results it gave).
        Status_case{"choke_1em15", {"--simulate", "--format", "json", "--choke-resistance", "1e-15"}, Three_links, 2,
                    "--choke-resistance 1e-15 Ohm is below 1e-06 Ohm"},
        Status_case{"choke_1em300", {"--simulate", "--choke-resistance", "1e-300"}, Three_links, 2,
                    "--choke-resistance 1e-300 Ohm is below 1e-06 Ohm"},
        Status_case{"damped_choke_1em16", {"--simulate", "--variant", "damped", "--choke-resistance", "1e-16"},
                    Three_links, 2, "--choke-resistance 1e-16 Ohm is below 1e-06 Ohm"},
        Status_case{"load_step_choke_1em300", {"--simulate", "load-step", "--choke-resistance", "1e-300"}, Three_links,
                    2, "--choke-resistance 1e-300 Ohm is below 1e-06 Ohm"},
        Status_case{"esr_1em9", {"--simulate", "--esr", "1e-9"}, Three_links, 2, "--esr 1e-09 Ohm is below 1e-06 Ohm"},
        Status_case{"source_5em7", {"--simulate", "--source-resistance", "5e-7"}, Three_links, 2,
                    "--source-resistance 5e-07 Ohm is below 1e-06 Ohm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Simulate_command, MessageAsJson) {
    const auto r = Calc({"--simulate", "--format", "json"}, Bad_links);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.err);
    EXPECT_EQ((std::set<std::string>{"message string"}), Json_shape(r.out));
    EXPECT_EQ(analysis::Message_json("В поле ввода \"Число LC-звеньев фильтра\" введены нечисловые данные. Введите, "
                                     "пожалуйста, число."),
              r.out);
}

TEST(Simulate_command, CsvNeverReplacedWithoutForce) {
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    Write_file(path, "old");
    const auto kept = Calc({"--simulate", "--csv", path});
    EXPECT_EQ(3, kept.status);
    EXPECT_NE(std::string::npos, kept.err.find("refusing to replace the existing file")) << kept.err;
    EXPECT_NE(std::string::npos, kept.out.find("Output peak"));  // the figures are shown all the same
    EXPECT_EQ("old", Read_file(path));
    EXPECT_EQ(std::vector<std::string>{"w.csv"}, folder.Names());

    const auto replaced = Calc({"--simulate", "--csv", path, "--force"});
    EXPECT_EQ(0, replaced.status) << replaced.err;
    EXPECT_EQ(0u, Read_file(path).find("time_s,out_v,C1_v,C2_v,C3_v,L1_a\n"));
}

// --csv - is the CSV alone on standard output, no file named "-".
TEST(Simulate_command, CsvToStandardOutput) {
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    const auto file = Calc({"--simulate", "--csv", path});
    ASSERT_EQ(0, file.status) << file.err;
    const auto r = testing_support::Run_process("/bin/sh", {"-c", "cd \"$0\" && exec \"$@\"", folder.path(), QUIMBRELL_CALC,
                                                            "--decimal-separator", ".", "--simulate", "--csv", "-", "7",
                                                            "0.04", "50", "3", "100", "2", "3"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(Read_file(path), r.out);
    EXPECT_EQ(std::vector<std::string>{"w.csv"}, folder.Names());
}

// --max-points: at most so many points in the JSON and the CSV alike, with
// the output's peak and the inrush current among them.
TEST(Simulate_command, MaxPointsKeepsThePeaks) {
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    const auto r = Calc({"--simulate", "--format", "json", "--waveforms", "--max-points", "500", "--csv", path});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string time = Member(r.out, "time_s"), output = Member(r.out, "output_v");
    const auto points = static_cast<std::size_t>(std::count(time.begin(), time.end(), ',') + 1);
    EXPECT_LE(points, 500u);
    EXPECT_GT(points, 250u);
    const std::string csv = Read_file(path);
    EXPECT_EQ(points + 1, static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')));
    EXPECT_NE(std::string::npos, output.find(Member(r.out, "output_peak_v")));
    const std::string current = Member(r.out, "first_choke_current_a");
    EXPECT_NE(std::string::npos, current.find(Member(r.out, "inrush_current_a")));
    EXPECT_EQ("0", time.substr(1, time.find(',') - 1));
    EXPECT_EQ(Member(r.out, "simulated_time_s"), time.substr(time.rfind(' ') + 1, time.size() - time.rfind(' ') - 2));
}

// At a ripple of 1e-9 Hz the run ends at its 2 s limit long before the
// switch-on peak: the rating falls back to the analysis' exact switch-on
// peak, and the basis says so.
TEST(Simulate_command, RatingFromTheExactPeakWhenTheRunFallsShort) {
    const std::vector<std::string> slow = {"7", "0.04", "50", "3", "1e-9", "2", "3"};
    const auto json = Calc({"--simulate", "--format", "json"}, slow);
    ASSERT_EQ(0, json.status) << json.err;
    EXPECT_EQ("\"exact-switch-on\"", Member(json.out, "capacitor_rating_basis"));
    EXPECT_EQ("2", Member(json.out, "simulated_time_s"));
    const auto analysed = Calc({"--analyse", "--format", "json"}, slow);
    const double exact = std::stod(Member(analysed.out, "switch_on_peak_v"));
    const auto rating = analysis::Capacitor_rating_with_power_on(std::stod(Member(json.out, "capacitor_steady_peak_v")), exact);
    EXPECT_EQ(analysis::Shortest_text(*rating.rating_v), Member(json.out, "capacitor_rating_v"));
    const auto text = Calc({"--simulate"}, slow);
    EXPECT_NE(std::string::npos, text.out.find("and the analysis' exact switch-on peak")) << text.out;
    EXPECT_NE(std::string::npos, text.out.find("the run ended at 2 s, before the switch-on peak was passed")) << text.out;
    // A run that passed its peak keeps its rating.
    EXPECT_EQ("\"power-on\"", Member(Calc({"--simulate", "--format", "json"}).out, "capacitor_rating_basis"));
}

using testing_support::Exit_status;
using testing_support::Read_until;

testing_support::Child_process Start(const std::vector<std::string>& args) {
    return testing_support::Start_child(QUIMBRELL_CALC, args);
}

class Simulate_stop : public testing::TestWithParam<int> {};

// A stop while the answer is being written: the reader has taken the
// figures and the start of the waveforms and then reads no more, so the
// calculator is stuck in its writing loop with most of them to go. It ends
// with 128 + the signal, and the CSV it was to replace (--force) is as it was.
TEST_P(Simulate_stop, WhileWritingLeavesTheOldFile) {
    const int signal = GetParam();
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    Write_file(path, "old");
    const auto child = Start(Arguments(
        {"--simulate", "--format", "json", "--waveforms", "--progress", "--csv", path, "--force"}, Three_links));
    ASSERT_GT(child.pid, 0);
    const std::string out = Read_until(child.out, "\"output_v\": [");
    ASSERT_NE(std::string::npos, out.find("\"time_s\": [")) << out;
    kill(child.pid, signal);
    EXPECT_EQ(128 + signal, Exit_status(child.pid));
    close(child.out);
    close(child.err);
    EXPECT_EQ("old", Read_file(path));
    EXPECT_EQ(std::vector<std::string>{"w.csv"}, folder.Names());
}

// A stop while ngspice runs: 128 + the signal, no output and no file, not
// even half of one. The signal goes once the first progress line is out:
// the simulation has started.
TEST_P(Simulate_stop, WhileSimulatingLeavesNothing) {
    const int signal = GetParam();
    Temporary_folder folder;
    const auto child =
        Start(Arguments({"--simulate", "load-step", "--progress", "--csv", folder / "w.csv"}, Three_links));
    ASSERT_GT(child.pid, 0);
    const std::string err = Read_until(child.err, "progress 0\n");
    kill(child.pid, signal);
    EXPECT_EQ(128 + signal, Exit_status(child.pid)) << err;
    EXPECT_EQ("", Read_until(child.out, "<never>"));
    close(child.out);
    close(child.err);
    EXPECT_EQ(std::vector<std::string>{}, folder.Names());
}

INSTANTIATE_TEST_SUITE_P(Signals, Simulate_stop, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return "signal_" + std::to_string(info.param); });

}  // namespace
}  // namespace quimbrell::test
