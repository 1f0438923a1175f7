// SPDX-License-Identifier: MIT
// quimbrell-calc --analyse run as a process: summary, JSON, messages, usage, netlists.
#include "analysis/analysis.h"
#include "analysis/json.h"
#include "analysis/netlist.h"
#include "support/json_shape.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quimbrell {
namespace {

using testing_support::Json_shape;
using testing_support::Process_result;
using testing_support::Read_file;
using testing_support::Temporary_folder;
using testing_support::Write_file;

// Seven input texts in field order, with dot decimals. The summary test shows their meaning: a
// 0.04 V target, 50 V at 3 A, a 100 Hz supply with ripple at 2 x 100 Hz, and 3 links.
const std::vector<std::string> Three_links = {"7", "0.04", "50", "3", "100", "2", "3"};

// The separator option goes first, the caller's options next and the input texts last. LC_ALL=C
// keeps the output independent of the machine's locale. args is taken by value because it is
// modified.
Process_result Calc(std::vector<std::string> args, const std::vector<std::string>& texts = Three_links) {
    args.insert(args.begin(), {"--decimal-separator", "."});
    args.insert(args.end(), texts.begin(), texts.end());
    return testing_support::Run_process(QUIMBRELL_CALC, args, {}, {"LC_ALL=C"});
}

// The in-process analysis that the process output is compared against. It copies as many texts as
// Input_texts holds, so texts needs at least that many, and std::get throws if Analyse returned
// anything but an Analysis.
analysis::Analysis Library_analysis(const analysis::Options& options = {},
                                    const std::vector<std::string>& texts = Three_links) {
    Input_texts input;
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = texts[i];
    return std::get<analysis::Analysis>(analysis::Analyse(input, Decimal_separator::dot(), options));
}

TEST(Analyse, SummaryInEnglish) {
    const auto r = Calc({"--analyse"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.err);
    for (const char* line : {"Ripple at 200 Hz (2 x 100 Hz): 0.06442 V at the output, target 0.04 V: MISSED",
                             "If 100 Hz is the ripple's own frequency: 19.25 V at the output",
                             "Highest gain from 0.7789 Hz to 20000 Hz: +11.95 dB at 140.1 Hz",
                             "Standard values (E12): 10 mH, 680 µF, ripple 0.009625 V, meets the target",
                             "Stress: capacitor peak 51.35 V, rating 100 V;",
                             "Worst case over the tolerances (C -20..+20 %, L -10..+10 %): design 0.3162 V (C x 0.8, "
                             "L x 0.9): MISSED;",
                             "Switch-on peak 90.34 V; capacitor rating 100 V for 1.1 x the switch-on peak",
                             "bleeder 16.67 Ohm, 150 W",
                             "Output DC 50 V at 3 A, each choke dissipates 0 W",
                             "Damping parts: 10 Ohm (E24) and 2200 µF (E12)",
                             "  ringing: the response peaks at +11.9 dB",
                             "Recommended: 3 links"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << "\n" << r.out;
    // The American spelling --analyze must produce byte-for-byte the same summary.
    EXPECT_EQ(r.out, Calc({"--analyze"}).out);
}

// A missed target never reads as equal to it: more digits until they differ.
TEST(Analyse, MissedTargetReadsApart) {
    // Inputs whose ripple lies just above the 0.2 V target, so at few digits it would read as
    // equal to it.
    const auto r = Calc({"--analyse"}, {"15", "0.2", "24", "0.5", "50", "1", "1"});
    EXPECT_EQ(0, r.status) << r.err;
    const auto line_at = r.out.find("Ripple at 50 Hz");
    ASSERT_NE(std::string::npos, line_at) << r.out;
    // Cuts out the single line from "Ripple at 50 Hz" up to its newline.
    const std::string line = r.out.substr(line_at, r.out.find('\n', line_at) - line_at);
    EXPECT_NE(std::string::npos, line.find(": MISSED")) << line;
    // At short precision the ripple would print as 0.2 V, so the output must show more digits.
    EXPECT_EQ(std::string::npos, line.find(": 0.2 V at the output")) << line;
    EXPECT_NE(std::string::npos, line.find("target 0.2 V")) << line;
    // Warnings are printed indented by two spaces, each code followed by ": ".
    for (const char* warning : {"capacitance_impractical", "current_impractical", "single_phase_half_wave"})
        EXPECT_NE(std::string::npos, r.out.find(std::string("  ") + warning + ": ")) << warning;
}

// The tolerances reach the analysis as percent ranges, read by the rules of the fields.
TEST(Analyse, TolerancesAsRanges) {
    analysis::Options options;
    // The comma operator joins two assignments in one statement; the ranges are low and high
    // percentages.
    options.capacitor_tolerance = {-10, 50}, options.inductor_tolerance = {-5, 5};
    // Both the separate-value form and the "=" form are accepted, and the JSON must equal the
    // library's for the same options.
    const auto r = Calc({"--analyse", "--format", "json", "--capacitor-tolerance", "-10:50", "--inductor-tolerance=-5:5"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(analysis::Analysis_json(Library_analysis(options)), r.out);
    EXPECT_NE(std::string::npos, r.out.find("\"capacitor_pct\": [-10, 50]")) << r.out;
    // Under the comma separator, "-10,0" reads as -10 and the result must equal the dot run's
    // output, so options follow the input fields' decimal rules.
    const auto comma = testing_support::Run_process(
        QUIMBRELL_CALC, {"--decimal-separator", ",", "--analyse", "--format=json", "--capacitor-tolerance", "-10,0:50",
                         "--inductor-tolerance", "-5:5", "7", "0,04", "50", "3", "100", "2", "3"});
    EXPECT_EQ(r.out, comma.out);
}

// The JSON is the library's, options and all, with the options' numbers
// read by the rules of the input fields.
TEST(Analyse, JsonIsTheLibrarysAnalysis) {
    analysis::Options options;
    options.series = analysis::Series::E24, options.choke_resistance = 0.5, options.esr = 0.05;
    // "5e-1" reads as 0.5: exponent notation is accepted in options, as in the fields.
    const auto r = Calc({"--analyse", "--format", "json", "--series", "E24", "--choke-resistance", "5e-1",
                         "--esr=0.05"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(analysis::Analysis_json(Library_analysis(options)), r.out);

    const auto comma = testing_support::Run_process(
        QUIMBRELL_CALC, {"--decimal-separator", ",", "--analyse", "--format=json", "--series=E24",
                         "--choke-resistance", "0,5", "--esr", "0,05", "7", "0,04", "50", "3", "100", "2", "3"});
    EXPECT_EQ(r.out, comma.out);
}

TEST(Analyse, ResponseHasFourHundredPoints) {
    const auto r = Calc({"--analyse", "--format", "json", "--response", "--variant", "damped"});
    EXPECT_EQ(0, r.status) << r.err;
    const auto a = Library_analysis();
    // The damped variant's curve, passed to Analysis_json so the whole output can be compared.
    const auto response = analysis::Response_curve(a, analysis::Variant::Damped);
    EXPECT_EQ(analysis::Analysis_json(a, &response), r.out);
    std::size_t points = 0;
    // Each point carries one "phase_deg" key, so counting occurrences counts points.
    for (auto at = r.out.find("\"phase_deg\""); at != std::string::npos; at = r.out.find("\"phase_deg\"", at + 1))
        ++points;
    EXPECT_EQ(400u, points);
}

// Every key of --analyse --format json with its type, and nothing else:
// the interface other programs read, written out here once.
const std::set<std::string> Analysis_keys = {
    "design object",
    "design.inductance_h number",
    "design.capacitance_f number",
    "design.load_resistance_ohm number",
    "design.resonant_frequency_hz number",
    "design.ripple_frequency_hz number",
    "design.resonance_warning boolean",
    "check object",
    "check.ripple_out_v number",
    "check.attenuation number",
    "check.meets_target boolean",
    "check_at_entered_frequency object",
    "check_at_entered_frequency.frequency_hz number",
    "check_at_entered_frequency.ripple_out_v number",
    "peaks array",
    "peaks[] object",
    "peaks[].frequency_hz number",
    "peaks[].gain_db number",
    "peak_gain_db number",
    "peak_frequency_hz number",
    "corrected object",
    "corrected.factor number",
    "corrected.capacitance_f number",
    "corrected.ripple_out_v number",
    "standard object",
    "standard.series string",
    "standard.inductance_h number",
    "standard.capacitance_f number",
    "standard.ripple_out_v number",
    "standard.meets_target boolean",
    "stress object",
    "stress.capacitor_voltage_peak_v number",
    "stress.capacitor_rating_v number",
    "stress.capacitor_ripple_current_a_rms array",
    "stress.capacitor_ripple_current_a_rms[] number",
    "stress.choke_current_peak_a array",
    "stress.choke_current_peak_a[] number",
    "damping object",
    "damping.resistance_ohm number",
    "damping.capacitance_f number",
    "damping.peak_gain_db number",
    "damping.peak_frequency_hz number",
    "damping.ripple_out_v number",
    "links_table array",
    "links_table[] object",
    "links_table[].links number",
    "links_table[].inductance_h number",
    "links_table[].capacitance_f number",
    "links_table[].resonance_warning boolean",
    "links_table[].ripple_out_v number",
    "links_table[].corrected_factor number",
    "links_table[].corrected_capacitance_f number",
    "links_table[].stored_energy_j number",
    "recommended_links number",
    // The worst case over the tolerances, switch-on and no load, the DC drop,
    // the damping's options and parts, the warnings.
    "corrected.worst_ripple_out_v number",
    "corrected.meets_target_worst_case boolean",
    "standard.inductance_steps number",
    "standard.capacitance_steps number",
    "standard.worst_ripple_out_v number",
    "standard.meets_target_worst_case boolean",
    "stress.switch_on_peak_v number",
    "stress.capacitor_rating_basis string",
    "stress.no_load_voltage_v number",
    "stress.capacitor_rating_no_load_v number",
    "stress.bleeder_resistance_ohm number",
    "stress.bleeder_power_w number",
    "damping.resistor_power_w number",
    "damping.options array",
    "damping.options[] object",
    "damping.options[].capacitance_ratio number",
    "damping.options[].resistance_ohm number",
    "damping.options[].peak_gain_db number",
    "damping.standard object",
    "damping.standard.resistance_ohm number",
    "damping.standard.capacitance_f number",
    "damping.standard.peak_gain_db number",
    "damping.standard.resistor_power_w number",
    "links_table[].worst_ripple_out_v number",
    "links_table[].meets_target_worst_case boolean",
    "links_table[].warnings array",
    "links_table[].warnings[] string",
    "tolerance object",
    "tolerance.capacitor_pct array",
    "tolerance.capacitor_pct[] number",
    "tolerance.inductor_pct array",
    "tolerance.inductor_pct[] number",
    "tolerance.worst_ripple_out_v number",
    "tolerance.worst_capacitance_factor number",
    "tolerance.worst_inductance_factor number",
    "tolerance.meets_target boolean",
    "load_current_a number",
    "output_dc_v number",
    "choke_loss_w number",
    "warnings array",
    "warnings[] object",
    "warnings[].code string",
    "warnings[].text string",
};

// Works on a copy, so the shared key set stays untouched.
std::set<std::string> With(std::set<std::string> keys, const std::set<std::string>& more) {
    keys.insert(more.begin(), more.end());
    return keys;
}

// Erasing a key that is absent does nothing.
std::set<std::string> Without(std::set<std::string> keys, const std::set<std::string>& fewer) {
    for (const auto& key : fewer) keys.erase(key);
    return keys;
}

TEST(Analyse_json, EveryKeyWithItsType) {
    // Json_shape reduces the output to "path type" strings, with arrays as "name[]", in the same
    // form as Analysis_keys.
    EXPECT_EQ(Analysis_keys, Json_shape(Calc({"--analyse", "--format", "json"}).out));
    // --response adds only the response keys and changes nothing else.
    EXPECT_EQ(With(Analysis_keys, {"response array", "response[] object", "response[].frequency_hz number",
                                   "response[].gain_db number", "response[].phase_deg number"}),
              Json_shape(Calc({"--analyse", "--format", "json", "--response", "--variant", "standard"}).out));
    // One phase, an ESR no factor overcomes with two links (more links do it): the
    // optional parts are null, in some rows of the table too.
    const std::set<std::string> none = Without(
        Analysis_keys, {"check_at_entered_frequency.frequency_hz number", "check_at_entered_frequency.ripple_out_v number",
                        "check_at_entered_frequency object", "corrected.factor number", "corrected.capacitance_f number",
                        "corrected.ripple_out_v number", "corrected object", "recommended_links number",
                        "corrected.worst_ripple_out_v number", "corrected.meets_target_worst_case boolean",
                        "stress.bleeder_resistance_ohm number", "stress.bleeder_power_w number"});
    // The absent parts appear as null instead of vanishing: whole objects, and single fields in
    // the table rows.
    EXPECT_EQ(With(none, {"check_at_entered_frequency null", "corrected null", "recommended_links null",
                          "links_table[].corrected_factor null", "links_table[].corrected_capacitance_f null",
                          "links_table[].stored_energy_j null", "links_table[].worst_ripple_out_v null",
                          "stress.bleeder_resistance_ohm null", "stress.bleeder_power_w null"}),
              Json_shape(Calc({"--analyse", "--format", "json", "--esr", "10"}, {"10", "1", "15", "1", "100", "1", "2"}).out));
    // A fractional link count yields only a message object.
    EXPECT_EQ((std::set<std::string>{"message string"}),
              Json_shape(Calc({"--analyse", "--format", "json"}, {"7", "0.04", "50", "3", "100", "2", "2.5"}).out));
}

// name labels the test case, texts are the seven inputs, and message is the full expected text.
struct Message_case {
    const char* name;
    std::vector<std::string> texts;
    std::string message;
};
// gtest prints the case by its name in failure reports instead of its raw bytes.
void PrintTo(const Message_case& c, std::ostream* os) { *os << c.name; }

class Analyse_message : public testing::TestWithParam<Message_case> {};

// An input fault exits 1 in both formats. As text it goes to standard error with a newline; as
// JSON it goes to standard output, with standard error empty.
TEST_P(Analyse_message, OnStandardErrorOrAsJson) {
    const auto& c = GetParam();
    const auto text = Calc({"--analyse"}, c.texts);
    EXPECT_EQ(1, text.status);
    EXPECT_EQ("", text.out);
    EXPECT_EQ(c.message + "\n", text.err);

    const auto json = Calc({"--analyse", "--format", "json"}, c.texts);
    EXPECT_EQ(1, json.status);
    EXPECT_EQ("", json.err);
    EXPECT_EQ(analysis::Message_json(c.message), json.out);
    EXPECT_EQ(0u, json.out.find("{\"message\": \""));
}

// The last argument gives each instance the case's name as its test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, Analyse_message,
    testing::Values(Message_case{"fractional_links", {"7", "0.04", "50", "3", "100", "2", "2.5"},
                                 std::string(analysis::Link_count_message)},
                    Message_case{"reading",
                                 {"7", "0.04", "50", "3", "100", "2", "x"},
                                 "В поле ввода \"Число LC-звеньев фильтра\" введены нечисловые данные. Введите, "
                                 "пожалуйста, число."},
                    Message_case{"calculation_fault", {"10", "9.99999", "15", "1", "100", "2", "50"},
                                 std::string(Calculation_fault_message)}),
    [](const auto& info) { return std::string(info.param.name); });

class Analyse_usage : public testing::TestWithParam<std::vector<std::string>> {};

// Every usage error exits 2, prints nothing on standard output and shows the usage text on
// standard error.
TEST_P(Analyse_usage, ExitsTwo) {
    const auto r = Calc(GetParam());
    EXPECT_EQ(2, r.status) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_NE(std::string::npos, r.err.find("Usage: quimbrell-calc")) << r.err;
}

// The rows cover analysis options without --analyse, values outside their ranges or unreadable,
// missing option values, reversed or -100 % tolerances, and netlist combinations with JSON or a
// response.
INSTANTIATE_TEST_SUITE_P(
    Cases, Analyse_usage,
    testing::Values(std::vector<std::string>{"--series", "E12"}, std::vector<std::string>{"--format", "json"},
                    std::vector<std::string>{"--response"}, std::vector<std::string>{"--netlist", "x.cir"},
                    std::vector<std::string>{"--analyse", "--series", "E7"},
                    std::vector<std::string>{"--analyse", "--format", "xml"},
                    std::vector<std::string>{"--analyse", "--variant", "damped"},
                    std::vector<std::string>{"--analyse", "--netlist", "-", "--variant", "best"},
                    std::vector<std::string>{"--analyse", "--netlist", ""},
                    std::vector<std::string>{"--analyse", "--netlist", "-", "--format", "json"},
                    std::vector<std::string>{"--analyse", "--netlist", "-", "--response"},
                    std::vector<std::string>{"--analyse", "--report", "r.txt"},
                    std::vector<std::string>{"--analyse", "--esr", "-0.1"},
                    std::vector<std::string>{"--analyse", "--esr", "1e400"},
                    std::vector<std::string>{"--analyse", "--choke-resistance", "abc"},
                    std::vector<std::string>{"--analyse", "--choke-resistance"},
                    std::vector<std::string>{"--analyse", "--capacitor-tolerance", "20"},
                    std::vector<std::string>{"--analyse", "--capacitor-tolerance", "20:-20"},
                    std::vector<std::string>{"--analyse", "--capacitor-tolerance", "-100:10"},
                    std::vector<std::string>{"--analyse", "--inductor-tolerance", "a:b"},
                    std::vector<std::string>{"--inductor-tolerance", "-10:10"},
                    std::vector<std::string>{"--simulate", "--capacitor-tolerance", "-10:10"}));

// Runs without Calc's separator and inputs; the conflict between --analyse and --batch alone gives
// exit 2.
TEST(Analyse_usage_batch, CannotCombine) {
    const auto r = testing_support::Run_process(QUIMBRELL_CALC, {"--analyse", "--batch"});
    EXPECT_EQ(2, r.status);
}

// Each test gets a fresh temporary folder.
class Netlist_file : public testing::Test {
protected:
    Temporary_folder folder;
    // Declared after folder, so folder is already constructed when path is built from it.
    std::string path = folder / "filter.cir";
};

TEST_F(Netlist_file, WrittenBesideTheSummary) {
    const auto r = Calc({"--analyse", "--netlist", path, "--variant", "standard"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Recommended: 3 links"));
    EXPECT_EQ(*analysis::Netlist(Library_analysis(), analysis::Variant::Standard), Read_file(path));
    // Nothing else, such as a leftover temporary file, remains beside the netlist.
    EXPECT_EQ(std::vector<std::string>{"filter.cir"}, folder.Names());
}

TEST_F(Netlist_file, OnStandardOutputAlone) {
    const auto r = Calc({"--analyse", "--netlist", "-"});
    EXPECT_EQ(0, r.status) << r.err;
    // Without --variant the netlist is the Design variant, written alone on standard output.
    EXPECT_EQ(*analysis::Netlist(Library_analysis(), analysis::Variant::Design), r.out);
}

TEST_F(Netlist_file, ReplacedOnlyWithForce) {
    Write_file(path, "mine\n");
    const auto refused = Calc({"--analyse", "--netlist", path});
    // File errors exit 3 and leave the existing contents untouched.
    EXPECT_EQ(3, refused.status);
    EXPECT_NE(std::string::npos, refused.err.find("refusing to replace the existing file")) << refused.err;
    EXPECT_EQ("mine\n", Read_file(path));

    const auto forced = Calc({"--analyse", "--netlist", path, "--force"});
    EXPECT_EQ(0, forced.status) << forced.err;
    EXPECT_EQ(*analysis::Netlist(Library_analysis(), analysis::Variant::Design), Read_file(path));
    EXPECT_EQ(std::vector<std::string>{"filter.cir"}, folder.Names());
}

TEST_F(Netlist_file, AFolderIsNoNetlistFile) {
    // The path is an existing folder; even with --force it cannot be replaced by a netlist.
    const auto r = Calc({"--analyse", "--netlist", folder.path(), "--force"});
    EXPECT_EQ(3, r.status);
    EXPECT_NE(std::string::npos, r.err.find("cannot create the netlist file")) << r.err;
}

// An ESR of 10 Ohm puts a floor under every capacitor: no factor meets the
// target, so there is no corrected circuit to write.
TEST_F(Netlist_file, NoCorrectedVariantNoFile) {
    analysis::Options options;
    options.esr = 10;
    // Precondition checked through the library first, so a failure here points at the analysis
    // rather than at the option handling.
    ASSERT_FALSE(Library_analysis(options).corrected);
    const auto r = Calc({"--analyse", "--esr", "10", "--netlist", path, "--variant", "corrected"});
    // Exit 1, yet the summary is still printed, with its line explaining that no correction
    // exists.
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.err.find("the corrected variant does not exist")) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Corrected: no capacitance factor up to 1000 meets the target"));
    EXPECT_TRUE(folder.Names().empty());
}

TEST(Analyse_help, IsDocumented) {
    const auto help = testing_support::Run_process(QUIMBRELL_CALC, {"--help"});
    for (const char* option : {"--analyse", "--format", "--series", "--choke-resistance", "--esr", "--netlist",
                               "--variant", "--response", "--capacitor-tolerance", "--inductor-tolerance"})
        EXPECT_NE(std::string::npos, help.out.find(option)) << option;
    // The fifth number is the supply's frequency; the ripple is at phases times it.
    EXPECT_NE(std::string::npos, help.out.find("supply frequency of one phase (Hz);\nthe ripple is at phases x frequency"))
        << help.out;
    // The help must not describe the fifth number as a ripple frequency.
    EXPECT_EQ(std::string::npos, help.out.find("ripple frequency (Hz)"));
}

}  // namespace
}  // namespace quimbrell
