#!/usr/bin/env python3
"""Makes the metafile fixtures, written record by record as the formats describe
them (no Debian tool writes WMF). Run from this folder; the files are committed.

shapes.wmf (placeable, 96 units an inch) and shapes-bare.wmf (no placeable header, its
size from the window extent) draw on a 200 x 100 window: a red rectangle over
x 10..109, y 10..59 and a green ellipse in x 130..189, y 20..89, both without outline.
bitmap.emf holds only a bitmap record: a 2 x 2 DIB (red, white / blue, green) stretched
over its 40 x 20 bounds. generate.sh makes the fig2dev fixture."""
import math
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


# records.emf: the drawing records of our own player, record by record, on a 200 x 150
# picture (bounds 0..199, 0..149). GDI under wine is the reference (emf-gdi/*.png, made
# by the Windows test build, see generate.sh).
def rec(kind, payload=b""):
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def rgb(r, g, b):
    return r | g << 8 | b << 16


def points16(pts):
    return struct.pack("<%dh" % (2 * len(pts)), *[v for p in pts for v in p])


def points32(pts):
    return struct.pack("<%di" % (2 * len(pts)), *[v for p in pts for v in p])


def poly16(kind, pts):
    return rec(kind, struct.pack("<4iI", 0, 0, 0, 0, len(pts)) + points16(pts))


def poly32(kind, pts):
    return rec(kind, struct.pack("<4iI", 0, 0, 0, 0, len(pts)) + points32(pts))


def polypoly16(kind, polys):
    flat = [p for poly in polys for p in poly]
    return rec(kind, struct.pack("<4iII", 0, 0, 0, 0, len(polys), len(flat)) +
               struct.pack("<%dI" % len(polys), *[len(p) for p in polys]) + points16(flat))


def u32(kind, v=None):
    return rec(kind, b"" if v is None else struct.pack("<I", v))


def pair(kind, x, y):
    return rec(kind, struct.pack("<ii", x, y))


def box(kind, l, t, r, b, *more):
    return rec(kind, struct.pack("<4i%di" % len(more), l, t, r, b, *more))


def pen(index, style, width, colour):
    return rec(38, struct.pack("<IIiiI", index, style, width, 0, colour))


def ext_pen(index, style, width, colour):
    return rec(95, struct.pack("<IIIIIIIIIII", index, 52, 0, 52, 0, style, width, 0, colour, 0, 0))


def brush(index, style, colour, hatch=0):
    return rec(39, struct.pack("<IIII", index, style, colour, hatch))


def xform(kind, m, mode=None):
    payload = struct.pack("<6f", *m) + (struct.pack("<I", mode) if mode is not None else b"")
    return rec(kind, payload)


