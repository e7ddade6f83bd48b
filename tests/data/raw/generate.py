#!/usr/bin/env python3
"""Makes tiny.dng, a small camera raw file, written field by field as the DNG format
describes it (no Debian tool writes DNG): a 64 x 48 Bayer mosaic (RGGB, 16 bits a
sample, uncompressed) of four flat quadrants, red, green, blue and grey, with a colour
matrix that makes the camera's primaries those of sRGB. generate.sh has dcraw, an
independent raw decoder, decode it as the reference. Run from this folder."""
import struct

W, H = 64, 48
# Linear camera values of each quadrant (top-left, top-right, bottom-left, bottom-right).
quadrants = [(0.70, 0.08, 0.06), (0.10, 0.60, 0.12), (0.05, 0.10, 0.65), (0.35, 0.35, 0.35)]
white = 4095


def sample(x, y):
    r, g, b = quadrants[(y >= H // 2) * 2 + (x >= W // 2)]
    channel = (r, g, g, b)[(y % 2) * 2 + (x % 2)]  # RGGB
    return round(channel * white)


pixels = b"".join(struct.pack("<H", sample(x, y)) for y in range(H) for x in range(W))

# XYZ (D65) to linear sRGB: the camera sees sRGB's primaries.
matrix = [3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570]

entries = []  # (tag, type, values)
BYTE, ASCII, SHORT, LONG, RATIONAL, SRATIONAL = 1, 2, 3, 4, 5, 10


def ascii(text):
    return text.encode() + b"\0"


entries += [
    (254, LONG, [0]),
    (256, LONG, [W]),
    (257, LONG, [H]),
    (258, SHORT, [16]),
    (259, SHORT, [1]),
    (262, SHORT, [32803]),
    (271, ASCII, ascii("Synthetic")),
    (272, ASCII, ascii("Quadrants")),
    (273, LONG, [0]),  # filled in below
    (274, SHORT, [1]),
    (277, SHORT, [1]),
    (278, LONG, [H]),
    (279, LONG, [len(pixels)]),
    (284, SHORT, [1]),
    (33421, SHORT, [2, 2]),
    (33422, BYTE, [0, 1, 1, 2]),
    (50706, BYTE, [1, 4, 0, 0]),
    (50707, BYTE, [1, 1, 0, 0]),
    (50708, ASCII, ascii("Synthetic Quadrants")),
    (50714, LONG, [0]),
    (50717, LONG, [white]),
    (50721, SRATIONAL, [(round(v * 10000), 10000) for v in matrix]),
    (50728, RATIONAL, [(1, 1), (1, 1), (1, 1)]),
    (50778, SHORT, [21]),
]
entries.sort()

sizes = {BYTE: 1, ASCII: 1, SHORT: 2, LONG: 4, RATIONAL: 8, SRATIONAL: 8}


def pack_values(kind, values):
    if kind == ASCII:
        return values
    if kind == BYTE:
        return bytes(values)
    if kind == SHORT:
        return struct.pack("<%dH" % len(values), *values)
    if kind == LONG:
        return struct.pack("<%dI" % len(values), *values)
    if kind == RATIONAL:
        return b"".join(struct.pack("<II", *v) for v in values)
    return b"".join(struct.pack("<ii", *v) for v in values)


ifd_offset = 8
ifd_size = 2 + 12 * len(entries) + 4
extra_offset = ifd_offset + ifd_size
extra = b""
offsets = {}
for tag, kind, values in entries:
    data = pack_values(kind, values)
    if len(data) > 4:
        offsets[tag] = extra_offset + len(extra)
        extra += data + (b"\0" if len(data) % 2 else b"")
pixel_offset = extra_offset + len(extra)

ifd = struct.pack("<H", len(entries))
for tag, kind, values in entries:
    if tag == 273:
        values = [pixel_offset]
    data = pack_values(kind, values)
    count = len(values)
    field = struct.pack("<I", offsets[tag]) if len(data) > 4 else data.ljust(4, b"\0")
    ifd += struct.pack("<HHI", tag, kind, count) + field
ifd += struct.pack("<I", 0)

open("tiny.dng", "wb").write(b"II*\0" + struct.pack("<I", ifd_offset) + ifd + extra + pixels)
