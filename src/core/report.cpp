// SPDX-License-Identifier: MIT
#include "core/report.h"

#include "build_info.h"

#include <algorithm>

namespace quimbrell {

namespace {

constexpr std::string_view Stars =
    "*****************************************************************";
constexpr std::string_view Rule =
    "-----------------------------------------------------------------";
constexpr std::string_view Inputs_title =
    "*************************Исходные данные*************************";
constexpr std::string_view Results_title =
    "************************Результаты расчёта***********************";

// The product and its version centred between two stars, as wide as the rules.
constexpr std::string_view Product = "Quimbrell " QUIMBRELL_VERSION;
static_assert(Product.size() <= Stars.size() - 2);
std::string Title_line() {
    const std::size_t blanks = Stars.size() - 2 - Product.size();
    return "*" + std::string(blanks / 2, ' ').append(Product) + std::string(blanks - blanks / 2, ' ') + "*";
}

struct Value_line {
    std::string_view caption;
    std::string_view unit;  // empty: the line ends with the value
};

// Edit1..Edit7.
constexpr std::array<Value_line, 7> Input_lines = {{
    {"Амплитуда пульсации на входе:", "В"},
    {"Амплитуда пульсации на выходе:", "В"},
    {"Постоянное входное напряжение:", "В"},
    {"Ток нагрузки:", "А"},
    {"Частота пульсации:", "Гц"},
    {"Число фаз источника питания фильтра:", ""},
    {"Число LC-звеньев фильтра:", ""},
}};

// The result lines' captions and units, by result.
constexpr Per_result<Value_line> Result_lines = {{{
    {"Диаметр провода обмотки дросселя:", "мм"},
    {"Суммарный коэффициент сглаживания:", ""},
    {"Коэффициент сглаживания одного звена:", ""},
    {"Минимальная ёмкость конденсатора:", "мкФ"},
    {"Минимальная индуктивность дросселя:", "мГн"},
    {"Резонансная частота фильтра:", "Гц"},
    {"Сопротивление нагрузки:", "Ом"},
}}};

// A value stays on its own line: a line break or any other control
// character in it is written as "?", the mark of what the code page cannot
// hold. (UTF-8 never uses these bytes inside a longer character.)
void Append_on_one_line(std::string& text, std::string_view value) {
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(b < 0x20 || b == 0x7F ? '?' : c);
    }
}

std::string Compose(const Value_line& line, std::string_view value) {
    std::string text;
    text.reserve(line.caption.size() + value.size() + line.unit.size() + 2);
    text.append(line.caption).append(1, ' ');
    Append_on_one_line(text, value);
    if (!line.unit.empty()) text.append(1, ' ').append(line.unit);
    return text;
}

// Code points of the bytes 0x80..0xBF; 0 where the code page has no
// character (0x98). 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> Upper_half = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// The byte for a code point, or -1 when the code page has none.
int Windows_1251_byte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(c - 0x0410 + 0xC0);
    if (c > 0xFFFF) return -1;
    const auto found = std::find(Upper_half.begin(), Upper_half.end(), static_cast<char16_t>(c));
    if (found == Upper_half.end()) return -1;
    return static_cast<int>(0x80 + (found - Upper_half.begin()));
}

bool Is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one UTF-8 character at the start of the text. Returns the code
// point and its length, or nothing with the length of the ill-formed part
// (the longest prefix of a well-formed sequence, at least one byte), so that
// every ill-formed part stands for one replacement and the next character
// is read intact.
struct Decoded {
    bool valid;
    char32_t code_point;
    std::size_t length;
};

Decoded Decode_utf8(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return {true, b0, 1};
    std::size_t need;
    char32_t cp;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;   // no overlong forms
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {false, 0, 1};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= s.size()) return {false, 0, i};
        const auto b = static_cast<unsigned char>(s[i]);
        const bool fits = i == 1 ? (b >= low && b <= high) : Is_continuation(b);
        if (!fits) return {false, 0, i};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {true, cp, need + 1};
}

}  // namespace

Report_sections Compose_report(const Report_values& inputs, const Report_results& results) {
    Report_sections sections;
    for (std::size_t i = 0; i < Input_lines.size(); ++i) sections.inputs[i] = Compose(Input_lines[i], inputs[i]);
    for (std::size_t row = 0; row < Screen_order.size(); ++row) {
        const Result_kind kind = Screen_order[row].kind;
        sections.results[row] = Compose(Result_lines[kind], results[kind]);
    }
    return sections;
}

std::array<std::string, 24> Report_lines(const Report_sections& sections) {
    std::array<std::string, 24> lines;
    auto next = lines.begin();
    const auto add = [&](std::string_view line) { *next++ = line; };
    const auto add_block = [&](std::string_view title, const std::array<std::string, 7>& values) {
        add(title);
        for (const std::string& line : values) add(line);
        add(Rule);
    };

    static const std::string title = Title_line();
    for (std::string_view line : {Stars, std::string_view(title), Stars, Rule}) add(line);
    add({});
    add_block(Inputs_title, sections.inputs);
    add({});
    add_block(Results_title, sections.results);
    return lines;
}

std::array<std::string, 24> Report_lines(const Report_values& inputs, const Report_results& results) {
    return Report_lines(Compose_report(inputs, results));
}

std::string Report_bytes(const Report_sections& sections) {
    std::string bytes;
    bytes.reserve(1100);
    for (const std::string& line : Report_lines(sections)) {
        bytes += Encode_windows_1251(line);
        bytes += "\r\n";
    }
    return bytes;
}

std::string Report_bytes(const Report_values& inputs, const Report_results& results) {
    return Report_bytes(Compose_report(inputs, results));
}

bool Windows_1251_holds(char32_t code_point) { return Windows_1251_byte(code_point) >= 0; }

std::size_t Utf8_character_length(std::string_view text) {
    if (text.empty()) return 0;
    const Decoded d = Decode_utf8(text);
    return d.valid ? d.length : 0;
}

std::string Encode_windows_1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded d = Decode_utf8(utf8);
        const int byte = d.valid ? Windows_1251_byte(d.code_point) : -1;
        out.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
        utf8.remove_prefix(d.length);
    }
    return out;
}

}  // namespace quimbrell
