#!/usr/bin/env python3
"""Makes the Windows metafile fixtures, written record by record as the formats describe
them (no Debian tool writes WMF). Run from this folder; the files are committed.

shapes.wmf (placeable, 96 units an inch) and shapes-bare.wmf (no placeable header, its
size from the window extent) draw on a 200 x 100 window: a red rectangle over
x 10..109, y 10..59 and a green ellipse in x 130..189, y 20..89, both without outline.
bitmap.emf holds only a bitmap record: a 2 x 2 DIB (red, white / blue, green) stretched
over its 40 x 20 bounds. generate.sh makes the fig2dev fixture."""
import struct


def record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dH" % len(words), *[w & 0xFFFF for w in words])


def colour(r, g, b):
    v = r | g << 8 | b << 16
    return [v & 0xFFFF, v >> 16]


def offsets(data):
    at = 0
    while at < len(data):
        yield at
        at += struct.unpack_from("<I", data, at)[0] * 2


records = b"".join([
    record(0x020B, 0, 0),                       # SETWINDOWORG y, x
    record(0x020C, 100, 200),                   # SETWINDOWEXT y, x
    record(0x02FA, 5, 0, 0, *colour(0, 0, 0)),  # CREATEPENINDIRECT PS_NULL -> object 0
    record(0x012D, 0),                          # SELECTOBJECT
    record(0x02FC, 0, *colour(255, 0, 0), 0),   # CREATEBRUSHINDIRECT solid red -> object 1
    record(0x012D, 1),
    record(0x041B, 60, 110, 10, 10),            # RECTANGLE bottom, right, top, left
    record(0x02FC, 0, *colour(0, 255, 0), 0),   # solid green -> object 2
    record(0x012D, 2),
    record(0x0418, 90, 190, 20, 130),           # ELLIPSE bottom, right, top, left
    record(0x0000),                             # EOF
])
words = (18 + len(records)) // 2
max_record = max(struct.unpack_from("<I", records, i)[0] for i in offsets(records))
header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 3, max_record, 0)
open("shapes-bare.wmf", "wb").write(header + records)

placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 200, 100, 96, 0)
checksum = 0
for (w,) in struct.iter_unpack("<H", placeable):
    checksum ^= w
open("shapes.wmf", "wb").write(placeable + struct.pack("<H", checksum) + header + records)


# An enhanced metafile of one EMR_STRETCHDIBITS record.
def emf_header(bounds, size, records_count, handles=1):
    # The frame (0.01 mm) is the bounds on the 1024 x 768 pixel, 320 x 240 mm reference device.
    frame = [round(v * 100 * 320 / 1024) for v in (bounds[0], bounds[1], bounds[2] + 1, bounds[3] + 1)]
    fields = struct.pack("<II4i4iIIIIHHIII2i2i", 1, 88, *bounds, *frame, 0x464D4520, 0x10000, size,
                         records_count, handles, 0, 0, 0, 0, 1024, 768, 320, 240)
    return fields


dib_header = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
bits = bytes([255, 0, 0, 0, 255, 0, 0, 0,  # bottom row: blue, green
              0, 0, 255, 255, 255, 255, 0, 0])  # top row: red, white
stretch = struct.pack("<II4iiiiiiiIIIIIIii", 81, 80 + 40 + 16, 10, 20, 49, 39, 10, 20, 0, 0, 2, 2, 80, 40, 120, 16,
                      0, 0x00CC0020, 40, 20) + dib_header + bits
eof = struct.pack("<IIIII", 14, 20, 0, 0, 20)
body = stretch + eof
open("bitmap.emf", "wb").write(emf_header((10, 20, 49, 39), 88 + len(body), 3) + body)
