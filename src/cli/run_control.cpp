// SPDX-License-Identifier: MIT
#include "run_control.h"

#include <csignal>
#include <cstdio>

namespace quimbrell::cli {

std::atomic<bool> Stop_requested{false};

namespace {

volatile std::sig_atomic_t Stop_signal = 0;
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");

extern "C" void Request_stop(int signal_number) {
    Stop_signal = signal_number;
    Stop_requested.store(true);
}

}  // namespace

void Catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = Request_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Stopped_status() { return 128 + (Stop_signal ? static_cast<int>(Stop_signal) : SIGINT); }

Progress_function Progress_lines(bool wanted) {
    if (!wanted) return {};
    return [last = -1](double fraction) mutable {
        const int percent = static_cast<int>(fraction * 100);
        if (percent == last) return;
        last = percent;
        std::fprintf(stderr, "progress %d\n", percent);
        std::fflush(stderr);
    };
}

}  // namespace quimbrell::cli
