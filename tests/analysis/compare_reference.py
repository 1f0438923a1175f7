#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""quimbrell-calc --analyse against the independent model, on random designs.

Usage: compare_reference.py QUIMBRELL_CALC [--seed N] [--count N] [--max-links N]

Each design is drawn at random (a fixed seed by default, so a failure can be
repeated), analysed by the program (JSON) and by reference_model.py, and the
figures compared: design values and ripples to 1e-6 relative, peaks to 0.1 %
and 0.01 dB, the correction factor to 0.5 %, the worst cases over the
tolerance grid, the no-load voltage, the bleeder and the output DC to 1e-6,
the standard values (stepped for the worst case) and the recommended number
of links (by the model's worst cases of each row's stepped standard values
and the program's row warnings) exactly; the parts' stress (each capacitor's
peak and ripple current, each choke's peak current, node by node with the
chokes' resistance) to 1e-6 relative and the capacitor rating (for the
larger of that peak and the program's switch-on peak, which ngspice_check.py
checks) exactly. The fixed designs come first: three links with a choke
resistance, so that every node's DC voltage differs.
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model as model  # noqa: E402


def random_design(rng, max_links):
    links = rng.randint(1, max_links)
    phases = rng.choice([1, 2, 3, 6, 12])
    smoothing = 10 ** rng.uniform(0.7, 4)
    ripple_in = round(10 ** rng.uniform(-0.5, 1.7), 3)
    ripple_out = float("%.3g" % (ripple_in / smoothing))
    dc = round(ripple_in * rng.uniform(2, 40), 2)
    current = float("%.3g" % 10 ** rng.uniform(-1.5, 1.3))
    frequency = rng.choice([50, 60, 100, 120, 400, 1000, 8000, 20000])
    texts = [repr(v) for v in (ripple_in, ripple_out, dc, current, frequency, phases, links)]
    options = {
        "series": rng.choice(["E6", "E12", "E24"]),
        "choke": rng.choice([0.0, 0.0, round(rng.uniform(0.01, 2), 3)]),
        "esr": rng.choice([0.0, 0.0, round(rng.uniform(0.001, 0.2), 4)]),
    }
    return texts, options


# (texts, options): designs every run checks before the random ones.
FIXED_DESIGNS = [
    (["7", "0.04", "50", "3", "100", "2", "3"], {"series": "E12", "choke": 0.5, "esr": 0.05}),
    (["10", "0.1", "300", "0.5", "50", "2", "3"], {"series": "E24", "choke": 2.0, "esr": 0.0}),
]


def run_program(calc, texts, options):
    args = [calc, "--analyse", "--format", "json", "--decimal-separator", ".", "--series", options["series"],
            "--choke-resistance", repr(options["choke"]), "--esr", repr(options["esr"]), "--"] + texts
    result = subprocess.run(args, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if result.returncode not in (0, 1):
        raise RuntimeError("quimbrell-calc failed: %s\n%s" % (" ".join(args), result.stderr))
    return json.loads(result.stdout)


class Comparison:
    def __init__(self, label):
        self.label, self.failures = label, []

    def close(self, what, program, reference, relative):
        if program is None or reference is None or abs(program - reference) > relative * abs(reference):
            self.failures.append("%s: program %r, model %r (tolerance %g relative)" % (what, program, reference, relative))

    def near(self, what, program, reference, absolute):
        if abs(program - reference) > absolute:
            self.failures.append("%s: program %r, model %r (tolerance %g)" % (what, program, reference, absolute))

    def same(self, what, program, reference):
        if program != reference:
            self.failures.append("%s: program %r, model %r" % (what, program, reference))


def reference_analysis(values, options):
    """The model's figures for one design, or None when its calculation faults."""
    a_in, a_out, u, i, f, m, n = values
    n = int(n)
    d = model.design(*values)
    if d is None:
        return None
    f_r = m * f
    make = lambda links, l, c: model.Filter(links, l, c, d["R"], options["choke"], options["esr"])
    filt = make(n, d["L"], d["C"])
    peaks, highest = model.peaks(filt, d["f0"] / 100, 100 * f_r)
    factor = model.correction_factor(lambda k: make(n, d["L"], k * d["C"]), f_r, a_in, a_out)
    c_work = d["C"] * factor if factor else d["C"]
    scaled = lambda l, c: lambda kc, kl: make(n, l * kl, c * kc)
    worst = model.worst_ripple(scaled(d["L"], d["C"]), f_r, a_in)
    corrected_worst = model.worst_ripple(scaled(d["L"], c_work), f_r, a_in) if factor else None
    l_std, c_std, std_worst, std_meets = model.stepped_standard(lambda l, c: make(n, l, c), d["L"], c_work,
                                                                options["series"], f_r, a_in, a_out)
    table = []
    for links in range(1, 9):
        row = model.design(a_in, a_out, u, i, f, m, links)
        if row is None:
            table.append(None)
            continue
        k = model.correction_factor(lambda k: make(links, row["L"], k * row["C"]), f_r, a_in, a_out)
        energy = links * (0.5 * row["L"] * model.single(i) ** 2 + 0.5 * k * row["C"] * model.single(u) ** 2) if k else None
        row_worst = model.stepped_standard(lambda l, c: make(links, l, c), row["L"], k * row["C"], options["series"],
                                           f_r, a_in, a_out)[2] if k else None
        table.append({"row": row, "ripple": a_in * make(links, row["L"], row["C"]).gain(f_r), "factor": k,
                      "energy": energy, "worst": row_worst})
    working = make(n, d["L"], c_work)
    return {
        "stress": working.stress(model.single(u), model.single(a_in), f_r),
        "values": values, "design": d, "f_r": f_r, "ripple": a_in * filt.gain(f_r),
        "entered": a_in * filt.gain(f) if m > 1 else None,
        "peaks": peaks, "highest": highest, "factor": factor,
        "corrected_ripple": a_in * make(n, d["L"], c_work).gain(f_r) if factor else None,
        "standard": (l_std, c_std, a_in * make(n, l_std, c_std).gain(f_r)),
        "standard_worst": (std_worst, std_meets), "worst": worst, "corrected_worst": corrected_worst,
        "no_load": model.no_load_voltage(model.single(u), m),
        "bleeder": model.bleeder_resistance(d["L"], m, f),
        "current": model.single(u) / (d["R"] + n * options["choke"]),
        "table": table,
    }


def compare(texts, options, program):
    values = [model.single(float(t)) for t in texts]
    c = Comparison(" ".join(texts) + " %r" % options)
    ref = reference_analysis(values, options)
    if ref is None or "message" in program:
        c.same("fault", "message" in program, ref is None)
        return c
    d, pd = ref["design"], program["design"]
    for key, name in (("L", "inductance_h"), ("C", "capacitance_f"), ("R", "load_resistance_ohm"),
                      ("f0", "resonant_frequency_hz")):
        c.close("design " + name, pd[name], d[key], 1e-6)
    c.close("ripple frequency", pd["ripple_frequency_hz"], ref["f_r"], 1e-12)
    c.same("resonance warning", pd["resonance_warning"], d["warning"])
    c.close("ripple out", program["check"]["ripple_out_v"], ref["ripple"], 1e-6)
    if ref["entered"] is None:
        c.same("check at entered frequency", program["check_at_entered_frequency"], None)
    else:
        c.close("ripple at the entered frequency", program["check_at_entered_frequency"]["ripple_out_v"],
                ref["entered"], 1e-6)
    c.same("number of peaks", len(program["peaks"]), len(ref["peaks"]))
    for j, (p, (freq, db)) in enumerate(zip(program["peaks"], ref["peaks"])):
        c.close("peak %d frequency" % j, p["frequency_hz"], freq, 1e-3)
        c.near("peak %d gain" % j, p["gain_db"], db, 0.01)
    c.near("highest peak gain", program["peak_gain_db"], ref["highest"][1], 0.01)
    # Where two peaks are equally high (within the gain tolerance) either is the highest.
    candidates = [ref["highest"][0]] + [f for f, db in ref["peaks"] if abs(db - ref["highest"][1]) <= 0.01]
    nearest = min(candidates, key=lambda f: abs(f - program["peak_frequency_hz"]))
    c.close("highest peak frequency", program["peak_frequency_hz"], nearest, 1e-3)
    corrected = program["corrected"]
    c.same("correction exists", corrected is not None, ref["factor"] is not None)
    if corrected and ref["factor"]:
        c.close("correction factor", corrected["factor"], ref["factor"], 5e-3)
        c.close("corrected ripple", corrected["ripple_out_v"], ref["corrected_ripple"], 1e-6)
    l_std, c_std, ripple_std = ref["standard"]
    c.same("standard inductance", program["standard"]["inductance_h"], l_std)
    c.same("standard capacitance", program["standard"]["capacitance_f"], c_std)
    c.close("standard ripple", program["standard"]["ripple_out_v"], ripple_std, 1e-6)
    # Tolerances: the same grid, so the same worst point.
    tol = program["tolerance"]
    worst, kc, kl = ref["worst"]
    c.close("worst-case ripple", tol["worst_ripple_out_v"], worst, 1e-6)
    c.close("worst capacitance factor", tol["worst_capacitance_factor"], kc, 1e-12)
    c.close("worst inductance factor", tol["worst_inductance_factor"], kl, 1e-12)
    c.same("meets the target in the worst case", tol["meets_target"], worst <= ref["values"][1])
    if corrected and ref["corrected_worst"]:
        c.close("corrected worst-case ripple", corrected["worst_ripple_out_v"], ref["corrected_worst"][0], 1e-6)
    std_worst, std_meets = ref["standard_worst"]
    c.close("standard worst-case ripple", program["standard"]["worst_ripple_out_v"], std_worst, 1e-6)
    c.same("standard meets the target in the worst case", program["standard"]["meets_target_worst_case"], std_meets)
    stress = program["stress"]
    c.close("no-load voltage", stress["no_load_voltage_v"], ref["no_load"], 1e-6)
    if ref["bleeder"] is None:
        c.same("bleeder", stress["bleeder_resistance_ohm"], None)
    else:
        c.close("bleeder", stress["bleeder_resistance_ohm"], ref["bleeder"], 1e-6)
    c.close("output DC", program["output_dc_v"], ref["current"] * d["R"], 1e-6)
    c.close("choke loss", program["choke_loss_w"] + 1, ref["current"] ** 2 * options["choke"] + 1, 1e-6)
    for row, ref_row in zip(program["links_table"], ref["table"]):
        if ref_row is None or "fault" in row:
            c.same("row %d fault" % row["links"], "fault" in row, ref_row is None)
            continue
        c.close("row %d ripple" % row["links"], row["ripple_out_v"], ref_row["ripple"], 1e-6)
        c.same("row %d resonance warning" % row["links"], row["resonance_warning"], ref_row["row"]["warning"])
        if (row["corrected_factor"] is None) != (ref_row["factor"] is None):
            c.same("row %d correction exists" % row["links"], row["corrected_factor"] is not None,
                   ref_row["factor"] is not None)
        elif ref_row["factor"]:
            c.close("row %d correction factor" % row["links"], row["corrected_factor"], ref_row["factor"], 5e-3)
            c.close("row %d stored energy" % row["links"], row["stored_energy_j"], ref_row["energy"], 5e-3)
    # The rule on the model's worst cases and the program's row warnings.
    usable = []
    for row, ref_row in zip(program["links_table"], ref["table"]):
        if ref_row is None or "fault" in row or not ref_row["factor"]:
            continue
        c.close("row %d worst-case ripple" % row["links"], row["worst_ripple_out_v"], ref_row["worst"], 1e-6)
        if (ref_row["worst"] <= ref["values"][1] and not ref_row["row"]["warning"]
                and set(row["warnings"]) <= {"no_load_rise", "ringing"}):
            usable.append((row["links"], ref_row["energy"]))
    least = min((e for _, e in usable), default=None)
    recommended = min((links for links, e in usable if e <= 1.25 * least), default=None)
    c.same("recommended links", program["recommended_links"], recommended)
    peak, capacitor_rms, choke_peak = ref["stress"]
    stress = program["stress"]
    c.close("capacitor peak", stress["capacitor_voltage_peak_v"], peak, 1e-6)
    c.same("capacitor rating", stress["capacitor_rating_v"],
           model.capacitor_rating(1.1 * max(peak, stress["switch_on_peak_v"])))
    c.same("capacitors", len(stress["capacitor_ripple_current_a_rms"]), len(capacitor_rms))
    for k, (program_value, value) in enumerate(zip(stress["capacitor_ripple_current_a_rms"], capacitor_rms), 1):
        c.close("C%d ripple current" % k, program_value, value, 1e-6)
    c.same("chokes", len(stress["choke_current_peak_a"]), len(choke_peak))
    for k, (program_value, value) in enumerate(zip(stress["choke_current_peak_a"], choke_peak), 1):
        c.close("L%d peak current" % k, program_value, value, 1e-6)
    return c


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("calc")
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("--count", type=int, default=16)
    parser.add_argument("--max-links", type=int, default=8)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    failed = 0
    designs = FIXED_DESIGNS + [random_design(rng, args.max_links) for _ in range(args.count)]
    for texts, options in designs:
        result = compare(texts, options, run_program(args.calc, texts, options))
        status = "ok" if not result.failures else "FAILED"
        print("%-6s %s" % (status, result.label), flush=True)
        for failure in result.failures:
            print("       " + failure)
        failed += bool(result.failures)
    print("%d of %d designs disagree" % (failed, len(designs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
