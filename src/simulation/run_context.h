// SPDX-License-Identifier: MIT
// What every run through the process's one ngspice shares: one run at a
// time, progress and cancelling, and the texts of ngspice's failures.
#pragma once

#include "simulation/simulation.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

namespace quimbrell::simulation {

// Held for the whole of a run: ngspice serves one circuit at a time.
inline std::mutex& Engine_lock() {
    static std::mutex lock;
    return lock;
}

inline std::string Quoted(const std::string& line) { return "«" + line + "»"; }
inline std::string Refused_message(const std::string& line) { return "ngspice не принял схему: " + Quoted(line) + "."; }
inline std::string Analysis_message(const std::string& line) {
    return "ngspice не смог рассчитать схему: " + Quoted(line) + ".";
}
inline std::string Transient_message(const std::string& line) {
    return "Моделирование остановлено ошибкой ngspice: " + Quoted(line) + ".";
}
inline const std::string No_results_message = "ngspice не вернул результатов моделирования.";
inline std::string Engine_failure_message(const std::string& line) {
    return "ngspice не работает в этом процессе: " + Quoted(line) + ".";
}

// Progress and cancelling, shared by the stages of one run.
class Run_context {
public:
    Run_context(const Progress_function& progress, const std::atomic<bool>* cancel)
        : progress_(progress), cancel_(cancel) {}

    bool Cancel_requested() const { return cancel_ && cancel_->load(); }

    // Reports the finished fraction at most about ten times a second, and
    // never less than what was reported before.
    void Report(double fraction, bool now = false) {
        fraction = std::clamp(fraction, reported_, 1.0);
        const auto time = std::chrono::steady_clock::now();
        if (!progress_ || (!now && time - last_report_ < std::chrono::milliseconds(90))) return;
        reported_ = fraction;
        last_report_ = time;
        progress_(fraction);
    }

private:
    const Progress_function& progress_;
    const std::atomic<bool>* cancel_;
    double reported_ = 0;
    std::chrono::steady_clock::time_point last_report_{};
};

}  // namespace quimbrell::simulation
