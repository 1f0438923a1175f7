// SPDX-License-Identifier: MIT
// quimbrell-calc --design and --save-design: a design file gives exactly the
// output of the same texts and options typed, in every mode; the command
// line's options win; a bad file is a usage error that writes nothing.
#include "support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace quimbrell {
namespace {

using testing_support::Process_result;
using testing_support::Read_file;
using testing_support::Temporary_folder;
using testing_support::Write_file;

// Runs the calculator built for the tests with LC_ALL=C, so its output does not follow the locale
// of the machine running them.
Process_result Calc(const std::vector<std::string>& args) {
    return testing_support::Run_process(QUIMBRELL_CALC, args, {}, {"LC_ALL=C"});
}

// Takes a by value and appends b, so Joined({"--analyse"}, {"--series", "E24"}) gives
// {"--analyse", "--series", "E24"} and leaves the caller's vectors unchanged.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The three-link example with a comma, as typed in a Russian window, with
// the options of every mode; "future" is a key of a later version.
const std::string Design_text = R"({
  "format": "quimbrell-design", "version": 1,
  "fields": ["8", "0,05", "12", "5", "50", "2", "3"],
  "decimal_separator": ",",
  "analysis": {"series": "E24", "choke-resistance": "0,05", "esr": "0,02", "capacitor-tolerance": "-10:30",
               "variant": "standard", "future": true},
  "supply": {"rectifier": "bridge", "secondary-voltage": "15,02", "reservoir-capacitance": "0,001"}
})";
// The file's seven "fields" in the same order, led by the option its "decimal_separator" stands
// for. The modes put these last because the texts are positional.
const std::vector<std::string> Typed_texts = {"--decimal-separator", ",", "8", "0,05", "12", "5", "50", "2", "3"};
// The analysis options in the file's "analysis" object, which every mode except the single
// calculation reads.
const std::vector<std::string> Analysis_typed = {"--series", "E24", "--choke-resistance", "0,05", "--esr", "0,02"};

// One mode to compare. mode goes on both command lines; typed is only what the typed run needs to
// match what the file supplies in that mode.
struct Mode_row {
    const char* name;
    std::vector<std::string> mode;   // given both ways
    std::vector<std::string> typed;  // what the file gives in this mode
};

TEST(Design_option, Gives_the_output_of_the_same_texts_typed_in_every_mode) {
    Temporary_folder folder;
    const std::string design = folder / "three.quimbrell";
    Write_file(design, Design_text);
    const std::vector<std::string> with_variant = Joined(Analysis_typed, {"--variant", "standard"});
    // Each mode reads a different part of the file. The single calculation takes no options;
    // analyse adds the tolerance; the json response and simulate add the variant; supply adds the
    // rectifier settings.
    const Mode_row rows[] = {
        {"single", {}, {}},
        {"analyse", {"--analyse"}, Joined(Analysis_typed, {"--capacitor-tolerance", "-10:30"})},
        {"analyse json response", {"--analyse", "--format", "json", "--response"},
         Joined(with_variant, {"--capacitor-tolerance", "-10:30"})},
        {"simulate", {"--simulate", "--format", "json"}, with_variant},
        {"supply", {"--supply", "--format", "json"},
         Joined(with_variant,
                {"--rectifier", "bridge", "--secondary-voltage", "15,02", "--reservoir-capacitance", "0,001"})},
    };
    for (const Mode_row& row : rows) {
        SCOPED_TRACE(row.name);
        // Options come before the positional texts, the order a user would type them in.
        const Process_result typed = Calc(Joined(Joined(row.mode, row.typed), Typed_texts));
        const Process_result from_file = Calc(Joined(row.mode, {"--design", design}));
        // If the typed reference run fails, the comparison means nothing, so the ASSERT ends the
        // whole test there.
        ASSERT_EQ(typed.status, 0) << typed.err;
        EXPECT_EQ(from_file.status, typed.status) << from_file.err;
        // Byte-for-byte equal output is what shows that the file stood in for every typed option.
        EXPECT_EQ(from_file.out, typed.out);
    }
}

