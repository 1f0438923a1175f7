// SPDX-License-Identifier: MIT
#include "cli/stop_signals.h"

#include "core/report_writer.h"

#include <array>
#include <csignal>

#include <pthread.h>
#include <unistd.h>

namespace quimbrell::cli {

namespace {

constexpr std::array<int, 4> Stop_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Previous holds the dispositions the constructor replaced, index for index with Stop_signals, so
// that the destructor can put each one back.
std::array<struct sigaction, Stop_signals.size()> Previous{};
bool Active = false;

extern "C" void Stop_now(int signal_number) {
    Remove_pending_report_temporary();
    ::_exit(128 + signal_number);
}

}  // namespace

Stop_on_signals::Stop_on_signals() {
    Active = true;
    struct sigaction action {};
    action.sa_handler = Stop_now;
    sigemptyset(&action.sa_mask);
    // All four stop signals are masked while the handler runs, so a second stop cannot re-enter it
    // before _exit ends the process.
    for (const int signal : Stop_signals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < Stop_signals.size(); ++i) ::sigaction(Stop_signals[i], &action, &Previous[i]);
}

Stop_on_signals::~Stop_on_signals() {
    Active = false;
    for (std::size_t i = 0; i < Stop_signals.size(); ++i) ::sigaction(Stop_signals[i], &Previous[i], nullptr);
}

void Stop_on_signals::Hold_from_now_on() {
    // Without a live Stop_on_signals the signals keep their earlier action, so nothing is blocked.
    if (!Active) return;
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Stop_signals) sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace quimbrell::cli
