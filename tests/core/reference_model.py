#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An independent model of the engine's arithmetic, for deriving the figures
the engine tests expect. It shares no code with the engine: every operation
is done in exact rational arithmetic and then rounded to nearest, ties to
even, to the precision the engine stores it in (single 24, double 53,
extended 64 significand bits). Square root, logarithm and exponential are
taken to 80 decimal digits first. Subnormals are not modelled; a stored
value beyond the single-precision range is marked, and the run goes on.

  reference_model.py design A_in A_out U I f m n
      the single-precision values of one design and whether the resonance
      test warns; --unstored-r forms 2R from U / I before it is stored
  reference_model.py digits TEXT
      the extended value of a digit string accumulated digit by digit
      (times ten, then plus the digit, each rounded), and the extended
      value nearest to it
"""
from decimal import Decimal, getcontext
from fractions import Fraction
import sys

getcontext().prec = 80


def rounded(x, bits):
    x = Fraction(x)
    if x == 0:
        return x
    magnitude = abs(x)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    while Fraction(2) ** exponent > magnitude:
        exponent -= 1
    while Fraction(2) ** (exponent + 1) <= magnitude:
        exponent += 1
    scale = Fraction(2) ** (bits - 1 - exponent)
    scaled = magnitude * scale
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return (1 if x > 0 else -1) * whole / scale


def single(x): return rounded(x, 24)
def double(x): return rounded(x, 53)
def ext(x): return rounded(x, 64)
def decimal(x): return Decimal(x.numerator) / Decimal(x.denominator)
def sqrt(x): return ext(Fraction(decimal(x).sqrt()))
def ln(x): return ext(Fraction(decimal(x).ln()))
def exp(x): return ext(Fraction(decimal(x).exp()))


TWO_PI = double(Fraction(Decimal("6.28318530717958647692528676655900576839")))
SINGLE_OVERFLOW = Fraction(2) ** 128 - Fraction(2) ** 103
POINT_SIX = double(Fraction(Decimal("0.6")))


def design(texts, unstored_r=False):
    a_in, a_out, u, i, f, m, n = (single(Fraction(Decimal(t))) for t in texts)
    wire = single(ext(POINT_SIX * sqrt(double(i))))
    omega = single(ext(TWO_PI * f))
    k = single(ext(a_in / a_out))
    q = single(exp(double(ext(ln(k) * ext(1 / n)))))
    r_unstored = ext(u / i)
    r = single(r_unstored)
    twice_r = ext(2 * (r_unstored if unstored_r else r))
    l_q = ext(twice_r / ext(ext(ext(q * q) - 1) * omega))
    if m > 1:
        l = single(ext(twice_r / ext(ext(ext(ext(m * m) - 1) * m) * omega)))
    else:
        l = single(l_q)
    if l_q > l:
        l = single(l_q)
    c = single(ext((q + 1) / ext(ext(ext(ext(m * m) * omega) * omega) * l)))
    root_lc = sqrt(double(ext(l * c)))
    resonant = single(ext(1 / ext(root_lc * TWO_PI)))
    warning = q <= 3 and not ext(ext(Fraction(1, 2) * m) * omega) >= ext(1 / root_lc)
    values = [("Wire_diameter mm", wire), ("Total_smoothing", k), ("Link_smoothing", q),
              ("L H", l), ("C F", c), ("Resonant_frequency Hz", resonant), ("Load_resistance Ohm", r),
              ("Min_inductance mH", single(ext(l * 1000))), ("Min_capacitance uF", single(ext(c * 1000000)))]
    for name, value in values:
        beyond = abs(value) >= SINGLE_OVERFLOW
        print(f"{name:22} {float(value):.9g}" + ("  beyond single precision" if beyond else ""))
    print("resonance warning" if warning else "no resonance warning")


def digits(text):
    value = Fraction(0)
    for digit in text:
        value = ext(ext(value * 10) + int(digit))
    print("accumulated", value)
    print("nearest    ", ext(Fraction(int(text))))


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[:1] == ["design"] and len(arguments) in (8, 9):
        design([a for a in arguments[1:] if a != "--unstored-r"], "--unstored-r" in arguments)
    elif arguments[:1] == ["digits"] and len(arguments) == 2:
        digits(arguments[1])
    else:
        sys.exit(__doc__)
