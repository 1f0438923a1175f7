// SPDX-License-Identifier: MIT
#include "design_file/design_file.h"

#include "core/number_text.h"
#include "supply/rectifier.h"
#include "core/report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quimbrell::design_file {

namespace {

using Json = nlohmann::ordered_json;

// Deeper nesting than this is no design: the limit keeps every walk over an
// unknown value (kept and written back) shallow.
constexpr int Deepest_nesting = 64;

// Only the problem and detail are set; callers that report Cannot_open fill in errno afterwards.
Read_failure Failure(Problem problem, std::string detail = {}) { return {problem, std::move(detail), {}, {}, 0}; }

// The detail is the key; both expected texts are kept so either message function can name what the
// key must hold.
Read_failure Wrong(std::string key, std::string expected, std::string expected_ru) {
    return {Problem::Wrong_value, std::move(key), std::move(expected), std::move(expected_ru), 0};
}

// The next code point of valid UTF-8 (the JSON reader has checked it).
char32_t Next_code_point(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // At least one byte, so the walk always advances and ends. A one-byte character is its own
    // code point.
    const std::size_t length = std::max<std::size_t>(1, Utf8_character_length(text.substr(i)));
    char32_t c = byte(i);
    // Two bytes: five bits from the lead byte, six from the next; D0 96 gives (0x10 << 6) | 0x16 =
    // U+0416.
    if (length == 2) c = ((c & 0x1F) << 6) | (byte(i + 1) & 0x3F);
    if (length == 3) c = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    if (length == 4)
        c = ((c & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
    i += length;
    return c;
}

// C0 controls, DEL and the C1 range U+0080 to U+009F.
bool Control(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// A text of the design: a string without control characters (the note may
// hold line breaks and tabs).
std::optional<Read_failure> Take_text(const Json& value, const std::string& key, std::string& text,
                                      bool multiline = false) {
    if (!value.is_string()) return Wrong(key, "a string", "строка");
    text = value.get<std::string>();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Next_code_point(text, i);
        // Only a multiline text accepts line feed and tab; a carriage return is refused
        // everywhere.
        if (Control(c) && !(multiline && (c == '\n' || c == '\t'))) return Failure(Problem::Control_character, key);
    }
    return std::nullopt;
}

// Exact, case-sensitive match; `listed` is the same choices as text for both messages.
std::optional<Read_failure> Check_choice(const std::string& key, const std::string& text,
                                         std::initializer_list<std::string_view> allowed, const char* listed) {
    for (std::string_view a : allowed)
        if (text == a) return std::nullopt;
    return Wrong(key, std::string("one of ") + listed, std::string("одно из: ") + listed);
}

// Takes the full "section.key" name; keys other than these four accept any control-free text here,
// and the analysis numbers are checked later.
std::optional<Read_failure> Check_setting(const std::string& key, const std::string& text) {
    if (key == "analysis.series") return Check_choice(key, text, {"E6", "E12", "E24"}, "E6, E12, E24");
    if (key == "analysis.variant")
        return Check_choice(key, text, {"design", "corrected", "standard", "damped"},
                            "design, corrected, standard, damped");
    if (key == "supply.diode") return Check_choice(key, text, {"silicon", "schottky"}, "silicon, schottky");
    if (key == "supply.rectifier" && !supply::Rectifier_named(text))
        return Wrong(key, "one of half-wave, centre-tap, bridge, star, bridge6, twelve-pulse",
                     "одно из: half-wave, centre-tap, bridge, star, bridge6, twelve-pulse");
    return std::nullopt;
}

// "analysis" or "supply": an object whose known keys hold option texts.
template <std::size_t N>
std::optional<Read_failure> Take_settings(const Json& document, const char* section,
                                          const std::array<std::string_view, N>& keys, Setting_texts& settings) {
    // A missing section is allowed. Only the listed keys are read; other keys in the section are
    // not checked and survive only through read_document.
    const auto found = document.find(section);
    if (found == document.end()) return std::nullopt;
    if (!found->is_object()) return Wrong(section, "an object", "объект");
    for (std::string_view key : keys) {
        const auto value = found->find(std::string(key));
        if (value == found->end()) continue;
        // The full name, such as "analysis.esr", is what a failure reports.
        const std::string name = std::string(section) + "." + std::string(key);
        std::string text;
        if (auto failure = Take_text(*value, name, text)) return failure;
        if (auto failure = Check_setting(name, text)) return failure;
        settings.emplace(std::string(key), std::move(text));
    }
    return std::nullopt;
}

std::optional<Read_failure> Take_optional_text(const Json& document, const char* key, std::optional<std::string>& text,
                                               bool multiline = false) {
    // A missing key leaves the optional empty; a present one must be a valid text.
    const auto found = document.find(key);
    if (found == document.end()) return std::nullopt;
    std::string value;
    if (auto failure = Take_text(*found, key, value, multiline)) return failure;
    text = std::move(value);
    return std::nullopt;
}

std::optional<Read_failure> Take_fields(const Json& document, Design& design) {
    const auto found = document.find("fields");
    // A missing "fields" and one of the wrong shape give the same failure. Exactly seven strings
    // are required, one per input field.
    if (found == document.end()) return Wrong("fields", "an array of 7 strings", "массив из 7 строк");
    if (!found->is_array() || found->size() != design.fields.size())
        return Wrong("fields", "an array of 7 strings", "массив из 7 строк");
    for (std::size_t i = 0; i < design.fields.size(); ++i) {
        const std::string key = "fields[" + std::to_string(i) + "]";
        std::string& text = design.fields[i];
        if (auto failure = Take_text((*found)[i], key, text)) return failure;
        // Every code point must exist in Windows-1251, because the text goes back into an input
        // field.
        for (std::size_t k = 0; k < text.size();)
            if (!Windows_1251_holds(Next_code_point(text, k))) return Failure(Problem::Not_windows_1251, key);
    }
    return std::nullopt;
}

// A number text of an option, read with the file's separator (or, where the
// file names none, with either "." or ",").
std::optional<long double> Option_number(const std::string& text, const std::optional<std::string>& separator) {
    // A named separator is the only one tried. Without one, the dot reading comes first and the
    // comma reading is tried only when it gives nothing.
    if (separator) return Parse_number_text(text, Decimal_separator(*separator));
    if (auto value = Parse_number_text(text, Decimal_separator::dot())) return value;
    return Parse_number_text(text, Decimal_separator::comma());
}

// The analysis' numbers as quimbrell-calc --analyse checks them.
std::optional<Read_failure> Check_analysis_numbers(const Design& design) {
    // A resistance must parse, be zero or more (the negated test also refuses NaN) and fit in a
    // double, so "1e400" is refused.
    for (const char* key : {"choke-resistance", "esr"}) {
        const auto found = design.analysis.find(key);
        if (found == design.analysis.end()) continue;
        const auto value = Option_number(found->second, design.decimal_separator);
        if (!value || !(*value >= 0) || *value > std::numeric_limits<double>::max())
            return Wrong(std::string("analysis.") + key, "a resistance in ohms, zero or more",
                         "сопротивление в омах, не меньше нуля");
    }
    for (const char* key : {"capacitor-tolerance", "inductor-tolerance"}) {
        const auto found = design.analysis.find(key);
        if (found == design.analysis.end()) continue;
        const std::string& text = found->second;
        // Split at the first colon; without one, both halves are empty and the value fails.
        // "-20:20" passes, while "-100:5" and "10:5" fail.
        const auto colon = text.find(':');
        const auto low = colon == std::string::npos ? std::nullopt : Option_number(text.substr(0, colon), design.decimal_separator);
        const auto high = colon == std::string::npos ? std::nullopt : Option_number(text.substr(colon + 1), design.decimal_separator);
        if (!low || !high || !(*low > -100 && *low <= *high && *high <= 1000))
            return Wrong(std::string("analysis.") + key, "LO:HI in percent, LO above -100, LO not above HI, HI at most 1000",
                         "НИЗ:ВЕРХ в процентах, НИЗ больше -100 и не больше ВЕРХ, ВЕРХ не больше 1000");
    }
    return std::nullopt;
}

Read_outcome Check_document(const Json& document, std::string_view bytes) {
    // The order of the checks decides which single reason is reported: format, version, fields,
    // separator, analysis, its numbers, supply, name, note, written_by.
    if (!document.is_object()) return Failure(Problem::Not_design);
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != Format_name)
        return Failure(Problem::Not_design);
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer())
        return Wrong("version", "a whole number", "целое число");
    // The newer-version test comes before the lower bound. Version 2 gives Newer_version with "2",
    // while 0 or any negative number gives Wrong_value.
    if (version->is_number_unsigned() ? version->get<std::uint64_t>() > Format_version
                                      : version->get<std::int64_t>() > Format_version)
        return Failure(Problem::Newer_version, version->dump());
    if (!version->is_number_unsigned() || version->get<std::uint64_t>() < 1)
        return Wrong("version", "1", "1");

    Design design;
    if (auto failure = Take_fields(document, design)) return *failure;
    // Read before the analysis because Check_analysis_numbers parses with this separator.
    if (auto failure = Take_optional_text(document, "decimal_separator", design.decimal_separator)) return *failure;
    if (design.decimal_separator && !Usable_separator(*design.decimal_separator))
        return Wrong("decimal_separator", "one character other than a digit, a sign, e, E or a blank",
                     "один символ, не цифра, не знак, не e, E и не пробел");
    if (auto failure = Take_settings(document, "analysis", Analysis_keys, design.analysis)) return *failure;
    if (auto failure = Check_analysis_numbers(design)) return *failure;
    if (auto failure = Take_settings(document, "supply", Supply_keys, design.supply)) return *failure;
    if (auto failure = Take_optional_text(document, "name", design.name)) return *failure;
    if (auto failure = Take_optional_text(document, "note", design.note, true)) return *failure;
    // Checked like any other text, then dropped: Design_bytes always writes its own written_by.
    std::optional<std::string> written_by;
    if (auto failure = Take_optional_text(document, "written_by", written_by)) return *failure;
    // The raw bytes are kept so Design_bytes can carry keys this version does not read.
    design.read_document = std::string(bytes);
    return design;
}

// Reads at most Largest_file_bytes + 1 bytes: one more tells a file that grew.
std::variant<std::string, Read_failure> Read_bytes(const std::string& path) {
    // O_NONBLOCK: a FIFO without a writer neither blocks the open nor the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Opened with O_NONBLOCK so a FIFO without a writer fails later at the type check instead of
    // blocking here.
    if (fd < 0) {
        Read_failure failure = Failure(Problem::Cannot_open);
        failure.error = errno;
        return failure;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        Read_failure failure = Failure(Problem::Cannot_open);
        failure.error = errno;
        return failure;
    }
    // The type is checked on the open descriptor, before any read, so a device or FIFO is never
    // read.
    if (S_ISDIR(status.st_mode)) return Failure(Problem::Folder);
    if (!S_ISREG(status.st_mode)) return Failure(Problem::Not_regular);
    if (static_cast<std::uintmax_t>(status.st_size) > Largest_file_bytes) return Failure(Problem::Too_large);
    // Room for one byte past the limit: reading until EOF or until the buffer is full shows a file
    // that grew after fstat.
    std::string bytes(Largest_file_bytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        if (n < 0) {
            // A read interrupted by a signal is retried; other errors are reported with their
            // errno.
            if (errno == EINTR) continue;
            Read_failure failure = Failure(Problem::Cannot_open);
            failure.error = errno;
            return failure;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > Largest_file_bytes) return Failure(Problem::Too_large);
    bytes.resize(got);
    return bytes;
}

// The common errno values get fixed Russian texts; any other value adds strerror's text in
// parentheses.
std::string Errno_text_ru(int error) {
    switch (error) {
        case ENOENT: return "файл не найден";
        case EACCES:
        case EPERM: return "нет прав на чтение";
        case ENOTDIR: return "путь проходит через файл";
        case ELOOP: return "слишком много символических ссылок";
        case ENAMETOOLONG: return "слишком длинное имя";
        default: return "ошибка чтения (" + std::string(std::strerror(error)) + ")";
    }
}

// Rebuilds a section with the known keys from `settings` in the order of `keys`, then the
// section's other keys as read. A known key missing from `settings` is dropped even if the file
// held it, a non-object section is replaced, and an empty result removes the section.
void Put_settings(Json& document, const char* section, const Setting_texts& settings,
                  std::span<const std::string_view> keys) {
    Json kept = document.contains(section) && document[section].is_object() ? document[section] : Json::object();
    Json written = Json::object();
    for (std::string_view key : keys)
        if (const auto found = settings.find(std::string(key)); found != settings.end()) written[std::string(key)] = found->second;
    for (auto& [key, value] : kept.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) written[key] = value;
    if (written.empty())
        document.erase(section);
    else
        document[section] = std::move(written);
}

}  // namespace

// read_document is left out, so the same design read from two files formatted differently compares
// equal.
bool Design::Same_content(const Design& other) const {
    return fields == other.fields && decimal_separator == other.decimal_separator && analysis == other.analysis &&
           supply == other.supply && name == other.name && note == other.note;
}

// Starts from every default, so a missing key and its default compare equal. Texts that parse are
// reprinted with %.15g and the dot replaced by the separator: "0,10" with "," becomes 0.1, then
// "0.1", then "0,1". Texts that do not parse stay as they are.
Setting_texts Canonical_analysis(const Setting_texts& analysis, std::string_view separator) {
    Setting_texts canonical = {{"series", "E12"},           {"choke-resistance", "0"},
                               {"esr", "0"},                {"capacitor-tolerance", "-20:20"},
                               {"inductor-tolerance", "-10:10"}, {"variant", "design"}};
    const std::optional<std::string> given(separator.empty() ? std::nullopt : std::optional<std::string>(separator));
    const auto number = [&](const std::string& text) -> std::string {
        const auto value = Option_number(text, given);
        if (!value) return text;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(*value));
        std::string result = buffer;
        if (const auto dot = result.find('.'); dot != std::string::npos) result.replace(dot, 1, separator);
        return result;
    };
    for (const auto& [key, text] : analysis) {
        if (key == "choke-resistance" || key == "esr") {
            canonical[key] = number(text);
        } else if (key == "capacitor-tolerance" || key == "inductor-tolerance") {
            const auto colon = text.find(':');
            // A tolerance without a colon is copied unchanged; otherwise each half is normalised
            // on its own.
            canonical[key] =
                colon == std::string::npos ? text : number(text.substr(0, colon)) + ":" + number(text.substr(colon + 1));
        } else {
            // The series, the variant and any other key are copied as given.
            canonical[key] = text;
        }
    }
    return canonical;
}

