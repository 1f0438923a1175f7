// SPDX-License-Identifier: MIT
#include "simulation/supply_figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quimbrell::simulation {

namespace {

// Calls visit(t0, y0, t1, y1) for each straight piece of the curve within
// [from, to], the ends cut where the window cuts them.
template <typename Visit>
void For_pieces(const std::vector<double>& time, const std::vector<double>& values, double from, double to,
                Visit visit) {
    // Fewer than two usable samples give no piece at all, so every figure built on this sees an
    // empty window.
    const std::size_t n = std::min(time.size(), values.size());
    if (n < 2) return;
    // The first sample strictly after `from` ends the first piece that reaches into the window;
    // raising it to 1 keeps time[i - 1] valid when `from` lies before the first sample. The search
    // assumes time ascends.
    auto first = std::upper_bound(time.begin(), time.begin() + n, from) - time.begin();
    first = std::max<std::ptrdiff_t>(first, 1);
    // The loop ends once a piece starts at or after `to`, so samples past the window are never
    // read.
    for (std::size_t i = first; i < n && time[i - 1] < to; ++i) {
        double t0 = time[i - 1], y0 = values[i - 1], t1 = time[i], y1 = values[i];
        // Pieces of zero, backward or NaN length are skipped before the slope would divide by
        // their length.
        if (!(t1 > t0)) continue;
        const double slope = (y1 - y0) / (t1 - t0);
        // Cutting at the window's start: a piece from (0 s, 0) to (2 s, 4) with from = 1 s has
        // slope 2 and becomes (1 s, 2) to (2 s, 4).
        if (t0 < from) {
            y0 += slope * (from - t0);
            t0 = from;
        }
        if (t1 > to) {
            // The end is taken from the start already cut, so a piece cut at both ends stays on
            // its line.
            y1 = y0 + slope * (to - t0);
            t1 = to;
        }
        // A window that cuts a piece down to nothing adds nothing.
        if (t1 > t0) visit(t0, y0, t1, y1);
    }
}

}  // namespace

// A trapezoid area over the time actually covered, so an empty window gives 0. For example, (0 s,
// 0) to (1 s, 2) over [0, 1] gives 1.
double Window_mean(const std::vector<double>& time, const std::vector<double>& values, double from, double to) {
    double sum = 0, span = 0;
    For_pieces(time, values, from, to, [&](double t0, double y0, double t1, double y1) {
        sum += 0.5 * (y0 + y1) * (t1 - t0);
        span += t1 - t0;
    });
    return span > 0 ? sum / span : 0;
}

double Window_rms(const std::vector<double>& time, const std::vector<double>& values, double from, double to) {
    double sum = 0, span = 0;
    For_pieces(time, values, from, to, [&](double t0, double y0, double t1, double y1) {
        // This is the exact integral of the square of a straight piece. A piece from 0 to 3 over 1
        // s adds 3, where squaring its mean would add 2.25.
        sum += (y0 * y0 + y0 * y1 + y1 * y1) / 3 * (t1 - t0);
        span += t1 - t0;
    });
    return span > 0 ? std::sqrt(sum / span) : 0;
}

// The sine amplitude at `frequency`: a correlation with e^(−jωt) over the window, doubled and
// divided by its span. A cos(ωt) over whole periods gives A.
double Window_amplitude(const std::vector<double>& time, const std::vector<double>& values, double frequency,
                        double from, double to) {
    const double omega = 2 * std::numbers::pi * frequency;
    std::complex<double> sum = 0;
    double span = 0;
    For_pieces(time, values, from, to, [&](double t0, double y0, double t1, double y1) {
        // ∫ (y0 + s·(t − t0))·e^(−jωt) dt over the piece, exactly; the
        // phase measured from the window's start keeps the numbers small.
        const double s = (y1 - y0) / (t1 - t0);
        const std::complex<double> e0 = std::polar(1.0, -omega * (t0 - from));
        const std::complex<double> e1 = std::polar(1.0, -omega * (t1 - from));
        const double h = omega * (t1 - t0);
        // Below 1e-3 rad per piece the closed form below would subtract nearly equal numbers.
        if (h < 1e-3) {
            // Short pieces: the same integral about the midpoint, free of cancellation.
            const double d = t1 - t0;
            const std::complex<double> em = std::polar(1.0, -omega * (0.5 * (t0 + t1) - from));
            // Expanding about the midpoint, the mean times d gives the real part, and the slope's
            // term −jω·s·d³/12 gives the imaginary part; terms of order h² are dropped.
            sum += em * std::complex<double>(0.5 * (y0 + y1) * d, -s * omega * d * d * d / 12);
        } else {
            // This is integration by parts of the straight piece against the exponential.
            sum += (y1 * e1 - y0 * e0) / std::complex<double>(0, -omega) + s * (e1 - e0) / (omega * omega);
        }
        span += t1 - t0;
    });
    return span > 0 ? 2 * std::abs(sum) / span : 0;
}

