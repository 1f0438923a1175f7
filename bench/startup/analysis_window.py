#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The analysis window's first opening (F7 to the end of its first paint,
library loading included) and its repaint after a Calculate with the window
open, over N runs of startup_analysis_window: medians against the goals of
300 ms and one frame (16 ms)."""
import statistics
import subprocess
import sys


def main():
    program, runs = sys.argv[1], int(sys.argv[2])
    subprocess.run([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)  # warm the caches
    first, wall, cpu = [], [], []
    for _ in range(runs):
        output = subprocess.run([program], capture_output=True, text=True, check=True).stdout
        for line in output.splitlines():
            fields = line.split()
            if fields[0] == "first_open_ms":
                first.append(float(fields[1]))
            elif fields[0] == "reanalysis_ms":
                wall.append(float(fields[1]))
                cpu.append(float(fields[3]))
    first_median, wall_median = statistics.median(first), statistics.median(wall)
    wall_p90 = statistics.quantiles(wall, n=10)[-1]
    print(f"analysis window: first opening {first_median:6.1f} ms (median of {runs}, min {min(first):.1f}; goal 300 ms: "
          f"{'met' if first_median <= 300 else 'NOT met'})")
    print(f"analysis window: repaint after Calculate {wall_median:5.1f} ms (median of {len(wall)}, 90% within "
          f"{wall_p90:.1f}; processor {statistics.median(cpu):.1f} ms; goal 16 ms: "
          f"{'met' if wall_median <= 16 else 'NOT met'})")


if __name__ == "__main__":
    main()
