#!/usr/bin/env python3
"""Makes the interop fixtures with Pillow (Debian's python3-pil): small pictures in
variants that our decoders must read as Pillow does. Run with Debian's /usr/bin/python3
from this folder; the files are committed, so tests need only Pillow to decode them."""
from PIL import Image, TiffImagePlugin


def pattern(mode, size=(13, 9)):
    image = Image.new("RGBA", size)
    for y in range(size[1]):
        for x in range(size[0]):
            image.putpixel((x, y), (x * 19 % 256, y * 27 % 256, (x * y * 7 + 40) % 256, (x * 20 + y * 5) % 256))
    return image.convert(mode)


pattern("RGB").save("rgb.jp2")
pattern("RGBA").save("rgba.j2k")
pattern("L").save("grey.jp2")
# The source of the ImageMagick fixtures (generate.sh).
pattern("RGBA").save("source-rgba.png")
# Orientation 6 (rotate 90 degrees clockwise to view) on an 8-bit RGB file.
info = TiffImagePlugin.ImageFileDirectory_v2()
info[274] = 6
pattern("RGB").save("orientation6.tif", tiffinfo=info)
# Grey with alpha (16 bits a pixel) and a colour map, plain and run-length coded.
pattern("LA").save("grey-alpha.tga")
pattern("LA").save("grey-alpha-rle.tga", compression="tga_rle")
pattern("RGBA").save("rgba-rle.tga", compression="tga_rle")

# A colour map of 32-bit entries (blue, green, red, alpha), written field by field as
# the format describes it: Pillow does not write this variant.
import struct
entries = [(x * 30 % 256, 200 - x * 10, x * 7, x * 17) for x in range(16)]
header = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 16, 32, 0, 0, 13, 9, 8, 0x28)
body = b"".join(bytes(e) for e in entries) + bytes((x + y) % 16 for y in range(9) for x in range(13))
open("map32.tga", "wb").write(header + body)

# A smooth 32 x 24 picture, the first frame of the video fixtures (generate.sh).
video = Image.new("RGB", (32, 24))
for y in range(24):
    for x in range(32):
        video.putpixel((x, y), (x * 8, y * 10, 255 - x * 4 - y * 2))
video.save("video-frame.png")