// The text must be exactly one UTF-8 character. A multibyte one is accepted as it is; a single
// byte may not be a digit, a sign, e, E, a space, a control character or DEL.
bool Usable_separator(std::string_view s) {
    if (s.empty() || Utf8_character_length(s) != s.size()) return false;
    if (s.size() > 1) return true;
    const char c = s[0];
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           static_cast<unsigned char>(c) > ' ' && c != 0x7F;
}

// Size is checked before parsing. The callback flags any depth past Deepest_nesting, and from then
// on returns false so the parser discards values instead of building them; the flag then refuses
// the document.
Read_outcome Parse_design(std::string_view bytes) {
    if (bytes.size() > Largest_file_bytes) return Failure(Problem::Too_large);
    bool too_deep = false;
    const Json::parser_callback_t depth_check = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > Deepest_nesting) too_deep = true;
        return !too_deep;
    };
    Json document;
    try {
        document = Json::parse(bytes.begin(), bytes.end(), depth_check);
    } catch (const Json::parse_error& error) {
        // The byte offset where parsing stopped becomes the detail that both messages show.
        return Failure(Problem::Not_json, std::to_string(error.byte));
    }
    if (too_deep) return Failure(Problem::Not_design);
    return Check_document(document, bytes);
}

// File failures pass on unchanged; only bytes that were read get parsed.
Read_outcome Read_design_file(const std::string& path) {
    auto bytes = Read_bytes(path);
    if (auto* failure = std::get_if<Read_failure>(&bytes)) return *failure;
    return Parse_design(std::get<std::string>(bytes));
}

