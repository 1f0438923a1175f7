// SPDX-License-Identifier: MIT
// quimbrell-calc run as a process: results, messages, usage, report, batch.
#include "expected_report.h"
#include "support/message_texts.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace quimbrell {
namespace {

using test::Field_message_texts;
using testing_support::Process_result;
using testing_support::Read_file;
using testing_support::Temporary_folder;
using testing_support::Write_file;

// Runs quimbrell-calc with the given arguments and standard input. The environment defaults to
// LC_ALL=C, so the decimal separator is '.' unless a test passes another environment.
Process_result Calc(const std::vector<std::string>& args, const std::string& input = {},
                    const std::vector<std::string>& env = {"LC_ALL=C"}) {
    return testing_support::Run_process(QUIMBRELL_CALC, args, input, env);
}

// The one-link example in screen order, written once with the dot separator and once with the
// comma.
const std::vector<std::string> One_link_dot = {"5", "0.1", "27", "5.3", "8000", "2", "1"};
const std::vector<std::string> One_link_comma = {"5", "0,1", "27", "5,3", "8000", "2", "1"};

// The one-link example rounded by hand from its single-precision results
// (wire 1.3813038 mm, K = q = 50, C 149.37355 µF, L 0.033782884 mH,
// 2240.4482 Hz, 5.0943394 Ohm).
std::string One_link_lines(char s) {
    // Swaps every '.' for the chosen separator. For example, with ',' the line "149.4 мкФ" becomes
    // "149,4 мкФ", while all the other characters stay as they are.
    auto d = [s](std::string text) {
        for (char& c : text)
            if (c == '.') c = s;
        return text;
    };
    // Worked rounding: C 149.37355 µF prints as 149.4, L 0.033782884 mH as 0.0338, 2240.4482 Hz as
    // 2240, and the load 5.0943394 Ohm as 5.0943.
    return d("Диаметр провода обмотки дросселя: 1.381 мм\n"
             "Суммарный коэффициент сглаживания: 50.00\n"
             "Коэффициент сглаживания одного звена: 50.00\n"
             "Минимальная ёмкость конденсатора: 149.4 мкФ\n"
             "Минимальная индуктивность дросселя: 0.0338 мГн\n"
             "Резонансная частота фильтра: 2240 Гц\n"
             "Сопротивление нагрузки: 5.0943 Ом\n");
}
// The same in label order (Label1..Label7).
const Report_values One_link_labels_comma = {"1,381", "50,00", "149,4", "0,0338", "2240", "5,0943", "50,00"};

// Field_message_texts[0] holds the texts for the first input field. This is its not-a-number
// message, which several tests expect on standard error.
const std::string Ripple_in_not_a_number(Field_message_texts[0].not_a_number);

// Copies texts into the fixed-size Report_values slot by slot. Texts must hold at least as many
// entries as Report_values has slots, since the indexing is unchecked.
Report_values Values(const std::vector<std::string>& texts) {
    Report_values v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = texts[i];
    return v;
}

// ---- single runs

struct Single_case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string out;
};
// Makes gtest print a case by its name instead of a byte dump of the whole struct.
void PrintTo(const Single_case& c, std::ostream* os) { *os << c.name; }

class Single_run : public testing::TestWithParam<Single_case> {};

// A successful single run exits 0, prints exactly the seven result lines and writes nothing on
// standard error.
TEST_P(Single_run, PrintsTheSevenResultLines) {
    const auto& c = GetParam();
    const auto r = Calc(c.args, {}, c.env);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.out, r.out);
    EXPECT_EQ("", r.err);
}

// Returns the options followed by the input texts. Options is taken by value, so the caller's list
// stays unchanged.
auto With_options(std::vector<std::string> options, const std::vector<std::string>& texts) {
    options.insert(options.end(), texts.begin(), texts.end());
    return options;
}