# PCX variants that Pillow neither writes nor reads, written field by field as the
# format describes them; generate.sh has ImageMagick decode them as the reference.
def pcx(name, bits, planes, width, height, palette, rows):
    bytes_per_line = (width * bits + 15) // 16 * 2
    header = struct.pack("<BBBBHHHHHH", 10, 5, 0, bits, 0, 0, width - 1, height - 1, 72, 72)
    header += bytes(palette).ljust(48, b"\0") + bytes([0, planes]) + struct.pack("<HH", bytes_per_line, 1)
    header = header.ljust(128, b"\0")
    body = b""
    for row in rows:  # each row: one list of pixel values
        for plane in range(planes):
            line = bytearray(bytes_per_line)
            for x, value in enumerate(row):
                sample = (value >> (plane * bits)) & ((1 << bits) - 1) if planes > 1 else value
                for b in range(bits):
                    if sample & (1 << (bits - 1 - b)):
                        bit = x * bits + b
                        line[bit // 8] |= 0x80 >> (bit % 8)
            body += bytes(line)
    open(name, "wb").write(header + body)


ega = [0, 0, 0, 0, 0, 170, 0, 170, 0, 0, 170, 170, 170, 0, 0, 170, 0, 170, 170, 85, 0, 170, 170, 170]
pcx("planes3.pcx", 1, 3, 13, 9, ega, [[(x + y) % 8 for x in range(13)] for y in range(9)])
pcx("cga2bit.pcx", 2, 1, 13, 9, [0, 0, 0, 0, 170, 170, 170, 0, 170, 255, 255, 255], [[(x * y) % 4 for x in range(13)] for y in range(9)])

# BMP variants, written field by field (generate.sh has ImageMagick decode them too):
# 2 bits a pixel; an OS/2 1.x file whose palette has fewer entries than the depth
# allows; an OS/2 2.x file with the 16-byte header.
def bmp(name, header, palette, bits, rows, entry=4):
    width = len(rows[0])
    stride = (width * bits + 31) // 32 * 4
    pixels = b""
    for row in reversed(rows):
        line = bytearray(stride)
        for x, value in enumerate(row):
            bit = x * bits
            line[bit // 8] |= value << (8 - bits - bit % 8)
        pixels += bytes(line)
    table = b"".join(bytes(c[::-1]) + (b"\0" if entry == 4 else b"") for c in palette)
    offset = 14 + len(header) + len(table)
    open(name, "wb").write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + table + pixels)


grid = [[(x + 2 * y) % 4 for x in range(13)] for y in range(9)]
colours = [(10, 20, 30), (200, 0, 50), (0, 180, 90), (250, 250, 240), (90, 60, 30)]
bmp("bits2.bmp", struct.pack("<IiiHHIIiiII", 40, 13, 9, 1, 2, 0, 0, 2835, 2835, 4, 0), colours[:4], 2, grid)
bmp("os2v1-short-palette.bmp", struct.pack("<IHHHH", 12, 13, 9, 1, 4), colours, 4,
    [[(x + y) % 5 for x in range(13)] for y in range(9)], entry=3)
bmp("os2v2-16byte.bmp", struct.pack("<IiiHH", 16, 13, 9, 1, 4), colours, 4,
    [[(x * y) % 5 for x in range(13)] for y in range(9)])

# Two frames, red then blue, for the open dialog's animated preview.
frames = [Image.new("RGB", (20, 10), c) for c in ((255, 0, 0), (0, 0, 255))]
frames[0].save("anim.gif", save_all=True, append_images=frames[1:], duration=100, loop=0)

# OS/2 2.x run-length coded 24-bit pixels (compression 4 with the 64-byte header), which
# no program at hand writes: each row a run of 4 pixels, 5 literal pixels and a run of 4,
# bottom row first; pixel x, y is rle24_colour(x, y) (the test repeats the formula).
def rle24_colour(x, y):
    if x < 4:
        return (200, y * 20, 10)
    if x < 9:
        return (x * 25, 100, y * 25)
    return (0, 255 - y * 10, 128)


def rle24_row(y):
    blue_green_red = lambda c: bytes((c[2], c[1], c[0]))
    row = bytes([4]) + blue_green_red(rle24_colour(0, y))
    row += bytes([0, 5]) + b"".join(blue_green_red(rle24_colour(x, y)) for x in range(4, 9)) + b"\0"
    return row + bytes([4]) + blue_green_red(rle24_colour(9, y)) + bytes([0, 0])


rle = b"".join(rle24_row(y) for y in reversed(range(9)))[:-2] + bytes([0, 1])
os2v2 = struct.pack("<IiiHHIIiiII", 64, 13, 9, 1, 24, 4, len(rle), 2835, 2835, 0, 0) + bytes(24)
open("os2-rle24.bmp", "wb").write(b"BM" + struct.pack("<IHHI", 14 + 64 + len(rle), 0, 0, 14 + 64) + os2v2 + rle)

# Bitmaps without the file header (Pillow's DIB format): 24-bit and 8-bit palette.
pattern("RGB").save("headerless-24.dib", "DIB")
pattern("RGB").quantize(37).save("headerless-8.dib", "DIB")

# Cursors: Pillow's icon (a 32-bit bitmap entry) made a cursor (type 2, hot spot 3, 4),
# its directory's entry size once past the end of the file and once too small, as cursor
# makers write them; the icon itself, with the right size, is the reference.
pattern("RGBA").save("cursor-source.ico", bitmap_format="bmp", sizes=[(13, 9)])
icon = open("cursor-source.ico", "rb").read()
for name, size in (("cursor-size-past-end.cur", len(icon) + 4096), ("cursor-size-short.cur", 40)):
    entry = icon[6:10] + struct.pack("<HHII", 3, 4, size, 22)
    open(name, "wb").write(struct.pack("<HHH", 0, 2, 1) + entry + icon[22:])
