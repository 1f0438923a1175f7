// SPDX-License-Identifier: MIT
#include "simulation/waveform_figures.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace quimbrell::simulation {

Settle_tracker::Settle_tracker(double final_value, double band, double window)
    : final_value_(final_value), band_(band), window_(window) {}

// Once settled, every later call answers true without looking at the point.
bool Settle_tracker::Add(double time, double value) {
    if (settled_) return true;
    const double deviation = std::abs(value - final_value_);
    const bool inside = deviation <= band_;
    if (inside && !inside_) {
        entry_time_ = time;
        if (any_) {
            // Where the straight line between the two points crosses the band.
            const double previous_deviation = std::abs(previous_value_ - final_value_);
            // The share of the step at which the deviation falls to the band. For example, a
            // deviation going from 0.03 to 0.005 with a 0.01 band gives (0.03−0.01)/(0.03−0.005) =
            // 0.8 of the way.
            const double share = (previous_deviation - band_) / (previous_deviation - deviation);
            entry_time_ = previous_time_ + share * (time - previous_time_);
        }
    } else if (!inside) {
        // While outside the band, the entry time follows each point, so leaving the band restarts
        // the window.
        entry_time_ = time;
    }
    inside_ = inside;
    any_ = true;
    previous_time_ = time;
    previous_value_ = value;
    // Settled only while inside the band, and only once at least `window` has passed since the
    // entry.
    settled_ = inside && time - entry_time_ >= window_;
    return settled_;
}

Extreme Largest(const std::vector<double>& values, std::size_t from) {
    // Starts from values[from], so `from` must be a valid index whenever the vector is not empty.
    // An empty vector gives {0, from}.
    Extreme extreme{values.empty() ? 0 : values[from], from};
    for (std::size_t i = from; i < values.size(); ++i)
        if (values[i] > extreme.Value) extreme = {values[i], i};
    return extreme;
}

Extreme Smallest(const std::vector<double>& values, std::size_t from) {
    Extreme extreme{values.empty() ? 0 : values[from], from};
    for (std::size_t i = from; i < values.size(); ++i)
        if (values[i] < extreme.Value) extreme = {values[i], i};
    return extreme;
}

Extreme Largest_magnitude(const std::vector<double>& values) {
    // Starts from 0 at index 0, so an empty or all-zero curve gives {0, 0}.
    Extreme extreme;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::abs(values[i]) > extreme.Value) extreme = {std::abs(values[i]), i};
    return extreme;
}

std::optional<Ripple> Ripple_amplitude(const std::vector<double>& time, const std::vector<double>& values,
                                       double frequency, double span) {
    if (time.size() < 2 || !(frequency > 0)) return std::nullopt;
    const double end = time.back();
    const double available = std::min(span, end - time.front());
    // A hair of slack so that a span of exactly k periods counts k.
    const int periods = static_cast<int>(std::floor(available * frequency * (1 + 1e-9)));
    if (periods < 1) return std::nullopt;
    constexpr int samples_per_period = 64;
    const long count = static_cast<long>(periods) * samples_per_period;
    const double start = std::max(time.front(), end - periods / frequency);
    const double step = (end - start) / count;

    std::complex<double> sum = 0;
    double weights = 0;
    std::size_t i = 1;
    for (long k = 0; k < count; ++k) {
        const double t = start + k * step;
        while (i + 1 < time.size() && time[i] < t) ++i;
        const double t0 = time[i - 1], t1 = time[i];
        // For repeated times, take the later point.
        const double share = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
        const double value = values[i - 1] + share * (values[i] - values[i - 1]);
        const double phase = 2 * std::numbers::pi * static_cast<double>(k) / samples_per_period;
        // The Hann weight spans the whole sample count. Dividing by the weights' sum and doubling
        // turns the sum into the component's amplitude.
        const double weight = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(k) / count);
        sum += weight * value * std::complex<double>(std::cos(phase), -std::sin(phase));
        weights += weight;
    }
    return Ripple{2 * std::abs(sum) / weights, periods};
}

}  // namespace quimbrell::simulation
