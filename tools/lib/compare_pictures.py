#!/usr/bin/env python3
"""Compares the PNG pictures of two folders pixel for pixel (8-bit RGB/RGBA, any filter).

Usage: compare_pictures.py DIR_A DIR_B [DIFF_DIR]
Every picture of DIR_A must exist in DIR_B with the same size.

A picture with a control list beside it (NAME.controls, written by the reference host's
`controls` step on either side) is a dialog: the two lists must agree on what is shown
where (name, kind, place, shown, enabled and text; a label's size follows its text as
each system's fonts measure it, so only its left edge is compared, and of a drawn
control with text, a link, only its corner), the areas of the shown
controls are masked (their text is drawn by each system's fonts and their frames by each
system's controls), and every other pixel must be the same. A picture without a list is
compared whole and its differences reported, but not counted as failures (the airbrush's
dots are random, the rulers' labels use each system's fonts).

For every picture that differs, DIFF_DIR (default: DIR_B) gets NAME.diff.png: DIR_B's
picture faded to grey, masked areas tinted blue, differing pixels red.
Prints one line per picture and exits 1 when a dialog differs outside its mask, the two
lists disagree, or a picture is missing or of another size. Needs only the standard
library.
"""
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6) or body[12] != 0:
                raise ValueError("only 8-bit RGB or RGBA without interlace")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    # RGB only: alpha is not compared, a screen capture has none.
    pixels = [bytes(r[i:i + 3]) for r in rows for i in range(0, stride, channels)]
    return width, height, pixels


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + b"".join(pixels[y * width:(y + 1) * width]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def read_controls(path):
    """The control list as {name: fields}; fields hold kind, place (l, t, w, h), shown,
    enabled and text."""
    controls = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 6:
                raise ValueError(f"{path}: a line with {len(fields)} fields")
            place = tuple(int(v) for v in fields[2].split(","))
            controls[fields[0]] = {"kind": fields[1], "place": place, "shown": fields[3] == "shown",
                                   "enabled": fields[4] == "enabled", "text": fields[5]}
    return controls


def list_differences(a, b):
    """What the two control lists disagree on, one text each."""
    out = []
    for name in sorted(set(a) | set(b)):
        if not name:
            continue
        if name not in a or name not in b:
            out.append(f"{name} only in {'the first' if name in a else 'the second'} list")
            continue
        x, y = a[name], b[name]
        if not x["shown"] and not y["shown"]:
            continue
        for key in ("kind", "shown", "enabled", "text"):
            if x[key] != y[key]:
                out.append(f"{name}: {key} {x[key]!r} against {y[key]!r}")
        # Text sizes what shows it: a label's size follows its text as each system's fonts
        # measure it (and a caption bound over a field stands as high as it is tall), a
        # link's too; only a label's left edge and a link's corner are the design's.
        xp, yp = x["place"], y["place"]
        if x["kind"] == "label":
            xp, yp = xp[:1], yp[:1]
        elif x["kind"] == "drawn" and x["text"]:
            xp, yp = xp[:2], yp[:2]
        if xp != yp:
            out.append(f"{name}: place {','.join(map(str, xp))} against {','.join(map(str, yp))}")
    return out


def mask_of(width, height, lists, margin=1):
    """The areas of the shown controls of either list, grown by `margin` for text that
    spills over its box by a pixel."""
    mask = bytearray(width * height)
    for controls in lists:
        for c in controls.values():
            if not c["shown"]:
                continue
            l, t, w, h = c["place"]
            x0, y0 = max(0, l - margin), max(0, t - margin)
            x1, y1 = min(width, l + w + margin), min(height, t + h + margin)
            for y in range(y0, y1):
                mask[y * width + x0:y * width + x1] = b"\x01" * max(0, x1 - x0)
    return mask


def diff_picture(width, height, pa, pb, mask):
    out = []
    for i, (x, y) in enumerate(zip(pa, pb)):
        grey = (y[0] * 30 + y[1] * 59 + y[2] * 11) // 100 // 2 + 100
        if x != y and not mask[i]:
            out.append(b"\xff\x00\x00")
        elif mask[i]:
            out.append(bytes((grey // 2, grey // 2, min(255, grey + 60))))
        else:
            out.append(bytes((grey, grey, grey)))
    return out


def main():
    a_dir, b_dir = sys.argv[1], sys.argv[2]
    diff_dir = sys.argv[3] if len(sys.argv) > 3 else b_dir
    names = sorted(n for n in os.listdir(a_dir) if n.endswith(".png") and not n.endswith(".diff.png"))
    failed = False
    for name in names:
        b_path = os.path.join(b_dir, name)
        if not os.path.exists(b_path):
            print(f"   {name}: missing in {b_dir}")
            failed = True
            continue
        wa, ha, pa = read_png(os.path.join(a_dir, name))
        wb, hb, pb = read_png(b_path)
        if (wa, ha) != (wb, hb):
            print(f"   {name}: {wa}x{ha} against {wb}x{hb}")
            failed = True
            continue
        stem = name[:-4]
        list_paths = [os.path.join(d, stem + ".controls") for d in (a_dir, b_dir)]
        listed = any(os.path.exists(p) for p in list_paths)
        if listed:
            if not all(os.path.exists(p) for p in list_paths):
                print(f"   {name}: the control list is missing on one side")
                failed = True
                continue
            lists = [read_controls(p) for p in list_paths]
            mask = mask_of(wa, ha, lists)
        else:
            lists, mask = [], bytearray(wa * ha)
        diff = sum(1 for i, (x, y) in enumerate(zip(pa, pb)) if x != y and not mask[i])
        disagreements = list_differences(*lists) if listed else []
        if diff or disagreements:
            os.makedirs(diff_dir, exist_ok=True)
            write_png(os.path.join(diff_dir, stem + ".diff.png"), wa, ha, diff_picture(wa, ha, pa, pb, mask))
        if listed:
            masked = sum(mask)
            verdict = "same" if diff == 0 else f"{diff} pixels differ"
            print(f"   {name}: {verdict} outside the controls' {masked} pixels")
            for d in disagreements:
                print(f"      {d}")
            failed = failed or diff != 0 or bool(disagreements)
        else:
            print(f"   {name}: {'same' if diff == 0 else f'{diff} pixels differ (no control list: reported only)'}")
    if not names:
        print("   no pictures to compare")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
