#!/usr/bin/python3
"""Times a peer LP-tau (Sobol) generator: scipy.stats.qmc.Sobol without scrambling.

Prints the peer's throughput; given the shipped generator's throughput (--ours, points per
second, as sodrava_bench measures it), also that one and their ratio. Needs Debian's
python3-scipy (scripts/install-deps installs it).
"""

import argparse
import statistics
import sys
import timeit
import warnings


def median_seconds(action, repeat):
    """The median time of one call, over repeat batches of about 50 ms each."""
    action()
    once = min(timeit.repeat(action, number=1, repeat=3))
    number = max(1, int(0.05 / max(once, 1e-9)))
    return statistics.median(timeit.repeat(action, number=number, repeat=repeat)) / number


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--points", type=int, default=15000)
    parser.add_argument("--dimensions", type=int, default=20)
    parser.add_argument("--ours", type=float, help="LpTauPoint points per second")
    parser.add_argument("--repeat", type=int, default=11)
    arguments = parser.parse_args()

    try:
        from scipy.stats import qmc
    except ImportError as error:
        print(f"  peer_sobol: scipy is missing ({error})")
        return 1
    # A count that is not a power of two costs Sobol's balance, not its speed.
    warnings.simplefilter("ignore")
    d, n = arguments.dimensions, arguments.points

    # What a user of the peer does for a sequence: build the engine and draw the points. The
    # shipped generator's own set-up (its table read once per run) is outside its figure too,
    # so the drawing alone is shown beside it.
    def build_and_draw():
        qmc.Sobol(d=d, scramble=False).random(n)

    engine = qmc.Sobol(d=d, scramble=False)

    def draw():
        engine.reset()
        engine.random(n)

    whole = median_seconds(build_and_draw, arguments.repeat)
    drawing = median_seconds(draw, arguments.repeat)
    peer = n / whole

    print(f"  scipy.stats.qmc.Sobol(d={d}, scramble=False).random({n}): {whole * 1e3:.3f} ms, "
          f"drawing alone {drawing * 1e3:.3f} ms")
    print(f"  scipy points per second: {peer:.0f}")
    print(f"  scipy points per second, drawing alone: {n / drawing:.0f}")
    if arguments.ours:
        print(f"  LpTauPoint points per second: {arguments.ours:.0f}")
        print(f"  ratio LpTauPoint / scipy: {arguments.ours / peer:.2f} "
              f"(drawing alone: {arguments.ours * drawing / n:.2f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