// Under the C locale the separator is '.'. --decimal-separator works both as two words and joined
// with '=', and "--" ends the options. An unknown locale falls back to '.' instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Single_run,
    testing::Values(
        Single_case{"c_locale_dot", One_link_dot, {"LC_ALL=C"}, One_link_lines('.')},
        Single_case{"comma_option", With_options({"--decimal-separator", ","}, One_link_comma), {"LC_ALL=C"},
                    One_link_lines(',')},
        Single_case{"comma_option_joined", With_options({"--decimal-separator=,"}, One_link_comma), {"LC_ALL=C"},
                    One_link_lines(',')},
        Single_case{"texts_after_double_dash", With_options({"--"}, One_link_dot), {"LC_ALL=C"},
                    One_link_lines('.')},
        Single_case{"unknown_locale_falls_back_to_dot", One_link_dot, {"LC_ALL=xx_XX.nowhere"},
                    One_link_lines('.')}),
    [](const auto& info) { return std::string(info.param.name); });

// LC_ALL is emptied and LANG is C, so only LC_NUMERIC=ru_RU can bring in the comma. The test
// passes only if the calculator reads that numeric category.
TEST(Single_run_locale, SeparatorComesFromLcNumeric) {
    const auto r = Calc(One_link_comma, {}, {"LC_ALL=", "LANG=C", "LC_NUMERIC=ru_RU.UTF-8"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(One_link_lines(','), r.out);
}

// ---- messages

struct Message_case {
    const char* name;
    std::vector<std::string> texts;
    std::string message;
};
void PrintTo(const Message_case& c, std::ostream* os) { *os << c.name; }

class Message_run : public testing::TestWithParam<Message_case> {};

// A message run exits 1, leaves standard output empty and writes the message plus one line feed on
// standard error.
TEST_P(Message_run, PrintsTheMessageAndExitsOne) {
    const auto r = Calc(GetParam().texts);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(GetParam().message + "\n", r.err);
}

// Under LC_ALL=C the first text "5" parses, but "0,1" does not, so comma_under_dot_separator must
// report the second field's not-a-number message, Field_message_texts[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, Message_run,
    testing::Values(
        Message_case{"not_a_number", {"abc", "1", "15", "1", "100", "1", "1"}, Ripple_in_not_a_number},
        // A negative text is an input text, never an option.
        Message_case{"negative_first_text", {"-5", "1", "15", "1", "100", "1", "1"},
                     std::string(Field_message_texts[0].negative)},
        Message_case{"comma_under_dot_separator", One_link_comma, std::string(Field_message_texts[1].not_a_number)},
        Message_case{"resonance", {"2", "1", "15", "1", "100", "1", "1"}, std::string(test::Resonance_text)},
        Message_case{"calculation_fault", {"10", "9.9999", "15", "1", "100", "2", "1000"},
                     std::string(test::Calculation_fault_text)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- usage

class Usage_error : public testing::TestWithParam<std::vector<std::string>> {};

// Any misuse exits 2, prints no results and shows the usage text on standard error.
TEST_P(Usage_error, ExitsTwoWithUsage) {
    const auto r = Calc(GetParam());
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("", r.out);
    EXPECT_NE(std::string::npos, r.err.find("Usage: quimbrell-calc")) << r.err;
}

// The rows cover: no texts, six texts, eight texts, an unknown option, a separator option without
// a value, a two-character, digit, empty or exponent-letter separator, --batch or --force given
// with texts, --batch combined with --report, --batch given a value, and an empty report path.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage_error,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"1", "2", "3", "4", "5", "6"},
                    With_options({"8"}, One_link_dot), With_options({"--bogus"}, One_link_dot),
                    std::vector<std::string>{"--decimal-separator"},
                    With_options({"--decimal-separator", ".,"}, One_link_dot),
                    With_options({"--decimal-separator", "1"}, One_link_dot),
                    With_options({"--decimal-separator", ""}, One_link_dot),
                    // an exponent letter as the separator would make texts ambiguous
                    With_options({"--decimal-separator", "e"}, One_link_dot),
                    With_options({"--decimal-separator", "E"}, One_link_dot),
                    With_options({"--batch"}, One_link_dot),
                    With_options({"--force"}, One_link_dot),
                    std::vector<std::string>{"--batch", "--report", "x"},
                    With_options({"--batch=1"}, One_link_dot),
                    With_options({"--report", ""}, One_link_dot)));

// A separator that is not well-formed UTF-8 would come out on standard output.
INSTANTIATE_TEST_SUITE_P(Ill_formed_separator, Usage_error,
                         testing::Values(With_options({"--decimal-separator", "\xed\xa0\x80"}, One_link_dot),
                                         With_options({"--decimal-separator", "\xe0\x80\xae"}, One_link_dot),
                                         With_options({"--decimal-separator", "\xf4\x90\x80\x80"}, One_link_dot),
                                         With_options({"--decimal-separator", "\xc0\xae"}, One_link_dot),
                                         With_options({"--decimal-separator", "\xd0"}, One_link_dot)));

// Information that cannot be written is a failure, as results would be.
TEST(Information, UnwritableOutputExitsThree) {
    // /bin/sh runs the calculator in its place with standard output on /dev/full, where every
    // write fails. $0 is the calculator and $1 the option.
    for (const char* option : {"--help", "--version"}) {
        const auto r =
            testing_support::Run_process("/bin/sh", {"-c", "exec \"$0\" \"$1\" >/dev/full", QUIMBRELL_CALC, option});
        EXPECT_EQ(3, r.status) << option;
        EXPECT_NE(std::string::npos, r.err.find("cannot write standard output")) << option << ": " << r.err;
    }
}

TEST(Information, HelpAndVersion) {
    const auto help = Calc({"--help"});
    EXPECT_EQ(0, help.status);
    // The help text must begin with the usage line at offset 0, not merely contain it.
    EXPECT_EQ(0u, help.out.find("Usage: quimbrell-calc"));
    EXPECT_NE(std::string::npos, help.out.find("--batch"));
    const auto version = Calc({"--version"});
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("quimbrell-calc 5.0.0.0\n", version.out);
}

// ---- report files

class Report_file : public testing::Test {
protected:
    // A new report's mode depends on the umask: the same one on every runner.
    Report_file() : saved_umask(umask(022)) {}
    // Restores the umask saved by the constructor, which set it to 022 so the modes of new reports
    // are predictable.
    ~Report_file() override { umask(saved_umask); }

    mode_t saved_umask;
    Temporary_folder folder;
    // Declared after folder, so folder is constructed first and the path can be built from it.
    std::string path = folder / "report.txt";

    // Appends the comma separator after the caller's options and then adds the texts, so every
    // report in this fixture uses ','.
    Process_result Save(const std::vector<std::string>& texts, std::vector<std::string> options) {
        options.insert(options.end(), {"--decimal-separator", ","});
        return Calc(With_options(options, texts));
    }
};

// A fresh report must be readable by its owner and must be the only file left in the folder.
TEST_F(Report_file, WritesTheReportOfTheResults) {
    const auto r = Save(One_link_comma, {"--report", path});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(One_link_lines(','), r.out);
    EXPECT_EQ(Expected_bytes(Values(One_link_comma), One_link_labels_comma), Read_file(path));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, folder.Names());
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_NE(0u, st.st_mode & S_IRUSR);
}

// A run that stops with a message still writes a report. It holds the texts exactly as given,
// including the printf-like one and the empty one, with all seven results as 0.
TEST_F(Report_file, MessageRunWritesZeroResults) {
    const std::vector<std::string> texts = {"abc", "%s%n", "", "1", "100", "1", "1"};
    const auto r = Save(texts, {"--report", path});
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(Ripple_in_not_a_number + "\n", r.err);
    const Report_values zero = {"0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(Expected_bytes(Values(texts), zero), Read_file(path));
}

// Without --force an existing file stays untouched, the status is 3, and the message names both
// the path and --force. With --force the content is replaced, but the file's own mode 0640 is kept
// rather than reset from the umask.
TEST_F(Report_file, RefusesToReplaceWithoutForce) {
    Write_file(path, "keep me");
    const auto refused = Save(One_link_comma, {"--report", path});
    EXPECT_EQ(3, refused.status);
    EXPECT_NE(std::string::npos, refused.err.find(path)) << refused.err;
    EXPECT_NE(std::string::npos, refused.err.find("--force")) << refused.err;
    EXPECT_EQ("keep me", Read_file(path));

    chmod(path.c_str(), 0640);
    const auto forced = Save(One_link_comma, {"--report", path, "--force"});
    EXPECT_EQ(0, forced.status) << forced.err;
    EXPECT_EQ(Expected_bytes(Values(One_link_comma), One_link_labels_comma), Read_file(path));
    EXPECT_EQ(std::vector<std::string>{"report.txt"}, folder.Names());
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);
}

// --force writes through the symbolic link into its target. lstat proves the link itself is still
// a link afterwards.
TEST_F(Report_file, ForceReplacesTheFileBehindALinkNotTheLink) {
    Write_file(path, "old");
    const std::string link = folder / "link.txt";
    ASSERT_EQ(0, symlink(path.c_str(), link.c_str()));
    const auto r = Save(One_link_comma, {"--report", link, "--force"});
    EXPECT_EQ(0, r.status) << r.err;
    struct stat st {};
    ASSERT_EQ(0, lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Expected_bytes(Values(One_link_comma), One_link_labels_comma), Read_file(path));
}

struct Failure_case {
    const char* name;
    std::string target;  // "@" stands for the test's folder
    bool force;
    std::string says;    // part of the explanation on standard error
};
void PrintTo(const Failure_case& c, std::ostream* os) { *os << c.name; }

class Report_failure : public testing::TestWithParam<Failure_case> {};

// Failures that hold for root as well: a full device, a path through a
// regular file, a folder as the target.
TEST_P(Report_failure, ExitsThreeAndLeavesNoFileBehind) {
    Temporary_folder folder;
    Write_file(folder / "regular", "x");
    std::string target = GetParam().target;
    // "@" is replaced with the folder path. For example, "@/missing/report.txt" becomes
    // "<folder>/missing/report.txt".
    if (target[0] == '@') target = folder.path() + target.substr(1);
    std::vector<std::string> args = {"--report", target};
    if (GetParam().force) args.push_back("--force");
    const auto r = Calc(With_options(args, One_link_dot));
    EXPECT_EQ(3, r.status);
    // The results still reach standard output even though the report then fails.
    EXPECT_EQ(One_link_lines('.'), r.out);
    EXPECT_NE(std::string::npos, r.err.find("quimbrell-calc: ")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(target)) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(GetParam().says)) << r.err;
    // The folder must hold only the "regular" file, unchanged, so a failed report leaves no
    // partial or temporary file behind.
    EXPECT_EQ((std::vector<std::string>{"regular"}), folder.Names());
    EXPECT_EQ("x", Read_file(folder / "regular"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Report_failure,
                         testing::Values(
                             Failure_case{"full_device", "/dev/full", true, "cannot write"},
                             Failure_case{"device_without_force", "/dev/full", false, "--force"},
                             Failure_case{"through_regular_file", "@/regular/report.txt", false, "cannot create"},
                             // A folder is no file to replace: --force would not help.
                             Failure_case{"folder", "@", true, "cannot create"},
                             Failure_case{"folder_without_force", "@", false, "cannot create"},
                             Failure_case{"missing_folder", "@/missing/report.txt", false, "cannot create"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --force onto /dev/full must fail without replacing the device with a regular file.
TEST(Report_device, FullDeviceStaysADevice) {
    const auto r = Calc(With_options({"--report", "/dev/full", "--force"}, One_link_dot));
    EXPECT_EQ(3, r.status);
    struct stat st {};
    ASSERT_EQ(0, stat("/dev/full", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// ---- batch

TEST(Batch, AnswersEveryLine) {
    const std::string one_link = "5\t0.1\t27\t5.3\t8000\t2\t1";
    const std::string one_link_ok = "ok\t1.381\t50.00\t50.00\t149.4\t0.0338\t2240\t5.0943";
    // the two-link example, where the total (60.00) and the per-link (7.75) smoothing differ
    const std::string two_links = "3\t0.05\t15\t1\t100\t2\t2";
    const std::string two_links_ok = "ok\t0.600\t60.00\t7.75\t696.0\t7.958\t68\t15.0";
    // Batch lines take the texts in screen order, separated by tabs, one design per line.
    const std::string input = one_link + "\n" +                   // screen order
                              two_links + "\n" +
                              "abc\t1\t15\t1\t100\t1\t1\n" +     // a message
                              "1\t2\t3\n" +                       // too few texts
                              one_link + "\r\n" +                 // CR LF line end
                              "\n" +                              // empty line
                              one_link + "\t8\n" +                // too many texts
                              "2\t1\t15\t1\t100\t1\t1\n" +       // resonance
                              one_link;                           // no final line feed
    const auto r = Calc({"--batch"}, input);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
    // Every input line yields one answer line: ok with the seven results, message with its text,
    // or error with the count. The CR LF line is treated like LF, and the empty line counts as one
    // text, which gives "found 1".
    EXPECT_EQ(one_link_ok + "\n" + two_links_ok + "\n" + "message\t" + Ripple_in_not_a_number + "\n" +
                  "error\texpected 7 tab-separated texts, found 3\n" + one_link_ok + "\n" +
                  "error\texpected 7 tab-separated texts, found 1\n" +
                  "error\texpected 7 tab-separated texts, found 8\n" + "message\t" + std::string(test::Resonance_text) +
                  "\n" + one_link_ok + "\n",
              r.out);
}

TEST(Batch, UsesTheDecimalSeparatorOption) {
    const auto r = Calc({"--batch", "--decimal-separator", ","}, "5\t0,1\t27\t5,3\t8000\t2\t1\n");
    EXPECT_EQ("ok\t1,381\t50,00\t50,00\t149,4\t0,0338\t2240\t5,0943\n", r.out);
}

TEST(Batch, OverlongLineIsSkippedAndTheRunGoesOn) {
    // 3 << 20 is 3145728 bytes, three times the 1048576-byte limit. That line gets one error
    // answer, and the next line is still computed.
    const std::string input = std::string(3 << 20, '1') + "\n5\t0.1\t27\t5.3\t8000\t2\t1\n";
    const auto r = Calc({"--batch"}, input);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("error\tline longer than 1048576 bytes\nok\t1.381\t50.00\t50.00\t149.4\t0.0338\t2240\t5.0943\n",
              r.out);
}

// Empty input gives no answer lines and status 0.
TEST(Batch, EmptyInputGivesNoOutput) {
    const auto r = Calc({"--batch"}, "");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.out);
}

// ---- standard streams that fail

struct Stream_failure_case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    // As the rows use it, the redirection pairs a standard input path with a standard output path.
    // {"", "/dev/full"} sends the output to the full device, and {"/", ""} reads input from the
    // root folder.
    testing_support::Redirection redirection;
    std::string says;  // part of the explanation on standard error
};
void PrintTo(const Stream_failure_case& c, std::ostream* os) { *os << c.name; }

class Stream_failure : public testing::TestWithParam<Stream_failure_case> {};

// Results that could not be written, or input that could not be read, are
// an I/O failure in the exit status: a pipeline must not take them for success.
TEST_P(Stream_failure, ExitsThreeAndSaysWhy) {
    const auto& c = GetParam();
    const auto r = testing_support::Run_process(QUIMBRELL_CALC, c.args, c.input, {"LC_ALL=C"}, c.redirection);
    EXPECT_EQ(3, r.status);
    EXPECT_NE(std::string::npos, r.err.find("quimbrell-calc: " + c.says)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stream_failure,
    testing::Values(
        Stream_failure_case{"results_onto_full_device", One_link_dot, "", {"", "/dev/full"}, "cannot write"},
        Stream_failure_case{"batch_answers_onto_full_device", {"--batch"}, "5\t0.1\t27\t5.3\t8000\t2\t1\n",
                            {"", "/dev/full"}, "cannot write"},
        Stream_failure_case{"batch_reading_a_folder", {"--batch"}, "", {"/", ""}, "cannot read"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quimbrell
