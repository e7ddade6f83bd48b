#!/usr/bin/env python3
"""The all-core table of tools/bench: per heavy operation our time with every thread beside
our single-threaded time from the same run (the speed-up), and beside each peer with its
own default threads; ratio is ours / the fastest peer. Peak memory (peak_mb, from the
benchmark's counter) is shown where a benchmark reports it, and the bytes moved per
second (gb_s) of the Bandwidth row: the machine's ceiling for a pass that streams whole
pictures, one thread against all.

Usage: all_cores_table.py SINGLE.json ALL_CORES.json
"""
import json
import sys
from collections import OrderedDict

SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(path):
    """{operation: {who: (ms, counters)}} from a benchmark JSON file's median rows."""
    out = OrderedDict()
    for r in json.load(open(path))["benchmarks"]:
        if r.get("aggregate_name") != "median":
            continue
        name = r["run_name"].removesuffix("/real_time")
        if "/threads:" in name:  # the per-count rows of OnThreads benchmarks
            continue
        op, _, who = name.rpartition("/")
        out.setdefault(op, {})[who] = (r["real_time"] * SCALE[r["time_unit"]], r)
    return out


def main():
    single, every = medians(sys.argv[1]), medians(sys.argv[2])
    print(f"{'operation':<22}{'ours 1t ms':>11}{'ours all ms':>12}{'speed-up':>9}  "
          f"{'best peer':<16}{'peer ms':>9}{'ratio':>7}{'peak MB':>9}  GB/s")
    for op, by in every.items():
        if "ours" not in by:
            continue
        ours, row = by["ours"]
        one = single.get(op, {}).get("ours")
        speedup = f"{one[0] / ours:>9.2f}" if one else f"{'-':>9}"
        peers = sorted((t, who) for who, (t, _) in by.items() if who != "ours")
        peak = f"{row['peak_mb']:>9.0f}" if "peak_mb" in row else f"{'-':>9}"
        first = f"{one[0]:>11.2f}" if one else f"{'-':>11}"
        if "gb_s" in row:
            before = f"{one[1]['gb_s']:.1f} -> " if one and "gb_s" in one[1] else ""
            peak += f"  {before}{row['gb_s']:.1f}"
        if peers:
            t, who = peers[0]
            print(f"{op:<22}{first}{ours:>12.2f}{speedup}  {who:<16}{t:>9.2f}{ours / t:>7.2f}{peak}")
        else:
            print(f"{op:<22}{first}{ours:>12.2f}{speedup}  {'-':<16}{'-':>9}{'-':>7}{peak}")


if __name__ == "__main__":
    main()
