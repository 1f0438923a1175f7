// SPDX-License-Identifier: MIT
// Searching a sampled curve: grids that are fine where a ladder's resonances
// crowd, and the refinement of every local maximum.
#pragma once

#include "analysis/ladder.h"

#include <functional>
#include <vector>

namespace quimbrell::analysis {

// The step (in the natural logarithm of the frequency) that resolves the
// ladder's resonances near the frequency: each resonance of an n-link ladder
// gets several samples before the next one, wherever they crowd (near the
// top of the band for many links), and no step is longer than a hundredth of
// a decade. A damped ladder is resolved for both of its capacitances.
double Frequency_step(const Ladder& ladder, double frequency);

// Points from `from` to `to` (both included, from < to), each the previous
// one times exp(step(previous)).
std::vector<double> Log_grid(double from, double to, const std::function<double(double)>& step);

// A maximum of a function on a positive axis, searched in the logarithm.
struct Maximum {
    double at = 0;
    double value = 0;
};

// The maximum of a function that has one between a and c (a < b < c, f(b)
// above f(a) and f(c)): Brent's parabolic search in ln x, to the relative
// tolerance in x. Never lower than f(b).
Maximum Refine_maximum(const std::function<double(double)>& f, double a, double b, double c, double tolerance);

// Every interior sample above both neighbours (the first of equal ones),
// refined between its neighbours; values[i] = f(grid[i]). Ascending in x.
std::vector<Maximum> Local_maxima(const std::function<double(double)>& f, const std::vector<double>& grid,
                                  const std::vector<double>& values, double tolerance);

}  // namespace quimbrell::analysis
