// SPDX-License-Identifier: MIT
// The design file: what it keeps through a round trip, and every kind of bad
// file refused with its one reason.
#include "design_file/design_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace quimbrell::design_file {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A design as the help describes it, written by hand, with keys this version
// does not know at the top, inside both sections and nested.
const std::string Hand_written = R"({
  "format": "quimbrell-design",
  "version": 1,
  "fields": ["0,35", "0,001", "300", "0,15", "50", "2", "3"],
  "decimal_separator": ",",
  "analysis": {"series": "E24", "esr": "0,1", "capacitor-tolerance": "-10:50", "future_option": [1, {"a": null}]},
  "supply": {"rectifier": "centre-tap", "secondary-voltage": "auto", "reservoir-capacitance": "47e-6",
             "diode-model": "IS=1e-8 N=1.8 RS=0.05", "transformer_name": "ТС-180"},
  "name": "Блок питания УМЗЧ",
  "note": "Первая строка\nвторая строка",
  "layout": {"window": [10, 20]}
})";

// Temporary folder for one test: created empty under /tmp and removed with everything in it when
// the object goes out of scope, so files a test makes never outlive it.
class Folder {
public:
    Folder() {
        char name[] = "/tmp/design_file_test.XXXXXX";
        // mkdtemp replaces the six X's in the buffer in place and returns that buffer, so the copy
        // into path_ is taken here, while name is still in scope.
        path_ = ::mkdtemp(name);
    }
    ~Folder() { fs::remove_all(path_); }
    // Joins a file name onto the folder path, so folder / "a.quimbrell" names a file inside the
    // folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The temporary stream is flushed and closed at the end of the statement, so the file holds the
// bytes before the next line reads it. Binary mode keeps the bytes unchanged.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// On failure it records a non-fatal test failure with the English message and returns an empty
// Design, so the test still runs its other checks. The path "x" only fills the message.
Design Read_ok(const Read_outcome& outcome) {
    if (const auto* failure = std::get_if<Read_failure>(&outcome)) {
        ADD_FAILURE() << English_message(*failure, "x");
        return {};
    }
    return std::get<Design>(outcome);
}

TEST(Design_file, Reads_what_the_help_describes) {
    // The unknown keys future_option and transformer_name sit inside analysis and supply, yet the
    // expected maps below hold only the known settings.
    const Design d = Read_ok(Parse_design(Hand_written));
    EXPECT_EQ(d.fields, (std::array<std::string, 7>{"0,35", "0,001", "300", "0,15", "50", "2", "3"}));
    EXPECT_EQ(d.decimal_separator, ",");
    EXPECT_EQ(d.analysis, (Setting_texts{{"series", "E24"}, {"esr", "0,1"}, {"capacitor-tolerance", "-10:50"}}));
    EXPECT_EQ(d.supply, (Setting_texts{{"rectifier", "centre-tap"},
                                       {"secondary-voltage", "auto"},
                                       {"reservoir-capacitance", "47e-6"},
                                       {"diode-model", "IS=1e-8 N=1.8 RS=0.05"}}));
    EXPECT_EQ(d.name, "Блок питания УМЗЧ");
    EXPECT_EQ(d.note, "Первая строка\nвторая строка");
}

TEST(Design_file, Round_trip_keeps_the_design_and_the_unknown_keys) {
    Design d = std::get<Design>(Parse_design(Hand_written));
    d.fields[6] = "2";
    d.analysis["esr"] = "0,2";
    d.analysis.erase("capacitor-tolerance");
    d.supply["rectifier"] = "bridge";
    d.note.reset();
    // Before writing, one change of each kind has been made: a changed field, a changed and a
    // removed analysis setting, a changed supply setting and a dropped note. The second argument
    // is written as written_by.
    const std::string bytes = Design_bytes(d, "quimbrell 5.0.0.0");

    const Design again = Read_ok(Parse_design(bytes));
    EXPECT_TRUE(again.Same_content(d));
    // Checked against the raw JSON, because unknown keys are not part of Design and show only in
    // the bytes.
    const Json written = Json::parse(bytes);
    EXPECT_EQ(written["analysis"]["future_option"], Json::parse(R"([1, {"a": null}])"));
    EXPECT_EQ(written["supply"]["transformer_name"], "ТС-180");
    EXPECT_EQ(written["layout"], Json::parse(R"({"window": [10, 20]})"));
    // A reset optional is left out entirely rather than written as null or empty.
    EXPECT_FALSE(written.contains("note"));
    EXPECT_FALSE(written["analysis"].contains("capacitor-tolerance"));
    EXPECT_EQ(written["written_by"], "quimbrell 5.0.0.0");
    // ordered_json keeps key order as parsed, so this checks that format comes first in the bytes
    // as written.
    EXPECT_EQ(written.begin().key(), "format");
    // Readable text: Cyrillic as it is, not escaped.
    EXPECT_NE(bytes.find("Блок питания"), std::string::npos);
}

TEST(Design_file, A_new_design_holds_only_what_it_has) {
    Design d;
    d.fields = {"5", "0.1", "27", "5.3", "8000", "2", "1"};
    // Only format, version, fields and written_by appear: sections, name, note and separator that
    // the Design never had are not written.
    const Json written = Json::parse(Design_bytes(d, "quimbrell-calc 5.0.0.0"));
    EXPECT_EQ(written, Json::parse(R"({"format": "quimbrell-design", "version": 1,
        "fields": ["5", "0.1", "27", "5.3", "8000", "2", "1"], "written_by": "quimbrell-calc 5.0.0.0"})"));
}

TEST(Design_file, Writing_keeps_an_existing_file_unless_told) {
    Folder folder;
    const std::string path = folder / "a.quimbrell";
    Write(path, "old");
    Design d = std::get<Design>(Parse_design(Hand_written));
    // With Keep, an existing file is reported as Exists and left untouched, so its bytes stay
    // "old" and the next read fails.
    EXPECT_EQ(Write_design_file(path, d, "t", Existing_report::Keep).step, Report_write_step::Exists);
    EXPECT_TRUE(std::holds_alternative<Read_failure>(Read_design_file(path)));
    // Replace overwrites the same path, after which the file reads back with the same content.
    EXPECT_EQ(Write_design_file(path, d, "t", Existing_report::Replace).step, Report_write_step::Done);
    EXPECT_TRUE(Read_ok(Read_design_file(path)).Same_content(d));
}

TEST(Design_file, Texts_follow_the_readers_separator) {
    Design d = std::get<Design>(Parse_design(Hand_written));
    // Decimal texts are converted from the design's own "," to the reader's ".": fields[0] "0,35"
    // becomes "0.35".
    const Design dot = For_separator(d, ".");
    EXPECT_EQ(dot.fields[0], "0.35");
    EXPECT_EQ(dot.analysis.at("esr"), "0.1");
    EXPECT_EQ(dot.supply.at("diode-model"), "IS=1e-8 N=1.8 RS=0.05");  // SPICE's own syntax
    EXPECT_EQ(dot.decimal_separator, ".");
    EXPECT_EQ(For_separator(d, ",").fields[0], "0,35");
    // With no separator recorded, For_separator cannot tell which mark is decimal, so it leaves
    // the texts unchanged.
    d.decimal_separator.reset();
    EXPECT_EQ(For_separator(d, ".").fields[0], "0,35");  // nothing said: taken as typed
}

// Each bad file: its reason, the key it names, and the Russian message's telling part.
struct Bad_file {
    const char* name;
    std::string bytes;  // the content, unless `make` makes the path itself
    Problem problem;
    // An empty detail means the case does not check it; see the loop below.
    const char* detail;
    const char* russian;
    // Used for cases whose path is a folder, a FIFO or nothing at all; when it is set, bytes is
    // ignored.
    void (*make)(const std::string& path) = nullptr;
};

// Returns Hand_written with only the first occurrence of from replaced by to. from must occur in
// it, or find gives npos and replace throws std::out_of_range.
std::string With(const std::string& from, const std::string& to) {
    std::string text = Hand_written;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(Design_file, Bad_files_are_refused_with_their_reason) {
    // "truncated" cuts the text at 150 bytes, in mid-object. "2 MB" pads with 2 << 20 = 2097152
    // bytes, over the 1 MB the message names. "nested too deep" opens 100 arrays. The raw 0xFF
    // byte is refused as not JSON, before any field is checked.
    const Bad_file cases[] = {
        {"truncated", Hand_written.substr(0, 150), Problem::Not_json, "", "повреждён"},
        {"empty", "", Problem::Not_json, "1", "повреждён"},
        {"not an object", "[1, 2]", Problem::Not_design, "", "не является файлом расчёта"},
        {"another format", With("quimbrell-design", "other"), Problem::Not_design, "", "не является файлом расчёта"},
        {"version 99", With("\"version\": 1", "\"version\": 99"), Problem::Newer_version, "99", "более новой версией"},
        {"version as text", With("\"version\": 1", "\"version\": \"1\""), Problem::Wrong_value, "version",
         "целое число"},
        {"version 0", With("\"version\": 1", "\"version\": 0"), Problem::Wrong_value, "version", "ожидается 1"},
        {"no fields", With("\"fields\"", "\"field\""), Problem::Wrong_value, "fields", "массив из 7 строк"},
        {"six fields", With("\"0,35\", ", ""), Problem::Wrong_value, "fields", "массив из 7 строк"},
        {"a number field", With("\"300\"", "300"), Problem::Wrong_value, "fields[2]", "строка"},
        {"NUL in a field", With("\"300\"", "\"3\\u00000\""), Problem::Control_character, "fields[2]",
         "управляющий символ"},
        {"tab in a field", With("\"300\"", "\"3\\t0\""), Problem::Control_character, "fields[2]",
         "управляющий символ"},
        {"line break in the name", With("Блок", "Бл\\nок"), Problem::Control_character, "name", "управляющий"},
        {"field beyond Windows-1251", With("\"300\"", "\"3€0☃\""), Problem::Not_windows_1251, "fields[2]",
         "не может быть в поле ввода"},
        {"bad UTF-8", With("\"300\"", "\"3\xff\""), Problem::Not_json, "", "повреждён"},
        {"analysis a list", R"({"format": "quimbrell-design", "version": 1, "fields": ["1","1","1","1","1","1","1"],
          "analysis": []})", Problem::Wrong_value, "analysis", "объект"},
        {"esr a number", With("\"esr\": \"0,1\"", "\"esr\": 0.1"), Problem::Wrong_value, "analysis.esr", "строка"},
 {"negative ESR", With("\"esr\": \"0,1\"", "\"esr\": \"-0,1\""), Problem::Wrong_value, "analysis.esr",
         "сопротивление"},
        {"ESR with the other separator", With("\"esr\": \"0,1\"", "\"esr\": \"0.1\""), Problem::Wrong_value,
         "analysis.esr", "сопротивление"},
        {"tolerance upside down", With("-10:50", "50:-10"), Problem::Wrong_value, "analysis.capacitor-tolerance",
         "НИЗ:ВЕРХ"},
        {"unknown series", With("\"E24\"", "\"E7\""), Problem::Wrong_value, "analysis.series", "E6, E12, E24"},
        {"unknown rectifier", With("centre-tap", "doubler"), Problem::Wrong_value, "supply.rectifier", "half-wave"},
        {"separator a digit", With("\"decimal_separator\": \",\"", "\"decimal_separator\": \"5\""),
         Problem::Wrong_value, "decimal_separator", "один символ"},
        {"nested too deep", "{\"format\": \"quimbrell-design\", \"x\": " + std::string(100, '[') + std::string(100, ']') + "}",
         Problem::Not_design, "", "не является"},
        {"2 MB", With("\"layout\"", "\"padding\": \"" + std::string(2 << 20, 'x') + "\", \"layout\""),
         Problem::Too_large, "", "больше 1 МБ"},
        {"a folder", "", Problem::Folder, "", "папка", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
        {"a FIFO", "", Problem::Not_regular, "", "не обычный файл", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
        {"missing", "", Problem::Cannot_open, "", "файл не найден", [](const std::string&) {}},
    };
    Folder folder;
    for (const Bad_file& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, named after it, in the one folder, so a leftover from one
        // case cannot affect another.
        const std::string path = folder / (std::string(c.name) + ".quimbrell");
        if (c.make)
            c.make(path);
        else
            Write(path, c.bytes);
        const Read_outcome outcome = Read_design_file(path);
        // ASSERT stops the whole test here, because the checks below read a failure that would not
        // exist.
        ASSERT_TRUE(std::holds_alternative<Read_failure>(outcome));
        const Read_failure& failure = std::get<Read_failure>(outcome);
        EXPECT_EQ(failure.problem, c.problem);
        if (*c.detail) {
            EXPECT_EQ(failure.detail, c.detail);
        }
        const std::string message = Russian_message(failure, path);
        EXPECT_NE(message.find(c.russian), std::string::npos) << message;
        // The Russian message must name the path, so the user can tell which file was refused.
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_FALSE(English_message(failure, path).empty());
    }
}

}  // namespace
}  // namespace quimbrell::design_file
