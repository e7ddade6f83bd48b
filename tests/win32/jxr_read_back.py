#!/usr/bin/env python3
"""JPEG XR files written on Windows, read on the machine that runs wine.

Usage: jxr_read_back.py WINE IXWINTEST FOLDER
Runs the case JpegXrIsWrittenByJxrlib of IXWINTEST under WINE with IX_JXR_OUT=FOLDER,
then decodes every .wdp it left there with jxrlib's own decoder (JxrDecApp, Debian's
libjxr-tools) and Pillow, and compares the pixels and alpha with the picture the file was
made from (FOLDER/<name>.rgba). Exits 0 when every file gives its picture back exactly.
"""
import os
import pathlib
import shutil
import subprocess
import sys

from PIL import Image


def read_rgba(path):
    data = path.read_bytes()
    head, _, pixels = data.partition(b"\n")
    width, height = (int(v) for v in head.split())
    return width, height, pixels


def main():
    wine, program, folder = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    env = dict(os.environ, IX_JXR_OUT="Z:" + str(folder))
    run = subprocess.run([wine, program, "--case", "JpegXrIsWrittenByJxrlib"], env=env, check=False)
    if run.returncode != 0:
        print("the Windows case failed")
        return 1
    files = sorted(folder.glob("*.wdp"))
    if not files:
        print("the Windows case wrote no file")
        return 1
    failures = 0
    for wdp in files:
        tif = wdp.with_suffix(".tif")
        subprocess.run(["JxrDecApp", "-i", str(wdp), "-o", str(tif)], check=True, stdout=subprocess.DEVNULL)
        width, height, want = read_rgba(wdp.with_suffix(".rgba"))
        with Image.open(tif) as image:
            got = image.convert("RGBA")
        if got.size != (width, height) or got.tobytes() != want:
            print(f"{wdp.name}: JxrDecApp gives other pixels than the picture it was written from")
            failures += 1
        else:
            print(f"{wdp.name}: read back exactly by JxrDecApp")
    return 1 if failures else 0


sys.exit(main())
