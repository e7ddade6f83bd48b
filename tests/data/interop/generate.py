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
