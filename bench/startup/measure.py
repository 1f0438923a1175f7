#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up of two programs, interleaved: process start to first paint and
peak resident memory, median of N runs each. Each program prints the
monotonic clock (ns) at its first paint and exits."""
import os
import statistics
import subprocess
import sys
import time


def run_once(program):
    start = time.monotonic_ns()
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    painted = int(output.split()[-1])
    return (painted - start) / 1e6, usage.ru_maxrss / 1024.0


def main():
    bare, program, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    results = {bare: ([], []), program: ([], [])}
    for p in (bare, program):  # warm the caches once, unmeasured
        run_once(p)
    for i in range(runs):
        for p in ((bare, program) if i % 2 == 0 else (program, bare)):
            ms, mb = run_once(p)
            results[p][0].append(ms)
            results[p][1].append(mb)
    med = {p: (statistics.median(t), statistics.median(m)) for p, (t, m) in results.items()}
    for label, p in (("bare Qt window", bare), ("quimbrell", program)):
        t, m = med[p]
        print(f"{label:15s} first paint {t:7.1f} ms (median of {runs}, min {min(results[p][0]):.1f}), "
              f"peak memory {m:6.1f} MB")
    ratio = med[program][0] / med[bare][0]
    extra = med[program][1] - med[bare][1]
    verdict = "met" if ratio <= 1.3 and extra <= 10 else "NOT met"
    print(f"quimbrell / bare: {ratio:.2f}x time, {extra:+.1f} MB memory (goal 1.3x, +10 MB: {verdict})")


if __name__ == "__main__":
    main()
