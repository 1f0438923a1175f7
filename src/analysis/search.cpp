// SPDX-License-Identifier: MIT
#include "analysis/search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quimbrell::analysis {

namespace {

constexpr double Longest_step = std::numbers::ln10 / 100;  // a hundredth of a decade
constexpr double Samples_per_resonance = 8;

// The relative spacing (in ln ω) of the resonances of a lossless n-link ladder
// near ω = x·ω1, ω1 = 1/√(LC). Its resonances are ω_k = 2·ω1·sin((2k−1)π/(2(2n+1))),
// k = 1..n: all below 2·ω1, closest together at the top. The load, losses and
// damping move them a little but do not crowd them more.
double Resonance_spacing(int links, double x) {
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    if (links < 2 || x > 2.1) return Infinite;
    const double a = std::numbers::pi / (4 * links + 2);
    const double top = std::log(std::sin((2 * links - 1) * a) / std::sin((2 * links - 3) * a));
    if (x >= 2) return top;
    // dω/ω = cot(θ/2)·dθ/2 with ω = 2·ω1·sin(θ/2) and dθ = 2π/(2n+1).
    const double spacing = std::numbers::pi / (2 * links + 1) * std::sqrt(4 - x * x) / x;
    return std::max(spacing, top);
}

}  // namespace

double Frequency_step(const Ladder& ladder, double frequency) {
    const double omega = 2 * std::numbers::pi * frequency;
    double step = Longest_step;
    auto resolve = [&](double capacitance) {
        const double x = omega * std::sqrt(ladder.inductance * capacitance);
        step = std::min(step, Resonance_spacing(ladder.links, x) / Samples_per_resonance);
    };
    resolve(ladder.capacitance);
    if (ladder.Damped()) resolve(ladder.capacitance + ladder.damping_capacitance);
    return step;
}

std::vector<double> Log_grid(double from, double to, const std::function<double(double)>& step) {
    std::vector<double> grid{from};
    const double end = std::log(to);
    for (double t = std::log(from) + step(from); t < end; t += step(grid.back())) grid.push_back(std::exp(t));
    grid.push_back(to);
    return grid;
}

Maximum Refine_maximum(const std::function<double(double)>& f, double a, double b, double c, double tolerance) {
    // Brent's method (golden section with parabolic steps) minimising -f(e^t).
    constexpr double Golden = 0.3819660112501051;  // (3 - √5) / 2
    auto g = [&](double t) { return -f(std::exp(t)); };
    double lo = std::log(a), hi = std::log(c);
    double x = std::log(b), w = x, v = x;
    double fx = g(x), fw = fx, fv = fx;
    double d = 0, e = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double middle = (lo + hi) / 2;
        const double tol1 = tolerance, tol2 = 2 * tol1;  // relative in x: absolute in ln x
        if (std::fabs(x - middle) <= tol2 - (hi - lo) / 2) break;
        bool golden = true;
        if (std::fabs(e) > tol1) {
            // A parabola through x, w, v.
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            const double previous_e = e;
            e = d;
            if (std::fabs(p) < std::fabs(q * previous_e / 2) && p > q * (lo - x) && p < q * (hi - x)) {
                d = p / q;
                const double u = x + d;
                if (u - lo < tol2 || hi - u < tol2) d = middle > x ? tol1 : -tol1;
                golden = false;
            }
        }
        if (golden) {
            e = x >= middle ? lo - x : hi - x;
            d = Golden * e;
        }
        const double u = std::fabs(d) >= tol1 ? x + d : x + (d > 0 ? tol1 : -tol1);
        const double fu = g(u);
        if (fu <= fx) {
            (u >= x ? lo : hi) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            (u < x ? lo : hi) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    return {std::exp(x), -fx};
}

std::vector<Maximum> Local_maxima(const std::function<double(double)>& f, const std::vector<double>& grid,
                                  const std::vector<double>& values, double tolerance) {
    std::vector<Maximum> maxima;
    for (std::size_t i = 1; i + 1 < grid.size(); ++i) {
        if (!(values[i] > values[i - 1] && values[i] >= values[i + 1])) continue;
        // Brent's search only ever moves to a higher point: never below the sample.
        maxima.push_back(Refine_maximum(f, grid[i - 1], grid[i], grid[i + 1], tolerance));
    }
    return maxima;
}

}  // namespace quimbrell::analysis
