// SPDX-License-Identifier: MIT
// Stopping a long mode of quimbrell-calc (--simulate, or any other that runs
// ngspice or writes large outputs) by a signal, in whatever it is doing.
#pragma once

namespace quimbrell::cli {

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT end the process at
// once, from the signal handler, with exit status 128 + the signal: nothing
// buffered is flushed, an unnamed output file in the making vanishes with
// the process and a named temporary one is removed first (see
// Report_stream), so a stop leaves no new file and an existing file as it
// was, whatever phase it comes in: ngspice's thread, a figure being computed
// or a write blocked on a full pipe need not look at anything. One at a time.
class Stop_on_signals {
public:
    Stop_on_signals();
    ~Stop_on_signals();
    Stop_on_signals(const Stop_on_signals&) = delete;
    Stop_on_signals& operator=(const Stop_on_signals&) = delete;

    // From here on the outputs are complete and being put in place: a stop
    // signal is held back (and lost when the process exits; it stays held
    // after this object is gone), so that the answer is never half
    // published. Nothing while no Stop_on_signals lives. Call it right before the last output
    // takes its name (Report_stream::Finish's `before_publishing`), on the
    // only thread left (ngspice's has ended by then).
    static void Hold_from_now_on();
};

}  // namespace quimbrell::cli
