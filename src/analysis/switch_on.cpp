// SPDX-License-Identifier: MIT
#include "analysis/switch_on.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace quimbrell::analysis {

namespace {

using Complex = std::complex<double>;

constexpr int Samples_per_period = 32;      // of the fastest mode still ringing
constexpr int Samples_per_time_constant = 8;
constexpr int Check_every = 64;              // samples between two looks at the envelopes
constexpr double Largest_work = 4e7;         // samples × terminals × modes: a bound on the time taken
constexpr double Error_budget = 1e-4;        // of the voltage: the modes dropped add up to no more

// The state x = (i_1 … i_n, v_1 … v_n): choke currents and the capacitors'
// own voltages. The terminal voltage of capacitor k is e_k = v_k + ESR·(its
// current); dx/dt = A·x + b·U, e = E·x.
struct State_equations {
    Eigen::MatrixXd a, e;
    Eigen::VectorXd b;
};

State_equations Equations(const Ladder& l) {
    const int n = l.links, size = 2 * n;
    State_equations s{Eigen::MatrixXd::Zero(size, size), Eigen::MatrixXd::Zero(n, size), Eigen::VectorXd::Zero(size)};
    // Terminal voltages: e_k = v_k + ESR·(i_k − i_{k+1}); the last one shares
    // its current with the load: e_n = R·(v_n + ESR·i_n) / (R + ESR).
    for (int k = 0; k < n; ++k) {
        if (k + 1 < n) {
            s.e(k, n + k) = 1;
            s.e(k, k) = l.esr;
            s.e(k, k + 1) = -l.esr;
        } else {
            const double share = l.load_resistance / (l.load_resistance + l.esr);
            s.e(k, n + k) = share;
            s.e(k, k) = l.esr * share;
        }
    }
    for (int k = 0; k < n; ++k) {
        // L·di_k/dt = e_{k−1} − e_k − R_L·i_k, e_{−1} = U.
        Eigen::RowVectorXd row = -s.e.row(k);
        if (k > 0) row += s.e.row(k - 1);
        row(k) -= l.choke_resistance;
        s.a.row(k) = row / l.inductance;
        if (k == 0) s.b(k) = 1 / l.inductance;
        // C·dv_k/dt = i_k − i_{k+1}, or i_n − e_n/R for the last.
        Eigen::RowVectorXd current = Eigen::RowVectorXd::Zero(size);
        current(k) = 1;
        if (k + 1 < n)
            current(k + 1) = -1;
        else
            current -= s.e.row(k) / l.load_resistance;
        s.a.row(n + k) = current / l.capacitance;
    }
    return s;
}

// One mode's share of every terminal voltage: Re(amplitude_k·e^{λt}), with
// its conjugate twin folded in.
struct Mode {
    Complex lambda;
    std::vector<Complex> amplitude;  // per capacitor
    double size = 0;                 // the largest |amplitude|
};

// Drops the modes of smallest envelope (size × decay) while their sum stays
// within the budget, which shrinks by it; says whether any went.
bool Drop_smallest(std::vector<Mode>& modes, std::vector<double>& decay, double& budget) {
    std::vector<std::size_t> order(modes.size());
    for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return modes[x].size * decay[x] < modes[y].size * decay[y]; });
    std::vector<bool> drop(modes.size(), false);
    bool any = false;
    for (const std::size_t j : order) {
        const double envelope = modes[j].size * decay[j];
        if (envelope > budget) break;
        budget -= envelope;
        drop[j] = any = true;
    }
    if (!any) return false;
    std::vector<Mode> kept;
    std::vector<double> kept_decay;
    for (std::size_t j = 0; j < modes.size(); ++j)
        if (!drop[j]) kept.push_back(std::move(modes[j])), kept_decay.push_back(decay[j]);
    modes = std::move(kept);
    decay = std::move(kept_decay);
    return true;
}

}  // namespace