// Russian wording for each problem, with detail as the key, byte offset or version. The last
// return is reached only for a value outside the enumeration.
std::string Russian_message(const Read_failure& f, std::string_view path) {
    const std::string file = "«" + std::string(path) + "»";
    const std::string start = "Расчёт не открыт: ";
    switch (f.problem) {
        case Problem::Cannot_open: return start + "не удалось прочитать файл " + file + ": " + Errno_text_ru(f.error) + ".";
        case Problem::Folder: return start + file + " — папка, а не файл расчёта.";
        case Problem::Not_regular: return start + file + " — не обычный файл (канал, устройство или сокет).";
        case Problem::Too_large: return start + "файл " + file + " больше 1 МБ, это не файл расчёта.";
        case Problem::Not_json:
            return start + "файл " + file + " повреждён или не является файлом расчёта (ошибка JSON у байта " +
                   f.detail + ").";
        case Problem::Not_design: return start + "файл " + file + " не является файлом расчёта Quimbrell.";
        case Problem::Newer_version:
            return start + "файл " + file + " записан более новой версией программы (версия формата " + f.detail +
                   "). Эта версия читает версию 1.";
        case Problem::Wrong_value:
            return start + "в файле " + file + " неверное значение «" + f.detail + "»: ожидается " + f.expected_ru + ".";
        case Problem::Control_character:
            return start + "в файле " + file + " текст «" + f.detail + "» содержит управляющий символ.";
        case Problem::Not_windows_1251:
            return start + "в файле " + file + " текст «" + f.detail +
                   "» содержит символ, которого не может быть в поле ввода.";
    }
    return start + file + ".";
}

