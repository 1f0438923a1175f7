# SPDX-License-Identifier: MIT
"""An independent model of the smoothing filter, for checking quimbrell-calc --analyse.

Written from the circuit, not from the program: the design formulas of the
calculator in double arithmetic with single-precision storage, and the filter
solved by nodal analysis (Kirchhoff's current law at every capacitor node,
dense complex Gaussian elimination). The searches are brute force: dense
grids, then golden-section refinement.
"""

import cmath
import math
import struct


def single(x):
    """Rounds to single precision; OverflowError when it does not fit."""
    return struct.unpack("f", struct.pack("f", x))[0]


def design(a_in, a_out, u, i, f, m, n):
    """L (H), C (F), R (Ohm), resonant frequency (Hz), resonance warning; None on a fault."""
    try:
        a_in, a_out, u, i, f, m, n = (single(v) for v in (a_in, a_out, u, i, f, m, n))
        omega = single(2 * math.pi * f)
        k = single(a_in / a_out)
        q = single(math.exp(math.log(k) / n))
        r = single(u / i)
        l_q = 2 * r / ((q * q - 1) * omega)
        l = single(2 * r / ((m * m - 1) * m * omega)) if m > 1 else single(l_q)
        if l_q > l:
            l = single(l_q)
        c = single((q + 1) / (m * m * omega * omega * l))
        f0 = single(1 / (math.sqrt(l * c) * 2 * math.pi))
        warning = q <= 3 and not (0.5 * m * omega >= 1 / math.sqrt(l * c))
        return {"L": l, "C": c, "R": r, "f0": f0, "warning": warning}
    except (OverflowError, ZeroDivisionError, ValueError):
        return None


