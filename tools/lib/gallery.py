#!/usr/bin/env python3
"""The gallery's pictures: the blend sheet, and the check that docs/images/gallery is current.

Usage: gallery.py sheet DIR                  tiles DIR/blend-NN-NAME.png into DIR/blend-sheet.png
       gallery.py check FRESH COMMITTED      fails when a picture the gallery made is missing
                                             from COMMITTED or differs from it, or COMMITTED
                                             holds one the gallery no longer makes
       gallery.py update FRESH COMMITTED     copies the pictures the documentation shows

FRESH is the --out folder of a play of examples/gallery.ixs. The documentation shows the
picture before (before.png), one per action (ixNAME.png) and the sheet; the 38 single
blend pictures only feed the sheet. Pictures are compared by their RGB pixels, so another
PNG encoder's bytes do not count as a change. Needs only the standard library.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_pictures import read_png, write_png  # noqa: E402

COLUMNS, GAP, BACKGROUND = 8, 2, b"\xff\xff\xff"


def shown(folder):
    """The pictures of FOLDER that the documentation shows."""
    return sorted(n for n in os.listdir(folder)
                  if n.endswith(".png") and not n.endswith(".diff.png")
                  and (n == "before.png" or n == "blend-sheet.png" or n.startswith("ix")))


def halve(width, height, pixels):
    """Each 2x2 block averaged into one pixel (a trailing odd row or column is dropped)."""
    out = []
    for y in range(0, height - 1, 2):
        for x in range(0, width - 1, 2):
            block = (pixels[y * width + x], pixels[y * width + x + 1], pixels[(y + 1) * width + x],
                     pixels[(y + 1) * width + x + 1])
            out.append(bytes((sum(p[c] for p in block) + 2) // 4 for c in range(3)))
    return out


def sheet(folder):
    names = sorted(n for n in os.listdir(folder) if n.startswith("blend-") and n[6:8].isdigit())
    if not names:
        raise SystemExit(f"{folder}: no blend pictures")
    pictures = [read_png(os.path.join(folder, n)) for n in names]
    w, h = pictures[0][0], pictures[0][1]
    if any((p[0], p[1]) != (w, h) for p in pictures):
        raise SystemExit(f"{folder}: the blend pictures differ in size")
    # Half size: 38 full pictures would make a sheet too large to keep in the repository.
    pictures = [(w // 2, h // 2, halve(w, h, p[2])) for p in pictures]
    w, h = w // 2, h // 2
    rows = (len(pictures) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * w + (COLUMNS + 1) * GAP, rows * h + (rows + 1) * GAP
    pixels = [BACKGROUND] * (width * height)
    for i, (_, _, p) in enumerate(pictures):
        left = GAP + (i % COLUMNS) * (w + GAP)
        top = GAP + (i // COLUMNS) * (h + GAP)
        for y in range(h):
            start = (top + y) * width + left
            pixels[start:start + w] = p[y * w:(y + 1) * w]
    write_png(os.path.join(folder, "blend-sheet.png"), width, height, pixels)


def check(fresh, committed):
    made = shown(fresh)
    kept = shown(committed) if os.path.isdir(committed) else []
    faults = [f"{n}: missing from {committed}" for n in made if n not in kept]
    faults += [f"{n}: the gallery no longer makes it" for n in kept if n not in made]
    for n in made:
        if n in kept and read_png(os.path.join(fresh, n)) != read_png(os.path.join(committed, n)):
            faults.append(f"{n}: stale (the gallery now draws it otherwise)")
    for f in faults:
        print(f)
    if faults:
        print(f"update with: tools/lib/gallery.py update {fresh} {committed}")
    return 1 if faults else 0


def update(fresh, committed):
    os.makedirs(committed, exist_ok=True)
    for n in shown(committed):
        os.remove(os.path.join(committed, n))
    for n in shown(fresh):
        shutil.copyfile(os.path.join(fresh, n), os.path.join(committed, n))
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "sheet":
        sheet(argv[2])
        return 0
    if len(argv) == 4 and argv[1] in ("check", "update"):
        return (check if argv[1] == "check" else update)(argv[2], argv[3])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
