// SPDX-License-Identifier: MIT
// The text report: 24 lines from the fourteen value texts, written as
// Windows-1251 bytes with CR LF after every line.
#pragma once

#include "core/results.h"

#include <array>
#include <string>
#include <string_view>

namespace quimbrell {

// The input texts Edit1..Edit7 as the window holds them, UTF-8.
using Report_values = std::array<std::string_view, 7>;
// The seven result texts as the window holds them, UTF-8.
using Report_results = Per_result<std::string_view>;

// The report's two blocks of value lines, each "caption value unit" in UTF-8.
struct Report_sections {
    std::array<std::string, 7> inputs;   // Edit1..Edit7
    std::array<std::string, 7> results;  // top to bottom, as the window shows them
};

Report_sections Compose_report(const Report_values& inputs, const Report_results& results);

// The 24 lines of the page, UTF-8, without line ends: a title block, then
// the input block and the result block, each with its heading and a rule. A
// line break or other control character inside a value text is written as
// "?", so there are always 24.
std::array<std::string, 24> Report_lines(const Report_sections& sections);
std::array<std::string, 24> Report_lines(const Report_values& inputs, const Report_results& results);

// The whole file: every line encoded in Windows-1251 and ended by CR LF.
std::string Report_bytes(const Report_sections& sections);
std::string Report_bytes(const Report_values& inputs, const Report_results& results);

// True when Windows-1251 has a byte for the Unicode code point.
bool Windows_1251_holds(char32_t code_point);

// Length of the well-formed UTF-8 character at the start of the text; 0 when
// the text is empty or starts with an ill-formed sequence (overlong forms,
// surrogates and code points above U+10FFFF included).
std::size_t Utf8_character_length(std::string_view text);

// UTF-8 to Windows-1251; a character the code page cannot hold (or a
// malformed UTF-8 sequence) becomes one "?".
std::string Encode_windows_1251(std::string_view utf8);

}  // namespace quimbrell