// The size and version in these texts are fixed words, not built from Largest_file_bytes or
// Format_version.
std::string English_message(const Read_failure& f, std::string_view path) {
    const std::string start = "design file " + std::string(path) + ": ";
    switch (f.problem) {
        case Problem::Cannot_open: return start + std::strerror(f.error);
        case Problem::Folder: return start + "is a folder";
        case Problem::Not_regular: return start + "is not a regular file";
        case Problem::Too_large: return start + "larger than 1 MB";
        case Problem::Not_json: return start + "not valid JSON (at byte " + f.detail + ")";
        case Problem::Not_design: return start + "not a Quimbrell design (no \"format\": \"quimbrell-design\")";
        case Problem::Newer_version: return start + "version " + f.detail + " is newer than this program's 1";
        case Problem::Wrong_value: return start + "\"" + f.detail + "\" must be " + f.expected;
        case Problem::Control_character: return start + "\"" + f.detail + "\" holds a control character";
        case Problem::Not_windows_1251:
            return start + "\"" + f.detail + "\" holds a character the input fields cannot hold";
    }
    return start + "unreadable";
}

// Starts from the document as read when it parses to an object; the non-throwing parse makes
// anything else start empty.
std::string Design_bytes(const Design& design, std::string_view written_by) {
    Json document = Json::object();
    if (!design.read_document.empty()) {
        Json read = Json::parse(design.read_document, nullptr, false);
        if (read.is_object()) document = std::move(read);
    }
    // The known keys first, in their order; the unknown after them as they were.
    Json ordered = Json::object();
    // Known keys are written first in this fixed order, then the name, note, written_by and
    // finally the unknown keys from the old document.
    ordered["format"] = Format_name;
    ordered["version"] = Format_version;
    ordered["fields"] = design.fields;
    if (design.decimal_separator) ordered["decimal_separator"] = *design.decimal_separator;
    Put_settings(document, "analysis", design.analysis, Analysis_keys);
    Put_settings(document, "supply", design.supply, Supply_keys);
    // A section goes in only when Put_settings left one in the document.
    for (const char* section : {"analysis", "supply"})
        if (document.contains(section)) ordered[section] = document[section];
    if (design.name) ordered["name"] = *design.name;
    if (design.note) ordered["note"] = *design.note;
    ordered["written_by"] = written_by;
    // The old name, note and separator are skipped, so clearing one in the design removes it from
    // the file instead of bringing the old value back.
    for (auto& [key, value] : document.items())
        if (!ordered.contains(key) && key != "name" && key != "note" && key != "decimal_separator")
            ordered[key] = value;
    // Two-space indent, non-ASCII written as it is, invalid UTF-8 replaced rather than thrown on,
    // and a final newline.
    return ordered.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Uses the report writer, so Replace and Keep behave exactly as they do for reports.
Report_write_result Write_design_file(const std::string& path, const Design& design, std::string_view written_by,
                                      Existing_report existing) {
    return Write_report(path, Design_bytes(design, written_by), existing);
}

Design For_separator(const Design& design, std::string_view separator) {
    Design converted = design;
    // No change when the file names no separator, when it already uses this one, or when the
    // target is empty.
    if (!design.decimal_separator || *design.decimal_separator == separator || separator.empty()) return converted;
    const std::string& from = *design.decimal_separator;
    // Replaces every occurrence of the old separator, left to right and without overlap, comparing
    // whole byte sequences so a multibyte separator works: "0,35" from "," to "." becomes "0.35".
    const auto convert = [&](std::string& text) {
        std::string result;
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, from.size(), from) == 0) {
                result += separator;
                i += from.size();
            } else {
                result += text[i++];
            }
        }
        text = std::move(result);
    };
    for (std::string& text : converted.fields) convert(text);
    // The numbers among the options; names and the diode model (SPICE's own
    // syntax, always with ".") stay as they are.
    for (auto& [key, text] : converted.analysis)
        if (key != "series" && key != "variant") convert(text);
    for (auto& [key, text] : converted.supply)
        if (key != "rectifier" && key != "diode" && key != "diode-model") convert(text);
    // The converted design now names the new separator, so converting it again to the same
    // separator changes nothing.
    converted.decimal_separator = std::string(separator);
    return converted;
}

}  // namespace quimbrell::design_file