TEST(Design_option, Report_and_command_line_options_win) {
    Temporary_folder folder;
    const std::string design = folder / "three.quimbrell";
    Write_file(design, Design_text);
    // One report comes from typed texts and one from the design, written to separate files in the
    // same folder and then compared.
    ASSERT_EQ(Calc(Joined({"--report", folder / "typed.txt"}, Typed_texts)).status, 0);
    ASSERT_EQ(Calc({"--design", design, "--report", folder / "file.txt"}).status, 0);
    EXPECT_EQ(Read_file(folder / "file.txt"), Read_file(folder / "typed.txt"));

    // --series and the separator from the command line, the rest from the
    // file, its numbers read with the separator given.
    const Process_result typed =
        Calc({"--analyse", "--decimal-separator", ".", "--series", "E6", "--choke-resistance", "0.05", "--esr",
              "0.02", "--capacitor-tolerance", "-10:30", "8", "0.05", "12", "5", "50", "2", "3"});
    // The command line's "." and E6 override the file's "," and E24. Matching the typed run, with
    // its "0.05"-style numbers, shows that the file's comma-written values still give the same
    // numbers.
    const Process_result from_file = Calc({"--analyse", "--decimal-separator", ".", "--series", "E6", "--design", design});
    EXPECT_EQ(from_file.status, typed.status) << from_file.err;
    EXPECT_EQ(from_file.out, typed.out);
}

TEST(Design_option, Save_design_writes_what_design_reads_back) {
    Temporary_folder folder;
    const std::vector<std::string> analysis = {"--analyse", "--series", "E6", "--esr", "0.1"};
    const std::vector<std::string> texts = {"5", "0.1", "27", "5.3", "8000", "2", "1"};
    const std::string saved = folder / "saved.quimbrell";
    // This run both calculates and saves, with --save-design among the options before the texts.
    const Process_result first = Calc(Joined(Joined(analysis, {"--save-design", saved}), texts));
    ASSERT_EQ(first.status, 0) << first.err;
    // Reading the saved file back in analyse mode must reproduce the first run's output, series
    // and ESR included.
    EXPECT_EQ(Calc({"--analyse", "--design", saved}).out, first.out);

    // Without --force an existing file stays; with it, the design is replaced
    // and a key of a later version survives.
    Write_file(folder / "other.quimbrell", Design_text);
    // saved already exists, so without --force the save is refused with status 3 and a message
    // naming --force.
    const Process_result refused = Calc(Joined({"--save-design", saved}, texts));
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    // The values come from other.quimbrell, and --series E12 overrides its E24. The checks below
    // look for the exact "key": value spacing of the saved file.
    const Process_result replaced =
        Calc({"--design", folder / "other.quimbrell", "--series", "E12", "--analyse", "--save-design", saved, "--force"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    const std::string bytes = Read_file(saved);
    EXPECT_NE(bytes.find("\"series\": \"E12\""), std::string::npos) << bytes;
    // The unknown "future" key and the supply section, which analyse does not use, must carry over
    // from the read design into the saved one.
    EXPECT_NE(bytes.find("\"future\": true"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"rectifier\": \"bridge\""), std::string::npos) << bytes;
}

TEST(Design_option, A_bad_file_is_a_usage_error_that_writes_nothing) {
    Temporary_folder folder;
    // Each case gives a name for the trace, the file's bytes and a piece that the error message
    // must contain.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } files[] = {
        {"truncated", Design_text.substr(0, 80), "not valid JSON"},
        {"version 99", R"({"format": "quimbrell-design", "version": 99, "fields": []})", "version 99 is newer"},
        {"wrong type", R"({"format": "quimbrell-design", "version": 1, "fields": [1,2,3,4,5,6,7]})", "\"fields[0]\" must be"},
        {"NUL", R"({"format": "quimbrell-design", "version": 1, "fields": ["\u0000","2","3","4","5","6","7"]})",
         "control character"},
        {"2 MB", std::string(2 << 20, ' '), "larger than 1 MB"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = folder / "bad.quimbrell";
        Write_file(path, file.bytes);
        // The run also asks for a report and a saved design, so the checks can show that a
        // rejected file stops both from being written.
        const Process_result run =
            Calc({"--design", path, "--report", folder / "r.txt", "--save-design", folder / "s.quimbrell"});
        // Status 2 marks a usage error, distinct from the 3 of a refused save.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(file.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        // Only the bad file itself may remain in the folder: neither the report nor the saved
        // design.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"bad.quimbrell"});
    }
    ::mkdir((folder / "dir").c_str(), 0700);
    ::mkfifo((folder / "fifo").c_str(), 0600);
    // A directory and a FIFO must be rejected as design files, like bad contents.
    EXPECT_EQ(Calc({"--design", folder / "dir"}).status, 2);
    EXPECT_EQ(Calc({"--design", folder / "fifo"}).status, 2);  // at once: nothing waits for a writer
    // Positional texts given beside an unusable --design path still end in the usage error.
    EXPECT_EQ(Calc({"--design", folder / "dir", "1", "2", "3", "4", "5", "6", "7"}).status, 2);
}

}  // namespace
}  // namespace quimbrell
