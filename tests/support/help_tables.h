// SPDX-License-Identifier: MIT
// Reading the tables of a help page, for the tests that check its figures.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace quimbrell::testing_support {

using Html_row = std::vector<std::string>;

// The rows of plain cells (<td>) of the first table after the marker.
inline std::vector<Html_row> Html_table_after(const std::string& page, const std::string& marker) {
    const auto start = page.find(marker);
    if (start == std::string::npos) return {};
    const auto end = page.find("</table>", start);
    const std::string table = page.substr(start, end - start);
    std::vector<Html_row> rows;
    const std::regex row_pattern("<tr>(.*?)</tr>"), cell_pattern("<td>(.*?)</td>");
    for (std::sregex_iterator r(table.begin(), table.end(), row_pattern), none; r != none; ++r) {
        const std::string cells = (*r)[1];
        Html_row row;
        for (std::sregex_iterator c(cells.begin(), cells.end(), cell_pattern); c != none; ++c) row.push_back((*c)[1]);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

}  // namespace quimbrell::testing_support
