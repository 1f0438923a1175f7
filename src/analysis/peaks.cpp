// SPDX-License-Identifier: MIT
#include "analysis/peaks.h"

#include "analysis/search.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

namespace quimbrell::analysis {

namespace {

// The fine pair refines peak frequencies to 1e-9 and the damping resistance to 1e-5; Coarse uses
// 1e-6 and 1e-3.
constexpr double Frequency_tolerance = 1e-9;  // relative
constexpr double Resistance_tolerance = 1e-5;  // relative
constexpr double Coarse_frequency_tolerance = 1e-6;
constexpr double Coarse_resistance_tolerance = 1e-3;

}  // namespace

// Frequency_step reads only links, L, C and the damping capacitance, so one grid serves every
// damping resistance tried.
std::vector<double> Peak_grid(const Ladder& ladder, double from, double to) {
    return Log_grid(from, to, [&ladder](double f) { return Frequency_step(ladder, f); });
}

Peak_search Find_peaks(const Ladder& ladder, double from, double to) {
    return Find_peaks(ladder, Peak_grid(ladder, from, to));
}

// Peaks are the refined interior maxima above 1 in |H|², that is above 0 dB, in grid order;
// highest also weighs the raw samples, ends included.
Peak_search Find_peaks(const Ladder& ladder, const std::vector<double>& grid, double tolerance) {
    const auto gain = [&ladder](double frequency) { return Gain_squared(ladder, frequency); };
    std::vector<double> values(grid.size());
    std::transform(grid.begin(), grid.end(), values.begin(), gain);

    const auto top = std::max_element(values.begin(), values.end());
    Maximum highest{grid[static_cast<std::size_t>(top - values.begin())], *top};
    Peak_search search;
    for (const Maximum& maximum : Local_maxima(gain, grid, values, tolerance)) {
        if (maximum.value > highest.value) highest = maximum;
        if (maximum.value > 1) search.peaks.push_back({maximum.at, Gain_db(ladder, maximum.at)});
    }
    search.highest = {highest.at, Gain_db(ladder, highest.at)};
    return search;
}

// Fits |H|² ≈ A/((f−f0)²+σ²) at the top, whose second derivative there is −2·top/σ², so σ =
// √(−2·top/curvature) in Hz; e.g. top 100 and curvature −200 per Hz² give σ = 1 Hz and 1/(2π·1) ≈
// 0.159 s.
double Decay_time(const Ladder& ladder, const Peak& peak) {
    const double f = peak.frequency_hz, top = Gain_squared(ladder, f);
    // A step small against the peak's width, where the top is still a parabola.
    double h = 1e-2;
    // h quarters from 1e-2 until both neighbours keep 99% of the top, or until it reaches 1e-9.
    while (h > 1e-9 && (Gain_squared(ladder, f * (1 + h)) < 0.99 * top || Gain_squared(ladder, f * (1 - h)) < 0.99 * top))
        h /= 4;
    const double curvature =
        (Gain_squared(ladder, f * (1 + h)) - 2 * top + Gain_squared(ladder, f * (1 - h))) / ((f * h) * (f * h));
    // A flat, rising or NaN curvature gives 0, which the netlist's maximum over decay times then
    // ignores.
    if (!(curvature < 0)) return 0;
    const double sigma_hz = std::sqrt(-2 * top / curvature);
    return 1 / (2 * std::numbers::pi * sigma_hz);
}

Damping_choice Choose_damping(Ladder ladder, double from, double to, Damping_precision precision) {
    const bool fine = precision == Damping_precision::Fine;
    const double frequency_tolerance = fine ? Frequency_tolerance : Coarse_frequency_tolerance;
    // The same grid for every resistance tried; half as dense for a coarse search.
    const std::vector<double> grid = fine ? Peak_grid(ladder, from, to) : Log_grid(from, to, [&ladder](double f) {
        return 2 * Frequency_step(ladder, f);
    });
    // The ladder is a copy; each try overwrites its damping resistance, leaving the caller's
    // ladder unchanged.
    const auto highest_gain = [&](double resistance) {
        ladder.damping_resistance = resistance;
        return Find_peaks(ladder, grid, frequency_tolerance).highest.gain_db;
    };
    // The best damping resistance is of the order of the characteristic
    // impedance √(L/C): scan two decades either side (one for a coarse search; further while the best
    // stays at an end), then refine between the best one's neighbours.
    const double impedance = std::sqrt(ladder.inductance / ladder.capacitance);
    std::deque<std::pair<double, double>> scan;  // resistance, highest gain
    const int half_width = fine ? 4 : 2;  // in half decades; the coarse search extends from ±1 decade
    // Half-decade steps around Z = √(L/C): L 1 mH and C 1 µF give Z ≈ 31.6 Ω and a fine scan from
    // 0.316 to 3162 Ω.
    for (int i = -half_width; i <= half_width; ++i) {
        const double r = impedance * std::pow(10.0, i / 2.0);
        scan.emplace_back(r, highest_gain(r));
    }
    constexpr double Half_decade = 3.1622776601683795;
    // While an end is still lower than its neighbour the minimum may lie beyond it, so up to eight
    // half decades are added there, the low end first.
    for (int extension = 0; extension < 8; ++extension) {
        if (scan.front().second < scan[1].second) {
            const double r = scan.front().first / Half_decade;
            scan.emplace_front(r, highest_gain(r));
        } else if (scan.back().second < scan[scan.size() - 2].second) {
            const double r = scan.back().first * Half_decade;
            scan.emplace_back(r, highest_gain(r));
        } else {
            break;
        }
    }
    const auto lowest = std::min_element(scan.begin(), scan.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::size_t best = static_cast<std::size_t>(lowest - scan.begin());
    double resistance = lowest->first;
    // Only a best point with neighbours on both sides is refined, by maximising the negated
    // highest gain between them.
    if (best > 0 && best + 1 < scan.size()) {
        const auto lowered = [&](double r) { return -highest_gain(r); };
        resistance =
            Refine_maximum(lowered, scan[best - 1].first, resistance, scan[best + 1].first,
                           fine ? Resistance_tolerance : Coarse_resistance_tolerance)
                .at;
    }
    // Brent's last try left another resistance in the ladder, so the chosen one is set again
    // before the final search.
    ladder.damping_resistance = resistance;
    return {resistance, Find_peaks(ladder, grid, frequency_tolerance).highest};
}

}  // namespace quimbrell::analysis
