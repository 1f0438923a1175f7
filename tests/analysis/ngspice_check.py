#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The netlists of quimbrell-calc --analyse simulated by ngspice.

Usage: ngspice_check.py QUIMBRELL_CALC

For each design and variant: the exported netlist runs in ngspice as it is;
ngspice's AC magnitude at the ripple frequency, times the input ripple, is the
program's ripple to 1e-6; the highest point of ngspice's own sweep (refined by
a second, narrow sweep) is the program's peak to 0.1 % in frequency and
0.01 dB; the .ac line sweeps f0 / 100 to 100 × f_r; the .tran line follows its rule, with the stop time from the
independent model (reference_model.py): a hundred steps per ripple period, and
long enough for the ripple to settle: twenty ripple periods, twenty periods of
the lowest resonance, ten decay times of the slowest-dying peak, whichever is
longest (within 1 %); and the netlist's transient run, as exported, settles
to the program's ripple amplitude (within 2 %).
Switched on, the ladder's highest capacitor voltage in ngspice's transient is
the program's switch-on peak to 0.5 %.
"""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model as model  # noqa: E402

# (texts, options, variants, transient run too)
CASES = [
    (["5", "0.1", "27", "5.3", "8000", "2", "1"], [], ["design", "standard", "damped"], True),
    (["3", "0.05", "15", "1", "100", "2", "2"], [], ["design", "corrected", "standard", "damped"], False),
    (["7", "0.04", "50", "3", "100", "2", "3"], [], ["design", "corrected", "standard", "damped"], True),
    (["7", "0.04", "50", "3", "100", "2", "3"], ["--choke-resistance", "0.5", "--esr", "0.05"],
     ["design", "corrected", "damped"], True),
    (["10", "1", "15", "1", "100", "1", "1"], [], ["design", "damped"], False),
    # the resonance warning: analysed all the same
    (["10", "1", "15", "1", "100", "2", "3"], [], ["design", "corrected"], False),
    # many links: the resonances crowd at the top of the band
    (["20", "0.002", "300", "0.5", "50", "2", "12"], ["--esr", "0.01"], ["design", "damped"], False),
]

SWEEP_POINTS_PER_DECADE = 2000


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"), **kwargs)


def spice(folder, name, netlist, control):
    """Runs the netlist (its .end removed) with a control block; returns the
    rows of the data file the block writes to DATA."""
    data = os.path.join(folder, name + ".data")
    deck = netlist.rsplit(".end", 1)[0] + ".control\n" + control.replace("DATA", data) + "\nquit\n.endc\n.end\n"
    path = os.path.join(folder, name + ".cir")
    with open(path, "w") as f:
        f.write(deck)
    result = run(["ngspice", "-b", path])
    if result.returncode != 0 or not os.path.exists(data):
        raise RuntimeError("ngspice failed on %s:\n%s%s" % (path, result.stdout, result.stderr))
    with open(data) as f:
        return [[float(x) for x in line.split()] for line in f if line.strip()]


def variant_figures(analysis, variant):
    """The program's ripple and (where it gives one) highest peak for a variant."""
    if variant == "design":
        return analysis["check"]["ripple_out_v"], (analysis["peak_frequency_hz"], analysis["peak_gain_db"])
    if variant == "corrected":
        return analysis["corrected"]["ripple_out_v"], None
    if variant == "standard":
        return analysis["standard"]["ripple_out_v"], None
    damping = analysis["damping"]
    return damping["ripple_out_v"], (damping["peak_frequency_hz"], damping["peak_gain_db"])


def variant_filter(analysis, texts, options, variant):
    """The variant's circuit in the model, from the program's figures."""
    option = lambda name: float(options[options.index(name) + 1]) if name in options else 0.0
    d = analysis["design"]
    l, c, rd, cd = d["inductance_h"], d["capacitance_f"], None, None
    if variant == "corrected":
        c = analysis["corrected"]["capacitance_f"]
    elif variant == "standard":
        l, c = analysis["standard"]["inductance_h"], analysis["standard"]["capacitance_f"]
    elif variant == "damped":
        c = analysis["corrected"]["capacitance_f"] if analysis["corrected"] else c
        rd, cd = analysis["damping"]["resistance_ohm"], analysis["damping"]["capacitance_f"]
    return model.Filter(int(texts[6]), l, c, d["load_resistance_ohm"], option("--choke-resistance"),
                        option("--esr"), rd, cd)