// The largest value of a straight piece is at one of its ends, so only ends are compared; an empty
// window gives 0 instead of −infinity.
double Window_max(const std::vector<double>& time, const std::vector<double>& values, double from, double to) {
    double best = -INFINITY;
    For_pieces(time, values, from, to, [&](double, double y0, double, double y1) { best = std::max({best, y0, y1}); });
    return std::isfinite(best) ? best : 0;
}

double Window_min(const std::vector<double>& time, const std::vector<double>& values, double from, double to) {
    double best = INFINITY;
    For_pieces(time, values, from, to, [&](double, double y0, double, double y1) { best = std::min({best, y0, y1}); });
    return std::isfinite(best) ? best : 0;
}

Supply_steady_figures Steady_figures(const Supply_traces& tr, double f, int m, double winding_v, bool reservoir) {
    Supply_steady_figures s;
    if (tr.Time.size() < 2) return s;
    // The window is the last Steady_periods mains periods, or the whole trace when it is shorter.
    const double to = tr.Time.back(), from = std::max(tr.Time.front(), to - Steady_periods / f);
    const auto mean = [&](const std::vector<double>& y) { return Window_mean(tr.Time, y, from, to); };
    const auto rms = [&](const std::vector<double>& y) { return Window_rms(tr.Time, y, from, to); };
    // The ripple is measured at m times the mains frequency, the rectifier's pulse rate.
    const auto ripple = [&](const std::vector<double>& y) { return Window_amplitude(tr.Time, y, m * f, from, to); };
    const auto largest = [&](const std::vector<double>& y) { return Window_max(tr.Time, y, from, to); };

    s.Filter_input_dc_v = mean(tr.Input);
    s.Filter_input_ripple_v = ripple(tr.Input);
    s.Output_dc_v = mean(tr.Output);
    s.Output_ripple_v = ripple(tr.Output);
    s.Output_ripple_pp_v = largest(tr.Output) - Window_min(tr.Time, tr.Output, from, to);
    s.Diode_current_peak_a = largest(tr.Diode_current);
    s.Diode_current_rms_a = rms(tr.Diode_current);
    s.Diode_current_mean_a = mean(tr.Diode_current);
    std::vector<double> reverse(tr.Time.size());
    // The reverse voltage is built sample by sample, so the cathode and anode traces are read at
    // Time's length.
    for (std::size_t i = 0; i < reverse.size(); ++i) reverse[i] = tr.Diode_cathode[i] - tr.Diode_anode[i];
    s.Diode_reverse_voltage_peak_v = largest(reverse);
    // Transformer_va counts every winding at the same voltage, while only the first winding's rms
    // current is reported on its own.
    for (std::size_t k = 0; k < tr.Winding_currents.size(); ++k) {
        const double current = rms(tr.Winding_currents[k]);
        if (k == 0) s.Winding_current_rms_a = current;
        s.Transformer_va += winding_v * current;
    }
    for (const auto& current : tr.Capacitor_currents) {
        const double r = rms(current), d = mean(current);
        // The alternating part is found as sqrt(rms² − mean²); rounding can push the difference
        // below zero, hence the clamp.
        s.Capacitor_ripple_current_a_rms.push_back(std::sqrt(std::max(0.0, r * r - d * d)));
    }
    for (const auto& current : tr.Choke_currents) s.Choke_current_peak_a.push_back(largest(current));
    // Only a filter with no reservoir is judged, from its first choke: conduction counts as
    // continuous while that current's least value stays above 1e-4 of its mean, e.g. above 10 µA
    // for a 0.1 A mean.
    if (!reservoir && !tr.Choke_currents.empty()) {
        const double least = Window_min(tr.Time, tr.Choke_currents[0], from, to);
        s.Continuous_conduction = least > 1e-4 * std::abs(mean(tr.Choke_currents[0]));
    }
    return s;
}

