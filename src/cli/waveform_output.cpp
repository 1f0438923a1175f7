// SPDX-License-Identifier: MIT
#include "cli/waveform_output.h"

#include <algorithm>

namespace quimbrell::cli {

// With 10000 points, 3 watched curves and a limit of 1000: per_run is 6 and runs is 998 / 6 = 166.
// Each run of about 60 points gives at most 6 indices, so at most 1 + 996 + 1 = 998 points are
// kept.
Point_selection Point_selection::Thinned(std::size_t count, const std::vector<const std::vector<double>*>& watched,
                                         std::size_t max_points) {
    Point_selection selection(count);
    max_points = std::max(max_points, Min_max_points);
    if (count <= max_points) return selection;
    const std::size_t per_run = 2 * std::max<std::size_t>(watched.size(), 1);
    const std::size_t runs = std::max<std::size_t>((max_points - 2) / per_run, 1);
    std::vector<std::size_t>& kept = selection.kept_;
    kept.reserve(max_points);
    kept.push_back(0);
    std::vector<std::size_t> run;
    for (std::size_t r = 0; r < runs; ++r) {
        // Integer bounds split the points into runs whose sizes differ by at most one. Runs is
        // below count, so no run is empty and minmax_element always has a range.
        const std::size_t from = count * r / runs, to = count * (r + 1) / runs;
        run.clear();
        for (const std::vector<double>* curve : watched) {
            const auto [low, high] = std::minmax_element(curve->begin() + from, curve->begin() + to);
            run.push_back(static_cast<std::size_t>(low - curve->begin()));
            run.push_back(static_cast<std::size_t>(high - curve->begin()));
        }
        std::sort(run.begin(), run.end());
        // Runs are disjoint and ascending, so sorting keeps time order. An index not past the last
        // kept one, such as index 0 or a second curve's extreme at the same point, is skipped.
        for (const std::size_t index : run)
            if (index > kept.back()) kept.push_back(index);
    }
    if (kept.back() != count - 1) kept.push_back(count - 1);
    return selection;
}

void Put_json_numbers(Output_stream& out, const std::vector<double>& values, const Point_selection& points) {
    out.Put("[");
    for (std::size_t k = 0; k < points.Size(); ++k) {
        if (k) out.Put(", ");
        out.Put_number(values[points[k]], true);
    }
    out.Put("]");
}

// Every column's vector must have a value at every selected index.
void Put_csv(Output_stream& out, const std::vector<Csv_column>& columns, const Point_selection& points) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c) out.Put(",");
        out.Put(columns[c].name);
    }
    out.Put("\n");
    for (std::size_t k = 0; k < points.Size(); ++k) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c) out.Put(",");
            out.Put_number((*columns[c].values)[points[k]]);
        }
        out.Put("\n");
    }
}

}  // namespace quimbrell::cli
