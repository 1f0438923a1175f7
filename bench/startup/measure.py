#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up of two programs, interleaved: process start to first paint, peak
resident memory and processor time (user + system, less disturbed by other
load on the machine than the wall clock), median of N runs each. Each
program prints its marks as "name nanoseconds" lines on the monotonic clock
(main, window built, paint) and exits after the paint; the medians of the
marks show where the time goes."""
import os
import statistics
import subprocess
import sys
import time

MARKS = ("main", "window", "paint")


def run_once(program):
    start = time.monotonic_ns()
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = child.stdout.read().decode()
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed with status {os.waitstatus_to_exitcode(status)}")
    marks = dict(line.split() for line in output.splitlines())
    at = {name: (int(marks[name]) - start) / 1e6 for name in MARKS}
    cpu = (usage.ru_utime + usage.ru_stime) * 1e3
    return at, usage.ru_maxrss / 1024.0, cpu


def main():
    bare, program, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    results = {p: {"marks": {m: [] for m in MARKS}, "memory": [], "cpu": []} for p in (bare, program)}
    for p in (bare, program):  # warm the caches once, unmeasured
        run_once(p)
    for i in range(runs):
        for p in ((bare, program) if i % 2 == 0 else (program, bare)):
            at, memory, cpu = run_once(p)
            for m in MARKS:
                results[p]["marks"][m].append(at[m])
            results[p]["memory"].append(memory)
            results[p]["cpu"].append(cpu)
    med = {}
    for label, p in (("bare Qt window", bare), ("quimbrell", program)):
        r = results[p]
        marks = {m: statistics.median(r["marks"][m]) for m in MARKS}
        memory, cpu = statistics.median(r["memory"]), statistics.median(r["cpu"])
        med[p] = (marks["paint"], memory, cpu)
        print(f"{label:15s} first paint {marks['paint']:7.1f} ms (median of {runs}, "
              f"min {min(r['marks']['paint']):.1f}), peak memory {memory:6.1f} MB, processor {cpu:6.1f} ms")
        print(f"{'':15s} marks: main {marks['main']:.1f}, window built {marks['window']:.1f}, "
              f"painted {marks['paint']:.1f} ms")
    ratio = med[program][0] / med[bare][0]
    extra = med[program][1] - med[bare][1]
    cpu_ratio = med[program][2] / med[bare][2]
    verdict = "met" if ratio <= 1.2 and extra <= 10 else "NOT met"
    print(f"quimbrell / bare: {ratio:.2f}x time, {extra:+.1f} MB memory, {cpu_ratio:.2f}x processor "
          f"(goal 1.2x, +10 MB: {verdict})")


if __name__ == "__main__":
    main()
