#!/usr/bin/env python3
"""Runs one comparison of every method on the default functions and prints, per method, the
success rate and the expected running time at the gaps 1e-2 and 1e-6, as a Markdown table (the
README's).

The comparison is `sodrava-compare --methods all` with its defaults (the default functions,
15 runs, IT 2000, LT 10). The figures are recomputed from its raw runs (runs.csv, trials.csv and
the f* of summary.csv), pooled over all functions:

- success: a run whose best-so-far gap reaches the target;
- runtime: the trials, counted from 1, up to the first one whose best-so-far gap is at most the
  target, or all trials made for a run that never gets there;
- ERT: the sum of the runtimes of all runs divided by the number of successful runs.

Usage: reference_table.py [--compare PROGRAM] [--output DIR] [--from DIR...]
  --compare PROGRAM  the comparison tool (default: build/tools/sodrava-compare beside this folder)
  --output DIR       keep the comparison's folder there (default: a temporary folder)
  --from DIR...      print the table of comparison folders made before, pooled, without running
                     one
"""

import argparse
import csv
import pathlib
import subprocess
import sys
import tempfile

TARGETS = [(1e-2, "1e−2"), (1e-6, "1e−6")]


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file))


def table(folders):
    methods = []
    # Per target: (method, function, dim, run) -> (reached, runtime)
    runtimes = [{} for _ in TARGETS]
    for folder in folders:
        read_runs(pathlib.Path(folder), methods, runtimes)
    return rows_of(methods, runtimes)


def read_runs(folder, methods, runtimes):
    fstar = {(row["method"], row["function"], row["dim"]): float(row["fstar"])
             for row in read_rows(folder / "summary.csv")}
    for row in read_rows(folder / "runs.csv"):
        key = (row["method"], row["function"], row["dim"], row["run"])
        if row["method"] not in methods:
            methods.append(row["method"])
        for own in runtimes:
            own[key] = (False, int(row["trials"]))
    with open(folder / "trials.csv", newline="", encoding="utf-8") as file:
        for row in csv.DictReader(file):
            key = (row["method"], row["function"], row["dim"], row["run"])
            gap = float(row["best"]) - fstar[key[:3]]
            for (target, _), own in zip(TARGETS, runtimes):
                if not own[key][0] and gap <= target:
                    own[key] = (True, int(row["trial"]) + 1)


def rows_of(methods, runtimes):
    header = "| method | runs |"
    rule = "|---|---:|"
    for _, name in TARGETS:
        header += f" success rate at {name} | ERT at {name} (trials) |"
        rule += "---:|---:|"
    lines = [header, rule]
    for method in methods:
        line = None
        for own in runtimes:
            mine = [value for key, value in own.items() if key[0] == method]
            if line is None:
                line = f"| `{method}` | {len(mine)} |"
            successes = sum(1 for reached, _ in mine if reached)
            total = sum(trials for _, trials in mine)
            ert = "∞" if successes == 0 else str(round(total / successes))
            line += f" {successes / len(mine):.2f} | {ert} |"
        lines.append(line)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--compare", default=str(here / "build" / "tools" / "sodrava-compare"))
    parser.add_argument("--output")
    parser.add_argument("--from", dest="sources", nargs="+")
    arguments = parser.parse_args()
    if arguments.sources:
        print(table(arguments.sources))
        return 0
    with tempfile.TemporaryDirectory() as temporary:
        folder = arguments.output or str(pathlib.Path(temporary) / "comparison")
        done = subprocess.run([arguments.compare, "--methods", "all", "--output", folder,
                               "--quiet"], stdout=subprocess.DEVNULL)
        if done.returncode != 0:
            print(f"reference_table.py: {arguments.compare} ended with {done.returncode}",
                  file=sys.stderr)
            return 1
        print(table([folder]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