def solve(matrix, rhs):
    """Gaussian elimination with partial pivoting, complex."""
    size = len(rhs)
    a = [row[:] + [b] for row, b in zip(matrix, rhs)]
    for col in range(size):
        pivot = max(range(col, size), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(col + 1, size):
            factor = a[r][col] / a[col][col]
            if factor != 0:
                for c in range(col, size + 1):
                    a[r][c] -= factor * a[col][c]
    x = [0j] * size
    for r in range(size - 1, -1, -1):
        x[r] = (a[r][size] - sum(a[r][c] * x[c] for c in range(r + 1, size))) / a[r][r]
    return x


class Filter:
    """n links: series choke L with resistance rl, shunt capacitor C with its esr
    (and optionally a damping branch rd + cd across it); the load r across the
    last capacitor; an ideal 1 V source at the input."""

    def __init__(self, n, l, c, r, rl=0.0, esr=0.0, rd=None, cd=None):
        self.n, self.l, self.c, self.r, self.rl, self.esr, self.rd, self.cd = n, l, c, r, rl, esr, rd, cd

    def node_voltages(self, freq):
        w = 2 * math.pi * freq
        y_series = 1 / complex(self.rl, w * self.l)
        y_shunt = 1 / complex(self.esr, -1 / (w * self.c))
        if self.rd is not None:
            y_shunt += 1 / complex(self.rd, -1 / (w * self.cd))
        n = self.n
        matrix = [[0j] * n for _ in range(n)]
        rhs = [0j] * n
        for k in range(n):
            # current leaving node k through the choke on its left, the
            # choke on its right, its capacitor and (last node) the load
            matrix[k][k] += y_series + y_shunt
            if k == 0:
                rhs[k] += y_series * 1.0
            else:
                matrix[k][k - 1] -= y_series
            if k < n - 1:
                matrix[k][k] += y_series
                matrix[k][k + 1] -= y_series
            else:
                matrix[k][k] += 1 / self.r
        return solve(matrix, rhs)

    def gain(self, freq):
        return abs(self.node_voltages(freq)[-1])

    def stress(self, dc, amplitude, freq):
        """What the parts stand with dc volts and a ripple of the amplitude at
        freq at the input: the DC current dc / (r + n·rl) sets node k at
        dc − k·I·rl, the ripple adds its amplitude there. Returns the largest
        capacitor peak, the capacitors' ripple currents (rms) and the chokes'
        peak currents, from the source side."""
        w = 2 * math.pi * freq
        current = dc / (self.r + self.n * self.rl)
        nodes = self.node_voltages(freq)
        previous = [1.0] + nodes[:-1]
        peak = max(dc - (k + 1) * current * self.rl + amplitude * abs(v) for k, v in enumerate(nodes))
        capacitor = [amplitude * abs(v / complex(self.esr, -1 / (w * self.c))) / math.sqrt(2) for v in nodes]
        choke = [current + amplitude * abs((p - v) / complex(self.rl, w * self.l)) for p, v in zip(previous, nodes)]
        return peak, capacitor, choke

    def decay_times(self, lo, hi):
        """For every peak of |H| above 0 dB from lo to hi: how long its
        oscillation takes to fall by e, 1/σ of the pole σ ± jω behind it, from
        the width of |H|² at its top (|H|² ≈ A / ((ω − ω_d)² + σ²) there)."""
        times = []
        for freq, _ in peaks(self, lo, hi, per_decade=250)[0]:
            top = self.gain(freq) ** 2
            h = 1e-4
            while h > 1e-9 and min(self.gain(freq * (1 + h)), self.gain(freq * (1 - h))) ** 2 < 0.999 * top:
                h /= 4
            curvature = (self.gain(freq * (1 + h)) ** 2 - 2 * top + self.gain(freq * (1 - h)) ** 2) / (freq * h) ** 2
            if curvature < 0:
                times.append(1 / (2 * math.pi * math.sqrt(-2 * top / curvature)))
        return times

    def lowest_resonance(self):
        """The lowest resonance of the lossless ladder, 2·f1·sin(π / (2(2n + 1)))."""
        return 2 * math.sin(math.pi / (2 * (2 * self.n + 1))) / (2 * math.pi * math.sqrt(self.l * self.c))


def golden_max(func, lo, hi, iterations=80):
    """Maximum of a unimodal function on [lo, hi]: (x, value)."""
    ratio = (math.sqrt(5) - 1) / 2
    a, b = lo, hi
    x1, x2 = b - ratio * (b - a), a + ratio * (b - a)
    f1, f2 = func(x1), func(x2)
    for _ in range(iterations):
        if f1 < f2:
            a, x1, f1 = x1, x2, f2
            x2 = a + ratio * (b - a)
            f2 = func(x2)
        else:
            b, x2, f2 = x2, x1, f1
            x1 = b - ratio * (b - a)
            f1 = func(x1)
        if b - a < 1e-12 * abs(a):
            break
    return (x1, f1) if f1 >= f2 else (x2, f2)


def peaks(filt, lo, hi, per_decade=4000):
    """Local maxima of |H| above 0 dB and the highest |H|, on a dense log grid
    refined by golden section: ([(freq, dB)], (freq, dB))."""
    count = int(math.log10(hi / lo) * per_decade) + 1
    freqs = [lo * (hi / lo) ** (j / (count - 1)) for j in range(count)]
    gains = [filt.gain(fr) for fr in freqs]
    found = []
    for j in range(1, count - 1):
        if gains[j] > gains[j - 1] and gains[j] >= gains[j + 1]:
            x, g = golden_max(lambda t: filt.gain(math.exp(t)), math.log(freqs[j - 1]), math.log(freqs[j + 1]))
            if g > 1:
                found.append((math.exp(x), 20 * math.log10(g)))
    best = max(range(count), key=lambda j: gains[j])
    highest = (freqs[best], 20 * math.log10(gains[best]))
    for fr, db in found:
        if db > highest[1]:
            highest = (fr, db)
    return found, highest


def correction_factor(make_filter, freq, amplitude, target, per_decade=1000):
    """Smallest k >= 1 such that the ripple meets the target for every factor
    from k up to 1000 (None when even 1000 does not): a dense scan, every
    local maximum of it refined (a narrow resonance can lie between two
    samples), then bisection on the last crossing."""
    ripple = lambda k: amplitude * make_filter(k).gain(freq)
    count = 3 * per_decade + 1
    ks = [1000 ** (j / (count - 1)) for j in range(count)]
    values = [ripple(k) for k in ks]
    if values[-1] > target:
        return None
    above = [k for k, v in zip(ks, values) if v > target]
    for j in range(1, count - 1):
        if values[j] > values[j - 1] and values[j] >= values[j + 1]:
            t, v = golden_max(lambda t: ripple(math.exp(t)), math.log(ks[j - 1]), math.log(ks[j + 1]))
            if v > target:
                above.append(math.exp(t))
    if not above:
        return 1.0
    lo = max(above)
    hi = min(k for k in ks if k > lo)
    for _ in range(100):
        mid = math.sqrt(lo * hi)
        if ripple(mid) > target:
            lo = mid
        else:
            hi = mid
    return hi


# The usual voltage ratings of aluminium electrolytic capacitors.
RATINGS = [6.3, 10, 16, 25, 35, 50, 63, 80, 100, 160, 200, 250, 315, 350, 400, 450, 500, 630, 800, 1000]


def capacitor_rating(voltage):
    """The smallest rating not below the voltage; None above 1000 V."""
    return next((r for r in RATINGS if r >= voltage), None)


E_SERIES = {
    "E6": [10, 15, 22, 33, 47, 68],
    "E12": [10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82],
    "E24": [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91],
}


def standard_value(x, series):
    """The smallest series value >= x, by exact decimal comparison."""
    from decimal import Decimal
    from fractions import Fraction

    exact = Fraction(x)
    exponent = Decimal(x).adjusted() - 1
    while True:
        for mantissa in E_SERIES[series]:
            value = Fraction(mantissa) * Fraction(10) ** exponent
            if value >= exact:
                return value
        exponent += 1


def tolerance_factors(lo, hi):
    """The 9 factors 1 + (lo + (hi - lo)·i/8)/100 of a tolerance range in percent."""
    return [1 + (lo + (hi - lo) * i / 8) / 100 for i in range(9)]


def worst_ripple(make_filter, freq, amplitude, c_range=(-20, 20), l_range=(-10, 10)):
    """The largest ripple over the 9 x 9 grid of capacitance and inductance
    factors: (ripple, capacitance factor, inductance factor).
    make_filter(kc, kl) builds the filter with every C x kc and every L x kl."""
    best = None
    for kc in tolerance_factors(*c_range):
        for kl in tolerance_factors(*l_range):
            ripple = amplitude * make_filter(kc, kl).gain(freq)
            if best is None or ripple > best[0]:
                best = (ripple, kc, kl)
    return best



def no_load_voltage(u, m):
    """The peak of the m-pulse rectified sine whose mean is u."""
    if m < 2:
        return math.pi * u
    return math.pi / (m * math.sin(math.pi / m)) * u


def bleeder_resistance(l, m, f):
    """The largest load resistance that keeps the choke current of an m-phase
    rectifier continuous with the inductance l (None for one phase): the load
    for which l is the critical inductance 2R / ((m² - 1)·m·ω)."""
    if m < 2:
        return None
    return l * (m * m - 1) * m * (2 * math.pi * f) / 2


def series_values_from(x, series, count):
    """The first `count` series values >= x, ascending, as floats."""
    values, value = [], standard_value(x, series)
    while len(values) < count:
        values.append(float(value))
        value = _next_series_value(value, series)
    return values


def _next_series_value(value, series):
    from fractions import Fraction

    mantissas = E_SERIES[series]
    exponent = 0
    scaled = value
    while scaled >= 100:
        scaled /= 10
        exponent += 1
    while scaled < 10:
        scaled *= 10
        exponent -= 1
    index = mantissas.index(int(scaled))
    if index + 1 < len(mantissas):
        return Fraction(mantissas[index + 1]) * Fraction(10) ** exponent
    return Fraction(mantissas[0]) * Fraction(10) ** (exponent + 1)


def stepped_standard(make_filter, l, c, series, freq, amplitude, target, steps=6):
    """The standard values that meet the target in the worst case: for each
    inductance step 0..steps the capacitance steps 0..steps, the first pair
    that does it; else the unstepped pair. (l, c, worst, meets)."""
    ls = series_values_from(l, series, steps + 1)
    cs = series_values_from(c, series, steps + 1)
    for lv in ls:
        for cv in cs:
            worst = worst_ripple(lambda kc, kl: make_filter(lv * kl, cv * kc), freq, amplitude)
            if worst[0] <= target:
                return lv, cv, worst[0], True
    worst = worst_ripple(lambda kc, kl: make_filter(ls[0] * kl, cs[0] * kc), freq, amplitude)
    return ls[0], cs[0], worst[0], False
