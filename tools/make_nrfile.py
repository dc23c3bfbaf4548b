#!/usr/bin/env python3
"""Writes the sequence data file nrfile.txt: LP-tau direction numbers, then generator seeds.

Direction numbers: Sobol's construction for 20 dimensions and 20 bit positions. Line r (0 to 19)
holds m(r+1) of dimensions 0 to 19, each an odd integer below 2^(r+1). Dimension 0 has m(k) = 1;
dimensions 1 to 19 follow the primitive polynomials and initial values of POLYNOMIALS with the
recurrence
    m(k) = 2 a1 m(k-1) ^ 4 a2 m(k-2) ^ ... ^ 2^(s-1) a(s-1) m(k-s+1) ^ 2^s m(k-s) ^ m(k-s),
a1 .. a(s-1) being the bits of the coefficient code a from the most significant.

Seeds: the 15 values of the additive generator, oldest first, are the fractional parts of the
square roots of the first 15 primes (2, 3, 5, ..., 47), as doubles, written in the shortest form
that reads back to the same double.

Usage: make_nrfile.py [OUTPUT]   (default: data/nrfile.txt beside this folder)
"""

import math
import pathlib
import sys

DIMENSIONS = 20
BITS = 20

# (degree s, coefficient code a, initial m(1) .. m(s)) for dimensions 1 to 19.
POLYNOMIALS = [
    (1, 0, [1]),
    (2, 1, [1, 3]),
    (3, 1, [1, 3, 1]),
    (3, 2, [1, 1, 1]),
    (4, 1, [1, 1, 3, 3]),
    (4, 4, [1, 3, 5, 13]),
    (5, 2, [1, 1, 5, 5, 17]),
    (5, 4, [1, 1, 5, 5, 5]),
    (5, 7, [1, 1, 7, 11, 19]),
    (5, 11, [1, 1, 5, 1, 1]),
    (5, 13, [1, 1, 1, 3, 11]),
    (5, 14, [1, 3, 5, 5, 31]),
    (6, 1, [1, 3, 3, 9, 7, 49]),
    (6, 13, [1, 1, 1, 15, 21, 21]),
    (6, 16, [1, 3, 1, 13, 27, 49]),
    (6, 19, [1, 1, 1, 15, 7, 5]),
    (6, 22, [1, 3, 1, 15, 13, 25]),
    (6, 25, [1, 1, 5, 5, 19, 61]),
    (7, 1, [1, 3, 7, 11, 23, 15, 103]),
]

PRIMES = [2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47]


def direction_column(degree, code, initial):
    """m(1) .. m(BITS) of one dimension."""
    m = list(initial)
    for k in range(degree, BITS):  # m[k] is m(k+1)
        value = m[k - degree] ^ (m[k - degree] << degree)
        for q in range(1, degree):
            if (code >> (degree - 1 - q)) & 1:
                value ^= m[k - q] << q
        m.append(value)
    return m[:BITS]


def direction_table():
    columns = [[1] * BITS] + [direction_column(*p) for p in POLYNOMIALS]
    assert len(columns) == DIMENSIONS
    for column in columns:
        for r, value in enumerate(column):
            assert value % 2 == 1 and value < 2 ** (r + 1), (r, value)
    return [[columns[c][r] for c in range(DIMENSIONS)] for r in range(BITS)]


def seeds():
    return [math.sqrt(p) % 1.0 for p in PRIMES]


def main():
    here = pathlib.Path(__file__).resolve().parent
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "data" / "nrfile.txt"
    lines = [" ".join(str(v) for v in row) for row in direction_table()]
    lines += [repr(s) for s in seeds()]
    output.write_text("\n".join(lines) + "\n", encoding="ascii", newline="\n")


if __name__ == "__main__":
    main()
