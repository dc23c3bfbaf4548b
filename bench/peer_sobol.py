#!/usr/bin/python3
"""Times a peer LP-tau (Sobol) generator: scipy.stats.qmc.Sobol without scrambling.

Prints the peer's throughput; given the shipped generator's throughput (--ours, points per
second, as sodrava_bench measures it), also that one and their ratio. Debian's python3-scipy.
"""

import argparse
import sys
import timeit
import warnings


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--points", type=int, default=15000)
    parser.add_argument("--dimensions", type=int, default=20)
    parser.add_argument("--ours", type=float, help="LpTauPoint points per second")
    parser.add_argument("--repeat", type=int, default=20)
    arguments = parser.parse_args()

    try:
        from scipy.stats import qmc
    except ImportError as error:
        print(f"peer_sobol: scipy is missing ({error}); scripts/install-deps installs it")
        return 1
    # A count that is not a power of two costs Sobol's balance, not its speed.
    warnings.simplefilter("ignore")

    # The engine is built once and rewound before each draw: only the generation is timed, the
    # stricter comparison, as LpTauPoint has no set-up of its own to count.
    engine = qmc.Sobol(d=arguments.dimensions, scramble=False)

    def generate():
        engine.reset()
        engine.random(arguments.points)

    # The fastest of many repetitions, after a few warm-ups.
    timeit.repeat(generate, number=1, repeat=3)
    runs = max(1, int(0.05 / max(min(timeit.repeat(generate, number=1, repeat=3)), 1e-9)))
    seconds = min(timeit.repeat(generate, number=runs, repeat=arguments.repeat)) / runs
    peer = arguments.points / seconds

    print(f"  scipy.stats.qmc.Sobol(d={arguments.dimensions}, scramble=False), "
          f"{arguments.points} points: {seconds * 1e3:.3f} ms")
    print(f"  scipy points per second: {peer:.0f}")
    if arguments.ours:
        print(f"  LpTauPoint points per second: {arguments.ours:.0f}")
        print(f"  ratio LpTauPoint / scipy: {arguments.ours / peer:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
