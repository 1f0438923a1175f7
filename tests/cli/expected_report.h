// SPDX-License-Identifier: MIT
// Report files as they must come out, written out from the file format and
// encoded with the C library's converter, independently of the report code.
#pragma once

#include "core/report.h"

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quimbrell {

// Converts with the C library, independently of the report's own table.
// Returns nothing when iconv rejects the text.
inline std::optional<std::string> Iconv(std::string_view text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text), out(text.size() * 4 + 16, '\0');
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    std::size_t in_left = in.size(), out_left = out.size();
    const std::size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

// The expected report written out from the file format: 24 UTF-8 lines.
inline std::vector<std::string> Expected_lines(const Report_values& in, const Report_values& label) {
    const std::string stars(65, '*'), rule(65, '-');
    auto s = [](std::string_view v) { return std::string(v); };
    return {
        stars,
        "*" + std::string(23, ' ') + "Quimbrell 5.0.0.0" + std::string(23, ' ') + "*",
        stars,
        rule,
        "",
        std::string(25, '*') + "Исходные данные" + std::string(25, '*'),
        "Амплитуда пульсации на входе: " + s(in[0]) + " В",
        "Амплитуда пульсации на выходе: " + s(in[1]) + " В",
        "Постоянное входное напряжение: " + s(in[2]) + " В",
        "Ток нагрузки: " + s(in[3]) + " А",
        "Частота пульсации: " + s(in[4]) + " Гц",
        "Число фаз источника питания фильтра: " + s(in[5]),
        "Число LC-звеньев фильтра: " + s(in[6]),
        rule,
        "",
        std::string(24, '*') + "Результаты расчёта" + std::string(23, '*'),
        "Диаметр провода обмотки дросселя: " + s(label[0]) + " мм",
        "Суммарный коэффициент сглаживания: " + s(label[1]),
        "Коэффициент сглаживания одного звена: " + s(label[6]),
        "Минимальная ёмкость конденсатора: " + s(label[2]) + " мкФ",
        "Минимальная индуктивность дросселя: " + s(label[3]) + " мГн",
        "Резонансная частота фильтра: " + s(label[4]) + " Гц",
        "Сопротивление нагрузки: " + s(label[5]) + " Ом",
        rule,
    };
}

inline std::string Expected_bytes(const Report_values& in, const Report_values& label) {
    std::string text;
    for (const auto& line : Expected_lines(in, label)) text += line + "\r\n";
    return Iconv(text, "CP1251", "UTF-8").value();
}

}  // namespace quimbrell