SELECT, DELETE, STOCK = 37, 40, 0x80000000
c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
records = [
    # Anisotropic: 1000 x 750 logical units on the 200 x 150 pixels (five units a pixel).
    u32(17, 8), pair(10, 0, 0), pair(9, 1000, 750), pair(12, 0, 0), pair(11, 200, 150),
    brush(1, 0, rgb(0, 0, 255)), u32(SELECT, 1),
    pen(2, 0, 10, rgb(255, 0, 0)), u32(SELECT, 2),  # 10 units: 2 pixels
    # A path: a Bézier and a line, closed, stroked and filled.
    u32(59), pair(27, 50, 50), poly16(88, [(150, 0), (300, 150), (350, 50)]), pair(54, 350, 300),
    u32(61), u32(60), box(63, 0, 0, 0, 0),
    # A rectangle turned 30 degrees about (600, 150), in a saved state.
    u32(33), xform(35, [c, s, -s, c, 600 - 600 * c + 150 * s, 150 - 600 * s - 150 * c]),
    box(43, 500, 75, 700, 225), rec(34, struct.pack("<i", -1)),
    # Two overlapping squares: with winding one shape, alternately a hole.
    u32(SELECT, STOCK | 8), brush(3, 0, rgb(0, 160, 0)), u32(SELECT, 3),
    u32(19, 2), polypoly16(91, [[(750, 50), (900, 50), (900, 200), (750, 200)],
                                [(800, 100), (950, 100), (950, 250), (800, 250)]]),
    u32(19, 1), polypoly16(91, [[(750, 400), (900, 400), (900, 550), (750, 550)],
                                [(800, 450), (950, 450), (950, 600), (800, 600)]]),
    # Pie, chord and arc, clockwise; a black stock pen and a grey stock brush.
    u32(SELECT, STOCK | 7), u32(SELECT, STOCK | 2), u32(57, 2),
    box(47, 50, 350, 250, 550, 250, 450, 150, 550),
    u32(57, 1), box(46, 300, 350, 500, 550, 500, 450, 300, 450),
    box(45, 50, 575, 250, 745, 250, 660, 50, 660),
    # A rounded rectangle with a hatched brush on an opaque yellow background.
    u32(18, 2), u32(25, rgb(255, 255, 0)), brush(4, 2, rgb(128, 0, 128), 5), u32(SELECT, 4),
    box(44, 300, 575, 500, 725, 80, 80),
    # A dashed cosmetic pen on a polyline, a wide geometric pen on a Bézier.
    ext_pen(5, 0x1, 1, rgb(0, 0, 0)), u32(SELECT, 5), poly32(4, [(550, 300), (700, 320), (550, 340)]),
    ext_pen(6, 0x10000, 15, rgb(0, 128, 255)), u32(SELECT, 6),
    poly16(85, [(550, 400), (600, 300), (700, 500), (720, 380)]),
    # An ellipse without outline, a hatched BitBlt fill, a transparent hatched rectangle.
    u32(SELECT, STOCK | 8), u32(SELECT, STOCK | 4), box(42, 550, 560, 700, 700),
    brush(7, 2, rgb(255, 0, 0), 4), u32(SELECT, 7),
    rec(76, struct.pack("<4iiiiiIiiffffffIIIIII", 0, 0, 0, 0, 720, 560, 100, 60, 0x00F00021, 0, 0,
                        1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)),
    # Isotropic with unequal extents: the smaller scale on both axes, y upwards.
    u32(17, 7), pair(9, 100, 100), pair(11, 40, -80), pair(12, 168, 72),
    brush(8, 0, rgb(255, 128, 0)), u32(SELECT, 8), pen(9, 0, 0, rgb(0, 0, 0)), u32(SELECT, 9),
    rec(86, struct.pack("<4iI", 0, 0, 0, 0, 3) + points16([(0, 0), (40, 0), (0, 40)])),
    rec(14, struct.pack("<III", 0, 16, 20)),
]


def save_emf(name, records):
    body = b"".join(records)
    # The frame: the bounds in 0.01 mm on the 1024 x 768 pixel, 320 x 240 mm reference device
    # (3.2 pixels a millimetre).
    header = struct.pack("<II4i4iIIIIHHIII2i2i", 1, 88, 0, 0, 199, 149, 0, 0, 6249, 4687, 0x464D4520, 0x10000,
                         88 + len(body), len(records) + 1, 12, 0, 0, 0, 0, 1024, 768, 320, 240)
    open(name, "wb").write(header + body)


save_emf("records.emf", records)

# modes.emf: where GDI under wine and our player part ways, checked by pixels instead.
# The fixed map modes count millimetres of the reference device (3.2 pixels each), as the
# bounds and frame do; a hatched brush leaves its gaps alone when the background mode is
# transparent. On a 200 x 150 picture, black pen, solid brushes:
#   low metric (0.1 mm, y up):    x 100..300, y -100..-250 -> pixels x 32..96, y 32..80, red
#   twips (1/1440 in, y up):      x 2300..3360, y -500..-1500 -> pixels x 130..190, y 28..85,
#                                 green
#   text again, transparent mode: a cross-hatched blue rectangle x 110..150, y 90..140 with a
#                                 black outline, white between the hatch lines.
modes = [
    u32(17, 2), brush(1, 0, rgb(255, 0, 0)), u32(SELECT, 1), box(43, 100, -100, 300, -250),
    u32(17, 6), brush(2, 0, rgb(0, 255, 0)), u32(SELECT, 2), box(43, 2300, -500, 3360, -1500),
    u32(17, 1), u32(18, 1), brush(3, 2, rgb(0, 0, 255), 4), u32(SELECT, 3), box(43, 110, 90, 150, 140),
    rec(14, struct.pack("<III", 0, 16, 20)),
]
save_emf("modes.emf", modes)
