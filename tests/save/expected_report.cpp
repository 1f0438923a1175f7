// SPDX-License-Identifier: MIT
#include "expected_report.h"

#include <stdexcept>

namespace save_tests {

std::string To_1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) throw std::invalid_argument("not a Russian letter");
        const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        i += 2;
        if (code >= 0x410 && code <= 0x44F) out += static_cast<char>(0xC0 + (code - 0x410));  // А..я
        else if (code == 0x401) out += '\xA8';                                                 // Ё
        else if (code == 0x451) out += '\xB8';                                                 // ё
        else throw std::invalid_argument("not a Russian letter");
    }
    return out;
}

// Each Row holds a reference into inputs or labels, which outlive the arrays here. Every line is
// encoded and ends with CR LF.
std::string Expected_report(const Texts& inputs, const Texts& labels) {
    const std::string stars(65, '*');
    const std::string dashes(65, '-');
    struct Row {
        const char* caption;
        const std::string& value;
        const char* unit;  // empty: none
    };
    const Row input_rows[] = {
        {"Амплитуда пульсации на входе:", inputs[0], "В"},
        {"Амплитуда пульсации на выходе:", inputs[1], "В"},
        {"Постоянное входное напряжение:", inputs[2], "В"},
        {"Ток нагрузки:", inputs[3], "А"},
        {"Частота пульсации:", inputs[4], "Гц"},
        {"Число фаз источника питания фильтра:", inputs[5], ""},
        {"Число LC-звеньев фильтра:", inputs[6], ""},
    };
    // Screen order of the result rows: the per-link coefficient (Label7) third.
    const Row result_rows[] = {
        {"Диаметр провода обмотки дросселя:", labels[0], "мм"},
        {"Суммарный коэффициент сглаживания:", labels[1], ""},
        {"Коэффициент сглаживания одного звена:", labels[6], ""},
        {"Минимальная ёмкость конденсатора:", labels[2], "мкФ"},
        {"Минимальная индуктивность дросселя:", labels[3], "мГн"},
        {"Резонансная частота фильтра:", labels[4], "Гц"},
        {"Сопротивление нагрузки:", labels[5], "Ом"},
    };
    std::string text;
    const auto line = [&text](const std::string& utf8) { text += To_1251(utf8) + "\r\n"; };
    const auto row = [&line](const Row& r) {
        // An empty unit adds nothing, so a row such as the phase count has no trailing space.
        line(std::string(r.caption) + " " + r.value + (*r.unit ? std::string(" ") + r.unit : std::string()));
    };
    line(stars);
    line("*" + std::string(23, ' ') + "Quimbrell 5.0.0.0" + std::string(23, ' ') + "*");
    line(stars);
    line(dashes);
    line("");
    line(std::string(25, '*') + "Исходные данные" + std::string(25, '*'));
    for (const Row& r : input_rows) row(r);
    line(dashes);
    line("");
    line(std::string(24, '*') + "Результаты расчёта" + std::string(23, '*'));
    for (const Row& r : result_rows) row(r);
    line(dashes);
    return text;
}

// Skips n - 1 CR LF pairs, so an n of 1 or less gives the first line. A line counts only if CR LF
// follows it, so text after the last CR LF gives "<no such line>".
std::string Report_line(const std::string& bytes, int n) {
    std::size_t begin = 0;
    for (int i = 1; i < n; ++i) {
        begin = bytes.find("\r\n", begin);
        if (begin == std::string::npos) return "<no such line>";
        begin += 2;
    }
    const std::size_t end = bytes.find("\r\n", begin);
    return end == std::string::npos ? "<no such line>" : bytes.substr(begin, end - begin);
}

Texts One_link_inputs() { return {"5", "0.1", "27", "5.3", "8000", "2", "1"}; }
Texts One_link_labels() { return {"1.381", "50.00", "149.4", "0.0338", "2240", "5.0943", "50.00"}; }
Texts All_zero() { return {"0", "0", "0", "0", "0", "0", "0"}; }

}  // namespace save_tests
