#!/usr/bin/env python3
"""Prints the README's BBOB study table from a comparison folder: per method and dimension the
expected running time to the gap 1e-2 of each function group of COCO's bbob suite, as Markdown.

Within a group (separable f1-f5, moderate f6-f9, ill-conditioned f10-f14, multi-modal f15-f19,
weakly structured f20-f24) the runs of all its functions and instances are pooled as COCO pools
them: the ERT is the trials of all runs (up to the first whose best-so-far gap is at most 1e-2,
else all trials made) over the number of runs that got there, shown with successes/runs.

Usage: bbob_group_table.py [--target GAP] DIR [DIM...]   (DIR made by sodrava-compare
--functions bbob); the DIM "all" pools every dimension, and the best ERT of each group is then
shown in bold.
"""
import collections
import sys

GROUPS = {'separable': range(1, 6), 'moderate': range(6, 10), 'ill-conditioned': range(10, 15),
          'multi-modal': range(15, 20), 'weakly structured': range(20, 25)}
TARGET = 1e-2


def main(folder, dims, target=TARGET):
    fstar = {}
    with open(f'{folder}/comparison.txt') as plan:
        for line in plan:
            if line.startswith('function=bbob-f'):
                name, dim, value, instance = line[len('function='):].strip().split(',')
                fstar[(name, dim, instance)] = float(value)
    group_of = {f: g for g, functions in GROUPS.items() for f in functions}
    pooled = collections.defaultdict(lambda: [0, 0, 0])  # runtimes, successes, runs
    methods = []
    run, runtime, trials, reference = None, None, 0, 0.0

    def finish():
        if run is None:
            return
        method, function, _, dim, _ = run
        group = group_of[int(function[len('bbob-f'):])]
        for cell in pooled[(method, dim, group)], pooled[(method, 'all', group)]:
            cell[0] += trials if runtime is None else runtime
            cell[1] += runtime is not None
            cell[2] += 1

    with open(f'{folder}/trials.csv') as rows:
        if not next(rows).startswith('method,function,instance,dim,run,'):
            sys.exit('no instance column: not a comparison of BBOB functions')
        for row in rows:
            method, function, instance, dim, number, _, _, best = row.split(',')[:8]
            key = (method, function, instance, dim, number)
            if key != run:
                finish()
                run, runtime, trials = key, None, 0
                reference = fstar[(function, dim, instance)]
                if method not in methods:
                    methods.append(method)
            trials += 1
            if runtime is None and max(float(best) - reference, 0.0) <= target:
                runtime = trials
    finish()
    def ert(method, dim, group):
        runtimes, successes, _ = pooled[(method, dim, group)]
        return runtimes / successes if successes else float('inf')

    for dim in dims:
        # No method is the best of a group that none of them solved; tied ones are all bold.
        best = {group: min(ert(m, dim, group) for m in methods) for group in GROUPS}
        print(f'\nN = {dim}, ERT to the gap {target:g} (successes/runs):\n')
        print('| method | ' + ' | '.join(GROUPS) + ' |')
        print('|' + ' --- |' * (len(GROUPS) + 1))
        for method in methods:
            cells = []
            for group in GROUPS:
                runtimes, successes, runs = pooled[(method, dim, group)]
                text = (f'{runtimes / successes:.0f} ({successes}/{runs})' if successes
                        else f'∞ (0/{runs})')
                solved_best = successes and ert(method, dim, group) == best[group]
                cells.append(f'**{text}**' if dim == 'all' and solved_best else text)
            print(f'| {method} | ' + ' | '.join(cells) + ' |')


if __name__ == '__main__':
    arguments = sys.argv[1:]
    gap = TARGET
    if arguments[:1] == ['--target'] and len(arguments) > 1:
        gap = float(arguments[1])
        arguments = arguments[2:]
    if not arguments:
        sys.exit(__doc__)
    main(arguments[0], arguments[1:] or ['2', '3', '5', '10'], gap)
