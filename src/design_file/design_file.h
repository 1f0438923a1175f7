// SPDX-License-Identifier: MIT
// The design file (*.quimbrell): one design kept to be opened again, in the
// window, by quimbrell-calc --design or from the file manager. UTF-8 JSON:
//
//   {"format": "quimbrell-design", "version": 1,
//    "fields": ["0,35", "0,001", "300", "0,15", "50", "2", "2"],
//    "decimal_separator": ",",
//    "analysis": {"series": "E12", "esr": "0,1", ...},
//    "supply": {"rectifier": "centre-tap", "secondary-voltage": "auto", ...},
//    "name": "…", "note": "…", "written_by": "quimbrell 5.0.0.0"}
//
// "format", "version" and "fields" are required. The keys of "analysis" and
// "supply" are quimbrell-calc's options without their dashes, their values
// the options' texts. Reading is strict: anything unexpected is refused with
// one reason, and nothing of the file is used. Keys this version does not
// know are kept and written back when the design is saved again.
#pragma once

#include "core/report_writer.h"

#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quimbrell::design_file {

inline constexpr std::string_view Format_name = "quimbrell-design";
inline constexpr int Format_version = 1;
inline constexpr std::size_t Largest_file_bytes = 1024 * 1024;
inline constexpr std::string_view File_suffix = ".quimbrell";

// The keys the program reads, in the order they are written.
inline constexpr std::array<std::string_view, 6> Analysis_keys = {
    "series", "choke-resistance", "esr", "capacitor-tolerance", "inductor-tolerance", "variant"};
inline constexpr std::array<std::string_view, 8> Supply_keys = {
    "rectifier",          "secondary-voltage",     "mains-frequency", "winding-resistance",
    "leakage-inductance", "reservoir-capacitance", "diode",           "diode-model"};

// Option texts by key, each key one of the lists above.
using Setting_texts = std::map<std::string, std::string>;

struct Design {
    std::array<std::string, 7> fields;             // Edit1..Edit7, as typed
    std::optional<std::string> decimal_separator;  // of the field texts
    Setting_texts analysis;
    Setting_texts supply;
    std::optional<std::string> name;
    std::optional<std::string> note;
    // The document as read (empty for a new design): what this version does
    // not know is taken from it when the design is written.
    std::string read_document;

    // The same design to the program: texts, separator, options, name and note.
    bool Same_content(const Design& other) const;
};

enum class Problem {
    Cannot_open,        // detail: errno
    Folder,             // a folder at the path
    Not_regular,        // a FIFO, a device, a socket
    Too_large,          // more than Largest_file_bytes
    Not_json,           // detail: the byte offset where it stopped making sense
    Not_design,         // valid JSON, but no "format": "quimbrell-design" object
    Newer_version,      // detail: the version
    Wrong_value,        // detail: the key; expected: what it must be
    Control_character,  // detail: the key
    Not_windows_1251,   // detail: the key of a field text
};

struct Read_failure {
    Problem problem = Problem::Not_json;
    std::string detail;
    std::string expected;  // for Wrong_value, in English and in Russian
    std::string expected_ru;
    int error = 0;  // errno for Cannot_open
};

using Read_outcome = std::variant<Design, Read_failure>;

// Reads the file without waiting on it (a FIFO or a device is refused at once).
Read_outcome Read_design_file(const std::string& path);
// The same check of a document's bytes.
Read_outcome Parse_design(std::string_view bytes);

// The failure as the window tells it (Russian) and as quimbrell-calc does.
std::string Russian_message(const Read_failure& failure, std::string_view path);
std::string English_message(const Read_failure& failure, std::string_view path);

// The document's bytes: the design over what was read, keys unknown here kept.
std::string Design_bytes(const Design& design, std::string_view written_by);

// Writes the document by the report's writer (nothing half written, an
// existing file untouched on any failure).
Report_write_result Write_design_file(const std::string& path, const Design& design, std::string_view written_by,
                                      Existing_report existing);

// The design for a reader whose decimal separator is `separator`: in the
// field texts and the options' numbers, the file's separator replaced by it
// where the two differ (where the file names none, the texts stay as typed).
Design For_separator(const Design& design, std::string_view separator);

// The analysis options in one form for comparing: every key, a missing one
// with its default, numbers as "%.15g" with the separator.
Setting_texts Canonical_analysis(const Setting_texts& analysis, std::string_view separator);

// A decimal separator the number texts can use: one character, not a digit,
// sign, "e", "E" or blank.
bool Usable_separator(std::string_view separator);

}  // namespace quimbrell::design_file
