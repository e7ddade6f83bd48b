#!/usr/bin/env python3
"""Writes the two small input pictures of the gallery publication (examples/gallery.ixs):

photo.png   a photo-like scene (sky, sun, hills, a tree, grain), so that every action
            that changes what is seen has edges, soft gradients and noise to work on;
overlay.png a colour wheel over a grey ramp, the upper picture of the blend sheet;
page.png    lines of dark words on a light page, turned by 4 degrees, as a scan that the
            straightening action (ixProcTextRotate) turns back.

Deterministic (its own random generator) and standard library only; run it again only
when the gallery should show another picture.
"""
import math
import os
import struct
import zlib

W, H = 128, 96


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def photo():
    seed = 12345

    def grain():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        return (seed >> 16) % 9 - 4

    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            t = y / H
            r, g, b = 90 + 100 * t, 140 + 80 * t, 230 - 30 * t  # sky
            sun = math.hypot(x - 96, y - 22) < 11  # flat, for the flood fill
            if sun:
                r, g, b = 255, 230, 120
            hill = 62 + 10 * math.sin(x / 14.0) + 4 * math.sin(x / 5.0)
            if y > hill:  # grass, darker further down
                d = (y - hill) / (H - hill + 1)
                r, g, b = 70 - 30 * d, 150 - 50 * d, 50 - 20 * d
            if 26 <= x <= 30 and 48 <= y <= 72:  # trunk
                r, g, b = 100, 65, 35
            if math.hypot(x - 28, y - 42) < 13:  # crown
                r, g, b = 30, 110, 40
            petal = math.hypot(x - 72, y - 64)  # a daisy with a red heart (for the red-eye action)
            if petal < 3.5:
                r, g, b = 220, 20, 30
            elif petal < 7:
                r, g, b = 235, 235, 235
            n = 0 if sun else grain()
            row += [clamp(r + n), clamp(g + n), clamp(b + n)]
        rows.append(row)
    return rows


def overlay():
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            ramp = 255 * x / (W - 1)
            angle = math.atan2(y - H / 2, x - W / 2)
            if math.hypot(x - W / 2, y - H / 2) < 40:
                r = 128 + 127 * math.cos(angle)
                g = 128 + 127 * math.cos(angle - 2.094)
                b = 128 + 127 * math.cos(angle + 2.094)
            else:
                r = g = b = ramp
            row += [clamp(r), clamp(g), clamp(b)]
        rows.append(row)
    return rows


def page():
    turn = math.radians(4)
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            # the point turned back onto the upright page
            cx, cy = x - W / 2, y - H / 2
            u = cx * math.cos(turn) - cy * math.sin(turn) + W / 2
            v = cx * math.sin(turn) + cy * math.cos(turn) + H / 2
            ink = False
            line = (v - 12) / 9
            if 0 <= line < 9 and (v - 12) % 9 < 4 and 12 <= u < 116:
                n = int(line)  # each line's words start a little further on; the last line is short
                ink = (u - 12 + 3 * n) % 14 < 11 and not (n == 8 and u > 70)
            level = 30 if ink else 250
            row += [level, level, level]
        rows.append(row)
    return rows


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "photo.png"), W, H, photo())
write_png(os.path.join(here, "overlay.png"), W, H, overlay())
write_png(os.path.join(here, "page.png"), W, H, page())
