#!/usr/bin/env python3
"""Decodes a picture file with Pillow, an independent decoder, for the codec tests.

Usage: pil_decode.py INPUT OUTPUT
Writes OUTPUT as "W H\\n" followed by W*H RGBA pixels, top row first. Exits 2 when
Pillow cannot read the file, 3 when Pillow is not installed.
"""
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(3)


def main():
    source, target = sys.argv[1], sys.argv[2]
    try:
        with Image.open(source) as image:
            image.load()
            rgba = image.convert("RGBA")
    except Exception as error:  # any refusal: the caller only needs to know it failed
        print(error, file=sys.stderr)
        sys.exit(2)
    with open(target, "wb") as out:
        out.write(b"%d %d\n" % rgba.size)
        out.write(rgba.tobytes())


main()
