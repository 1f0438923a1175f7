// SPDX-License-Identifier: MIT
#include "analysis/correction.h"

#include "analysis/search.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quimbrell::analysis {

namespace {

constexpr double Factor_tolerance = 1e-10;  // relative

}  // namespace

std::optional<double> Correction_factor(const Ladder& ladder, double frequency, double amplitude, double target) {
    const auto scaled = [&ladder](double factor) {
        Ladder larger = ladder;
        larger.capacitance *= factor;
        return larger;
    };
    const auto ripple = [&](double factor) { return Ripple(scaled(factor), frequency, amplitude); };
    if (!(ripple(Largest_correction_factor) <= target)) return std::nullopt;

    // The ripple peaks where a resonance of the enlarged ladder passes the
    // ripple frequency; ω ∝ 1/√k, so the grid in ln k takes twice the frequency step.
    const std::vector<double> grid = Log_grid(1, Largest_correction_factor, [&](double factor) {
        return 2 * Frequency_step(scaled(factor), frequency);
    });
    std::vector<double> values(grid.size());
    std::transform(grid.begin(), grid.end(), values.begin(), ripple);

    // The largest factor still above the target: a sample or a refined peak.
    double above = 0;
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (values[i] > target) above = std::max(above, grid[i]);
    for (const Maximum& peak : Local_maxima(ripple, grid, values, Factor_tolerance))
        if (peak.value > target) above = std::max(above, peak.at);
    if (above == 0) return 1.0;

    // Every sample beyond it meets the target: the crossing lies before the next one.
    double low = above, high = *std::upper_bound(grid.begin(), grid.end(), above);
    while (high / low - 1 > Factor_tolerance) {
        const double middle = std::sqrt(low * high);
        if (middle <= low || middle >= high) break;
        (ripple(middle) > target ? low : high) = middle;
    }
    return high;
}

}  // namespace quimbrell::analysis
