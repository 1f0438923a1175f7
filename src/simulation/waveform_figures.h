// SPDX-License-Identifier: MIT
// Figures read off simulated curves: settling, extremes, ripple amplitude.
// Plain arithmetic on the points ngspice accepted, free of ngspice itself.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace quimbrell::simulation {

// Follows a curve point by point. The curve has settled once it has stayed
// within ±band of the final value for the window. The same tracker runs on
// ngspice's thread to stop the run and afterwards on the kept points, so the
// run's end and the figures agree.
class Settle_tracker {
public:
    Settle_tracker(double final_value, double band, double window);

    // Adds the next point; true once settled (and from then on).
    bool Add(double time, double value);
    bool Settled() const { return settled_; }
    // When the curve last came into the band (interpolated between points);
    // the last point's time while it is outside.
    double Entry_time() const { return entry_time_; }

private:
    double final_value_, band_, window_;
    bool any_ = false, inside_ = false, settled_ = false;
    double entry_time_ = 0, previous_time_ = 0, previous_value_ = 0;
};

struct Extreme {
    double Value = 0;
    std::size_t Index = 0;
};

// The largest and smallest value from index `from` on; the largest magnitude.
Extreme Largest(const std::vector<double>& values, std::size_t from = 0);
Extreme Smallest(const std::vector<double>& values, std::size_t from = 0);
Extreme Largest_magnitude(const std::vector<double>& values);

struct Ripple {
    double Amplitude = 0;
    int Periods = 0;
};

// The amplitude at `frequency` over the last whole periods that fit in `span`
// before the curve's end (and after its start): a Hann-windowed Fourier sum
// over the curve resampled evenly by linear interpolation, so that a constant
// and slower decaying swings hardly count. Nothing when no whole period fits.
std::optional<Ripple> Ripple_amplitude(const std::vector<double>& time, const std::vector<double>& values,
                                       double frequency, double span);

}  // namespace quimbrell::simulation
