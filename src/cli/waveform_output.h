// SPDX-License-Identifier: MIT
// Time series written through an Output_stream as they are read, never as
// one text: CSV tables and JSON number arrays, every point or a thinned
// selection (--max-points). Shared by the modes that print waveforms.
#pragma once

#include "cli/output_stream.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quimbrell::cli {

// The smallest --max-points: the first and last point and a few runs.
inline constexpr std::size_t Min_max_points = 100;

// The indices of the points that are written, in order.
class Point_selection {
public:
    // Every one of `count` points.
    explicit Point_selection(std::size_t count) : count_(count) {}
    // At most `max_points` (at least Min_max_points) of `count`, by the
    // window's thinning rule: the points are cut into equal runs and each
    // run keeps the lowest and the highest point of every watched curve, in
    // their order, so that no peak of those curves is lost; the first and
    // the last point stay. Every point when there are no more than
    // `max_points`. The curves have `count` values each.
    static Point_selection Thinned(std::size_t count, const std::vector<const std::vector<double>*>& watched,
                                   std::size_t max_points);

    std::size_t Size() const { return kept_.empty() ? count_ : kept_.size(); }
    std::size_t operator[](std::size_t k) const { return kept_.empty() ? k : kept_[k]; }

private:
    std::size_t count_ = 0;
    std::vector<std::size_t> kept_;  // empty: all
};

// "[1, 2.5, null]": the selected values on one line, null where not finite
// (the JSON form of the analysis' Inline_array).
void Put_json_numbers(Output_stream& out, const std::vector<double>& values, const Point_selection& points);

struct Csv_column {
    std::string name;                   // its header, e.g. "time_s"
    const std::vector<double>* values;  // one per point
};

// A header line of the names, then one line per selected point.
void Put_csv(Output_stream& out, const std::vector<Csv_column>& columns, const Point_selection& points);

}  // namespace quimbrell::cli