def check(calc, folder, texts, options, variant, transient, failures):
    label = "%s %s %s" % (" ".join(texts), " ".join(options), variant)
    analysis = json.loads(run([calc, "--analyse", "--format", "json", "--decimal-separator", "."] + options + texts).stdout)
    netlist = run([calc, "--analyse", "--decimal-separator", ".", "--netlist", "-", "--variant", variant] + options +
                  texts).stdout
    a_in, f_r = float(texts[0]), analysis["design"]["ripple_frequency_hz"]
    low, high = analysis["design"]["resonant_frequency_hz"] / 100, 100 * f_r
    ripple, peak = variant_figures(analysis, variant)

    def fail(text):
        failures.append("%s: %s" % (label, text))

    # As exported: ngspice reads and runs it without a complaint.
    path = os.path.join(folder, "as_exported.cir")
    with open(path, "w") as f:
        f.write(netlist)
    plain = run(["ngspice", "-b", path])
    if plain.returncode != 0 or "error" in (plain.stdout + plain.stderr).lower():
        fail("ngspice rejects the netlist:\n" + plain.stdout + plain.stderr)
        return

    # The AC sweep over the response range, f0 / 100 to 100 × f_r.
    ac = [line.split() for line in netlist.splitlines() if line.startswith(".ac ")]
    if len(ac) != 1 or ac[0][1:3] != ["dec", "100"] or abs(float(ac[0][3]) - low) > 1e-9 * low or \
            abs(float(ac[0][4]) - high) > 1e-9 * high:
        fail("expected .ac dec 100 %r %r: %r" % (low, high, ac))

    tran = [line.split() for line in netlist.splitlines() if line.startswith(".tran ")]
    filt = variant_filter(analysis, texts, options, variant)
    stop = max([20 / min(f_r, filt.lowest_resonance())] + [10 * t for t in filt.decay_times(low, high)])
    if len(tran) != 1 or len(tran[0]) != 5 or tran[0][3] != "0":
        fail("not one .tran step stop 0 step line: %r" % tran)
    elif (abs(float(tran[0][1]) - 1 / (100 * f_r)) > 1e-9 / f_r or tran[0][4] != tran[0][1]
          or abs(float(tran[0][2]) - stop) > 0.01 * stop):
        fail("%s: expected step %r, stop %r" % (" ".join(tran[0]), 1 / (100 * f_r), stop))

    at_ripple = spice(folder, "ripple", netlist, "ac lin 1 %r %r\nwrdata DATA vm(out)" % (f_r, f_r))[0][1] * a_in
    if abs(at_ripple - ripple) > 1e-6 * ripple:
        fail("ripple: ngspice %r, program %r" % (at_ripple, ripple))

    if peak:
        sweep = spice(folder, "sweep", netlist,
                      "ac dec %d %r %r\nwrdata DATA vm(out)" % (SWEEP_POINTS_PER_DECADE, low, high))
        top = max(range(len(sweep)), key=lambda j: sweep[j][1])
        if 0 < top < len(sweep) - 1:
            narrow = spice(folder, "narrow", netlist,
                           "ac lin 4001 %r %r\nwrdata DATA vm(out)" % (sweep[top - 1][0], sweep[top + 1][0]))
            top_row = max(narrow, key=lambda row: row[1])
        else:
            top_row = sweep[top]
        spice_frequency, spice_db = top_row[0], 20 * math.log10(top_row[1])
        if abs(spice_frequency - peak[0]) > 1e-3 * peak[0] or abs(spice_db - peak[1]) > 0.01:
            fail("peak: ngspice %.6g Hz %.4f dB, program %.6g Hz %.4f dB" % (spice_frequency, spice_db, *peak))

    if transient:
        # The exported .tran line as it stands; the last two ripple periods.
        rows = spice(folder, "transient", netlist, "run\nwrdata DATA v(out)")
        end = rows[-1][0]
        tail = [v for t, v in rows if t >= end - 2 / f_r]
        amplitude = (max(tail) - min(tail)) / 2
        if abs(amplitude - ripple) > 0.02 * ripple:
            fail("transient ripple: ngspice %r V, program %r V" % (amplitude, ripple))
    print("ok     " + label if not any(f.startswith(label) for f in failures) else "FAILED " + label, flush=True)