Supply_switch_on_figures Switch_on_figures(const Supply_traces& tr, const Supply_steady_figures& steady, double f,
                                           bool settled) {
    Supply_switch_on_figures s;
    if (tr.Time.empty()) return s;
    // The peak is taken over the whole trace, switch-on included, and its time is read at the same
    // index.
    const auto peak = std::max_element(tr.Output.begin(), tr.Output.end());
    s.Output_peak_v = *peak;
    s.Output_peak_time_s = tr.Time[peak - tr.Output.begin()];
    for (const auto& voltage : tr.Capacitor_voltages)
        for (double x : voltage) s.Capacitor_peak_v = std::max(s.Capacitor_peak_v, std::abs(x));
    for (double x : tr.Diode_current) s.Diode_current_peak_a = std::max(s.Diode_current_peak_a, x);
    // The settling time is left at its default unless the caller reports the run settled.
    if (!settled) return s;
    // The last time the output was outside the steady swing widened by the band.
    const double to = tr.Time.back(), from = std::max(tr.Time.front(), to - Steady_periods / f);
    const double band = Supply_settle_band * std::abs(steady.Output_dc_v);
    const double high = Window_max(tr.Time, tr.Output, from, to) + band;
    const double low = Window_min(tr.Time, tr.Output, from, to) - band;
    std::size_t i = tr.Time.size();
    while (i > 0 && tr.Output[i - 1] >= low && tr.Output[i - 1] <= high) --i;
    // No sample lies outside, so the output was settled from the first sample. When the last
    // sample is outside, i equals the size and the settling time keeps its default.
    if (i == 0) {
        s.Settling_time_s = tr.Time.front();
    } else if (i < tr.Time.size()) {
        // Where the straight piece from the last outside point crosses the band.
        const double y0 = tr.Output[i - 1], y1 = tr.Output[i], edge = y0 > high ? high : low;
        // For y0 = 110, y1 = 100 and high = 105, share is 0.5, so the crossing lies halfway
        // between the two samples.
        const double share = y1 != y0 ? std::clamp((edge - y0) / (y1 - y0), 0.0, 1.0) : 1.0;
        s.Settling_time_s = tr.Time[i - 1] + share * (tr.Time[i] - tr.Time[i - 1]);
    }
    return s;
}

Period_mean_tracker::Period_mean_tracker(double mains_frequency_hz, int least_periods)
    : period_(1 / mains_frequency_hz), least_periods_(std::max(least_periods, 3 * Steady_periods)) {}

bool Period_mean_tracker::Windows_agree() const {
    double windows[3] = {0, 0, 0};
    const std::size_t n = means_.size();
    for (int w = 0; w < 3; ++w)
        for (int k = 0; k < Steady_periods; ++k) windows[w] += means_[n - 1 - w * Steady_periods - k] / Steady_periods;
    const auto [low, high] = std::minmax_element(std::begin(windows), std::end(windows));
    // The spread is measured against the larger magnitude, so a mean of zero in every window still
    // agrees.
    return *high - *low <= Settled_spread * std::max(std::abs(*low), std::abs(*high));
}

bool Period_mean_tracker::Add(double time, double value) {
    // Once settled, every later point is ignored.
    if (settled_) return true;
    if (!any_) {
        // A single point is not yet a piece, so it is only stored.
        any_ = true;
        previous_time_ = time;
        previous_value_ = value;
        return false;
    }
    double t0 = previous_time_, y0 = previous_value_;
    // Close every period boundary the piece crosses.
    for (;;) {
        // Boundaries lie at whole periods from t = 0; with a period of 0.02 s and two means
        // closed, the next boundary is at 0.06 s.
        const double boundary = (static_cast<double>(means_.size()) + 1) * period_;
        if (time < boundary) break;
        // The value at the boundary is interpolated on the straight piece, splitting its area
        // exactly between the two periods.
        const double y = y0 + (value - y0) * (boundary - t0) / (time - t0);
        sum_ += 0.5 * (y0 + y) * (boundary - t0);
        means_.push_back(sum_ / period_);
        sum_ = 0;
        t0 = boundary;
        y0 = y;
        // Agreement is checked after each closed period; settling stops the loop.
        if (static_cast<int>(means_.size()) >= least_periods_ && Windows_agree()) {
            settled_ = true;
            break;
        }
    }
    // What is left of the piece after the last boundary goes to the open period's sum.
    sum_ += 0.5 * (y0 + value) * (time - t0);
    previous_time_ = time;
    previous_value_ = value;
    return settled_;
}

}  // namespace quimbrell::simulation
