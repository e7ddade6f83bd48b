#!/usr/bin/python3
"""Colour reduction to 256 colours by Pillow's quantizers, beside ours, on the same picture.

Pillow's quantizers (median cut, maximum coverage, fast octree and, when Pillow was built
with it, libimagequant) are C code reached only through Python, so they cannot sit in
ixbench itself. This script makes the same 4000 x 3000 photo-like picture as
bench/BenchPictures.h (PhotoLike, seed 1: the same formulas, the same integer hash and
truncation), runs each quantizer without dithering, as Reduce256/ours does, and prints
median time and PSNR. Given ixbench's JSON output, it puts our median and PSNR beside
each row in the table format of tools/bench.

    bench/pillow_quantize.py [build/linux/bench/ixbench.json]
"""
import json
import statistics
import sys
import time

import numpy as np
from PIL import Image, features

WIDTH, HEIGHT, SEED = 4000, 3000, 1
REPETITIONS = 5
# A quantizer that takes long (maximum coverage: a minute on a loaded machine) is repeated
# only while the runs so far took less than this.
TIME_BUDGET_S = 15


def hash32(v):
    v = v.astype(np.uint32)
    v ^= v >> np.uint32(16)
    v *= np.uint32(0x7FEB352D)
    v ^= v >> np.uint32(15)
    v *= np.uint32(0x846CA68B)
    v ^= v >> np.uint32(16)
    return v


def photo_like(width, height, seed):
    """bench::PhotoLike: smooth colour fields with fine noise, as RGB rows."""
    y, x = np.mgrid[0:height, 0:width]
    u, v = x / width, y / height
    mixed = (x.astype(np.uint32) * np.uint32(73856093)) ^ (y.astype(np.uint32) * np.uint32(19349663)) ^ np.uint32(seed)
    noise = (hash32(mixed) & np.uint32(15)).astype(np.int32) - 8
    r = 120 + 90 * np.sin(6.0 * u + seed) * np.cos(4.0 * v)
    g = 110 + 80 * np.sin(5.0 * v + 2.0 * u)
    b = 100 + 70 * np.cos(7.0 * u * v + seed)

    def q(c):  # static_cast<int> truncates toward zero, then the noise, then the clamp
        return np.clip(np.trunc(c).astype(np.int32) + noise, 0, 255).astype(np.uint8)

    return np.dstack([q(r), q(g), q(b)])


def psnr(a, b):
    mse = np.mean((a.astype(np.int32) - b.astype(np.int32)) ** 2)
    return 99.0 if mse == 0 else 10 * np.log10(255.0 * 255.0 / mse)


def ours_from(path):
    """Our median time (ms) and PSNR of Reduce256 from ixbench's JSON output."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("aggregate_name") == "median" and run["run_name"].startswith("Reduce256/ours"):
            return run["real_time"] * scale[run["time_unit"]], run.get("psnr")
    return None, None


def main():
    pixels = photo_like(WIDTH, HEIGHT, SEED)
    picture = Image.fromarray(pixels, "RGB")
    methods = [("pillow-mediancut", Image.Quantize.MEDIANCUT), ("pillow-maxcoverage", Image.Quantize.MAXCOVERAGE),
               ("pillow-fastoctree", Image.Quantize.FASTOCTREE)]
    if features.check("libimagequant"):
        methods.append(("pillow-imagequant", Image.Quantize.LIBIMAGEQUANT))
    ours_ms, ours_psnr = ours_from(sys.argv[1]) if len(sys.argv) > 1 else (None, None)
    print(f"{'operation':<22}{'ours ms':>10}  {'peer':<20}{'peer ms':>10}{'ratio':>8}  notes")
    for name, method in methods:
        times = []
        while len(times) < REPETITIONS and sum(times) < TIME_BUDGET_S * 1e3:
            start = time.perf_counter()
            result = picture.quantize(256, method=method, dither=Image.Dither.NONE)
            times.append((time.perf_counter() - start) * 1e3)
        peer_ms = statistics.median(times)
        quality = psnr(pixels, np.asarray(result.convert("RGB")))
        ours = f"{ours_ms:>10.2f}" if ours_ms else f"{'-':>10}"
        ratio = f"{ours_ms / peer_ms:>8.2f}" if ours_ms else f"{'-':>8}"
        notes = (f"psnr {ours_psnr:.3g}; " if ours_psnr else "") + f"psnr {quality:.3g}"
        print(f"{'Reduce256':<22}{ours}  {name:<20}{peer_ms:>10.2f}{ratio}  {notes}")


if __name__ == "__main__":
    main()
