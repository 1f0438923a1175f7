// SPDX-License-Identifier: MIT
// What the tabs' timings, run by hand, share: waiting for a condition with
// the events handled, and printing the median and the slowest.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Milliseconds until the condition holds, the events handled meanwhile.
inline double Time_until(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(timer.nsecsElapsed()) / 1e6;
}

inline void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.0f ms, slowest %.0f ms (%zu runs)\n", what, times[times.size() / 2], times.back(),
                times.size());
}