# Switched on: (texts, options). The ladder the stress is of (corrected where
# there is a correction) written here from the JSON figures, a 1 ns step of
# U at its input; the highest node voltage (a capacitor with its ESR) over a
# fine transient is the program's switch-on peak to 0.5 %.
SWITCH_ON_CASES = [
    (["5", "0.1", "27", "5.3", "8000", "2", "1"], []),
    (["3", "0.05", "15", "1", "100", "2", "2"], []),
    (["7", "0.04", "50", "3", "100", "2", "3"], []),
    (["7", "0.04", "50", "3", "100", "2", "3"], ["--choke-resistance", "0.5", "--esr", "0.05"]),
    (["267", "0.5", "400", "0.2", "50", "2", "1"], []),
    (["20", "0.002", "300", "0.5", "50", "2", "8"], ["--esr", "0.01"]),
]


def check_switch_on(calc, folder, texts, options, failures):
    label = "switch-on %s %s" % (" ".join(texts), " ".join(options))
    a = json.loads(run([calc, "--analyse", "--format", "json", "--decimal-separator", "."] + options + texts).stdout)
    d = a["design"]
    n = int(texts[6])
    l, r = d["inductance_h"], d["load_resistance_ohm"]
    c = a["corrected"]["capacitance_f"] if a["corrected"] else d["capacitance_f"]
    rl = float(options[options.index("--choke-resistance") + 1]) if "--choke-resistance" in options else 0.0
    esr = float(options[options.index("--esr") + 1]) if "--esr" in options else 0.0
    u = float(texts[2])
    lines = ["switch-on", "v1 n0 0 pwl(0 0 1e-9 %r)" % u]
    for k in range(1, n + 1):
        lines.append("l%d n%d m%d %r" % (k, k - 1, k, l))
        lines.append("rl%d m%d n%d %r" % (k, k, k, max(rl, 1e-9)))
        lines.append("c%d n%d e%d %r" % (k, k, k, c))
        lines.append("re%d e%d 0 %r" % (k, k, max(esr, 1e-9)))
    lines.append("rload n%d 0 %r" % (n, r))
    lines.append(".end")
    period = 2 * math.pi * math.sqrt(l * c)
    slow = period * n + 8 * r * c * n + 8 * l / r
    nodes = " ".join("v(n%d)" % k for k in range(1, n + 1))
    rows = spice(folder, "switch_on", "\n".join(lines) + "\n",
                 "tran %r %r 0 %r uic\nwrdata DATA %s" % (period / 2000, 6 * slow, period / 2000, nodes))
    peak = max(max(row[1::2]) for row in rows)
    program = a["stress"]["switch_on_peak_v"]
    if abs(peak - program) > 0.005 * peak:
        failures.append("%s: ngspice %r V, program %r V" % (label, peak, program))
    print(("ok     " if abs(peak - program) <= 0.005 * peak else "FAILED ") + label + " (%.5g V, ngspice %.5g V)"
          % (program, peak), flush=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if not shutil.which("ngspice"):
        sys.exit("ngspice is not installed (scripts/deps.sh installs it)")
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for texts, options, variants, transient in CASES:
            for variant in variants:
                check(sys.argv[1], folder, texts, options, variant, transient, failures)
        for texts, options in SWITCH_ON_CASES:
            check_switch_on(sys.argv[1], folder, texts, options, failures)
    for failure in failures:
        print(failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