double Switch_on_peak(const Ladder& l, double dc_voltage) {
    const int n = l.links;
    const State_equations s = Equations(l);
    // Steady state: the DC current through every choke, no capacitor current.
    const double current = dc_voltage / (l.load_resistance + n * l.choke_resistance);
    Eigen::VectorXd steady(2 * n);
    std::vector<double> settled(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        steady(k) = current;
        steady(n + k) = dc_voltage - (k + 1) * current * l.choke_resistance;
        settled[std::size_t(k)] = steady(n + k);
    }
    // x(t) = x_ss + V·e^{Λt}·V⁻¹·(x(0) − x_ss), x(0) = 0.
    const Eigen::EigenSolver<Eigen::MatrixXd> solver(s.a);
    if (solver.info() != Eigen::Success) return std::nan("");
    const Eigen::MatrixXcd vectors = solver.eigenvectors();
    const Eigen::VectorXcd weights = vectors.partialPivLu().solve(Eigen::VectorXcd(-steady.cast<Complex>()));
    const Eigen::MatrixXcd outputs = s.e.cast<Complex>() * vectors;
    std::vector<Mode> modes;
    for (int j = 0; j < 2 * n; ++j) {
        const Complex lambda = solver.eigenvalues()(j);
        if (lambda.imag() < 0) continue;  // its twin carries it
        const double fold = lambda.imag() > 0 ? 2 : 1;
        Mode mode{lambda, {}, 0};
        for (int k = 0; k < n; ++k) {
            mode.amplitude.push_back(fold * outputs(k, j) * weights(j));
            mode.size = std::max(mode.size, std::abs(mode.amplitude.back()));
        }
        if (mode.size > 0) modes.push_back(std::move(mode));
    }

    const double scale = std::max(std::fabs(dc_voltage), std::numeric_limits<double>::min());
    double best = *std::max_element(settled.begin(), settled.end());
    best = std::max(best, 0.0);  // the discharged start
    std::vector<double> previous(static_cast<std::size_t>(n), 0.0), before(previous);
    std::vector<Complex> rotation, phase;
    double t = 0, step = 0, budget = Error_budget * scale;
    {
        std::vector<double> start(modes.size(), 1.0);
        Drop_smallest(modes, start, budget);
    }
    auto choose_step = [&]() {
        step = HUGE_VAL;
        rotation.clear();
        for (const Mode& m : modes) {
            if (m.lambda.imag() > 0) step = std::min(step, 2 * std::numbers::pi / m.lambda.imag() / Samples_per_period);
            if (m.lambda.real() < 0) step = std::min(step, -1 / m.lambda.real() / Samples_per_time_constant);
        }
        if (!std::isfinite(step)) step = 0;
        for (const Mode& m : modes) rotation.push_back(std::exp(m.lambda * step));
        phase.clear();
        for (const Mode& m : modes) phase.push_back(std::exp(m.lambda * t));
    };
    choose_step();
    std::vector<int> open(static_cast<std::size_t>(n));  // the terminals that may still rise above the best
    for (int k = 0; k < n; ++k) open[std::size_t(k)] = k;
    double work = 0;
    for (long sample = 1; step > 0 && !open.empty() && work < Largest_work; ++sample) {
        t += step;
        work += double(open.size()) * double(modes.size());
        for (std::size_t j = 0; j < modes.size(); ++j) phase[j] *= rotation[j];
        for (const int k : open) {
            double value = settled[std::size_t(k)];
            for (std::size_t j = 0; j < modes.size(); ++j) value += (modes[j].amplitude[std::size_t(k)] * phase[j]).real();
            const double middle = previous[std::size_t(k)];
            if (sample >= 2 && middle >= before[std::size_t(k)] && middle >= value) {
                // A parabola through the three samples around a local maximum.
                const double curvature = before[std::size_t(k)] - 2 * middle + value;
                const double offset = curvature < 0 ? 0.5 * (before[std::size_t(k)] - value) / curvature : 0;
                best = std::max(best, middle - 0.25 * (before[std::size_t(k)] - value) * offset);
            }
            best = std::max(best, value);
            before[std::size_t(k)] = middle;
            previous[std::size_t(k)] = value;
        }
        if (sample % Check_every) continue;
        // The smallest envelopes are dropped while they add up to less than
        // the budget left (an envelope never grows again).
        std::vector<double> decay;
        for (const Mode& m : modes) decay.push_back(std::exp(m.lambda.real() * t));
        const bool dropped = Drop_smallest(modes, decay, budget);
        // A terminal is done once its settled value plus all its envelopes stays below the best.
        std::erase_if(open, [&](int k) {
            double reach = settled[std::size_t(k)];
            for (std::size_t j = 0; j < modes.size(); ++j) reach += std::abs(modes[j].amplitude[std::size_t(k)]) * decay[j];
            return reach <= best;
        });
        if (dropped) choose_step();
    }
    return best;
}

}  // namespace quimbrell::analysis
